# The service under idle, slow and keep-alive connections: a new client's wait and payments
# per second with and without that load (figures in docs/servicio-carga.md).
set -euo pipefail
[[ -x build/bin/tandara-nube ]] || { echo "tandara-nube no está compilado"; exit 0; }
node scripts/bancos.d/servicio-carga.mjs
