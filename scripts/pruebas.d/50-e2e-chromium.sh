# The interface end to end in Debian's Chromium, against the real cloud service started by
# each test file (build/bin/tandara-nube serving ui/dist). Screenshots go to ui/e2e/capturas.
set -euo pipefail
if [[ ! -d server ]]; then
  echo "Sin servicio en la nube en este árbol (server/): no hay pruebas de extremo a extremo."
  exit 0
fi
[[ -x build/bin/tandara-nube ]] || { echo "Falta build/bin/tandara-nube"; exit 1; }
[[ -f ui/dist/index.html ]] || { echo "Falta ui/dist (make interfaz)"; exit 1; }
cd ui
node --test --test-concurrency=1 e2e/
