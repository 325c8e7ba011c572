# The backup's pages read from node through the service (three tables at a time, pages of
# 5 000) for a business of about 200,000 records (figures in docs/intercambio.md).
set -euo pipefail
node scripts/bancos.d/respaldo-tabla-servicio.mjs
