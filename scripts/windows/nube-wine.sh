#!/usr/bin/env bash
# tandara-nube.exe under Wine with tandara-nube's own arguments, for the node launcher
# (TANDARA_NUBE=scripts/windows/nube-wine.sh).
raiz=$(cd "$(dirname "$0")/../.." && pwd)
exec bash "$raiz/scripts/windows/wine.sh" "$raiz/build/windows/bin/tandara-nube.exe" "$@"
