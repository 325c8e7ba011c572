# The collection-day change over 5,000 active clients with payments arriving meanwhile, and
# activity-log pages over 1,000,000 rows (figures in docs/administracion-rendimiento.md).
set -euo pipefail
[[ -x build/bin/tandara-nube ]] || { echo "tandara-nube no está compilado"; exit 0; }
node scripts/bancos.d/administracion.mjs
