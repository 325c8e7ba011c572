# A payment and a client-file read for clients with 10, 100 and 1,000 records (figures in
# docs/ledger-historia.md).
set -euo pipefail
[[ -x build/bin/tandara-nube ]] || { echo "tandara-nube no está compilado"; exit 0; }
node scripts/bancos.d/libro-historia.mjs
