# The client list with 5,000 clients in Chromium: first paint and filtering per keystroke.
set -euo pipefail
node scripts/bancos.d/clientes-chromium.mjs
