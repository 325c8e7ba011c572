# responderPregunta through the wasm module over a client with 1,000 records.
set -euo pipefail
node scripts/bancos.d/analisis.mjs
