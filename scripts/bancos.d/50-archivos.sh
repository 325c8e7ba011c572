# Backup archives of 200,000 records and a 5,000 × 8 workbook, in Chromium and node.
set -euo pipefail
node scripts/bancos.d/archivos.mjs
