# The interface inside the real desktop window under a private X server, on the service
# embedded in the program: bridge, sign-in through the screens and the x-equipo header.
set -euo pipefail
if [[ ! -d server ]]; then
  echo "Sin servicio en la nube en este árbol (server/): el programa no lo integra."
  exit 0
fi
[[ -x build/nativo/host/tandara_sonda ]] || { echo "Falta build/nativo/host/tandara_sonda: compila con 'make build'."; exit 1; }
export NO_AT_BRIDGE=1
bash scripts/con-pantalla.sh node --test ui/escritorio/
