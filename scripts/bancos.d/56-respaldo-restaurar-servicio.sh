# The restore of a business of about 200,000 records on the service alone, sent from node
# (figures in docs/intercambio.md).
set -euo pipefail
node scripts/bancos.d/respaldo-restaurar-servicio.mjs
