# Backup and restore of a business of about 200,000 records through the service, timed in
# Chromium on the administrator's own buttons (figures in docs/intercambio.md).
set -euo pipefail
node scripts/bancos.d/respaldo-servicio.mjs
