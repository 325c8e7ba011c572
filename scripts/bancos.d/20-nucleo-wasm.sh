# The wasm module from node, over the same 500-record client as the native benchmark.
set -euo pipefail
node scripts/bancos.d/nucleo-wasm.mjs
