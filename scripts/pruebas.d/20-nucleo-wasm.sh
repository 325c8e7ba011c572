# The wasm module loaded in node, over the same case tables as the native build.
set -euo pipefail
node --test core/tests/js/
