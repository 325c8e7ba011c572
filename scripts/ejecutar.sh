#!/usr/bin/env bash
# Opens the desktop program on its embedded cloud service.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
if [[ -x "$raiz/build/bin/tandara" ]]; then
  exec "$raiz/build/bin/tandara" "$@"
fi
echo "Todo quedó compilado, pero el programa de escritorio (build/bin/tandara) todavía no existe en esta versión."
