# Registered payments per second against tandara-nube (figures in docs/ledger-rendimiento.md).
set -euo pipefail
[[ -x build/bin/tandara-nube ]] || { echo "tandara-nube no está compilado"; exit 0; }
node scripts/bancos.d/libro-cobros.mjs
