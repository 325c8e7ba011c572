# The rules module from node and inside Chromium, over the same client file and list.
set -euo pipefail
node scripts/bancos.d/nucleo-wasm.mjs
node scripts/bancos.d/nucleo-chromium.mjs
