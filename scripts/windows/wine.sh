#!/usr/bin/env bash
# Runs a Windows program under Wine in this project's own Wine prefix (inside the Windows
# cache), quietly: scripts/windows/wine.sh PROGRAMA.exe [ARGUMENTOS…]
set -euo pipefail
cache=${TANDARA_CACHE_WINDOWS:-$HOME/.cache/tandara-windows}
export WINEPREFIX=${WINEPREFIX:-$cache/wine} WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
fi
exec wine "$@"
