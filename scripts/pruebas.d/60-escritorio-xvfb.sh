# The desktop window under a private X server: the embedded page, the bridge called from the
# page, local storage across restarts, external links and the window's size and minimum.
set -euo pipefail
pruebas=build/nativo/host/host_pruebas_ventana
if [[ ! -x "$pruebas" ]]; then
  echo "Falta $pruebas: compila con 'make build'."
  exit 1
fi
export NO_AT_BRIDGE=1
bash scripts/con-pantalla.sh "$pruebas" --gtest_color=no
