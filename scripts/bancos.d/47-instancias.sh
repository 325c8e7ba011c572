# Payments per second on one SQLite instance and on one and two PostgreSQL instances
# (figures in docs/instancias-rendimiento.md).
set -euo pipefail
[[ -x build/bin/tandara-nube ]] || { echo "tandara-nube no está compilado"; exit 0; }
node scripts/bancos.d/instancias.mjs
