# The collection screen in Chromium for clients with 500 records: panel shown after the click,
# payment confirmed on screen (figures in docs/cobranza.md).
set -euo pipefail
[[ -x build/bin/tandara-nube && -f ui/dist/index.html ]] || { echo "Falta compilar el servicio o la interfaz"; exit 0; }
node scripts/bancos.d/cobranza-chromium.mjs
