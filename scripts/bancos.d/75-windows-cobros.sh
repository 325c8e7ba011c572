# Payments per second of tandara-nube.exe under Wine beside the Linux service (docs/windows-rendimiento.md).
set -euo pipefail
if ! command -v wine >/dev/null; then echo "Sin Wine: no se mide el servicio de Windows"; exit 0; fi
[[ -x build/bin/tandara-nube ]] || { echo "tandara-nube no está compilado"; exit 0; }
[[ -f build/windows/bin/tandara-nube.exe ]] || bash scripts/windows/compilar.sh
node scripts/bancos.d/windows-cobros.mjs
