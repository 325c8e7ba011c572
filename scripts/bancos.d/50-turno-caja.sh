# The shift close and the finance summary on SQLite (figures in docs/caja.md).
set -euo pipefail
[[ -x build/nativo/server/nube_bancos ]] || { echo "nube_bancos no está compilado"; exit 0; }
build/nativo/server/nube_bancos
