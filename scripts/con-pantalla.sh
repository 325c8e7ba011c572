#!/usr/bin/env bash
# Runs a command under a private Xvfb on a display the X server itself picked as free
# (-displayfd), so test runs side by side never share or race for a display number.
#   bash scripts/con-pantalla.sh COMMAND [ARGS...]
set -euo pipefail
carpeta=$(mktemp -d "${TMPDIR:-/tmp}/tandara-pantalla-XXXXXX")
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$carpeta/numero" 2>"$carpeta/xvfb.log" &
xvfb=$!
cerrar() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$carpeta"
}
trap cerrar EXIT
for _ in $(seq 1 200); do
  [[ -s "$carpeta/numero" ]] && grep -q $'\n' "$carpeta/numero" && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb no arrancó:" >&2
    cat "$carpeta/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
[[ -s "$carpeta/numero" ]] || { echo "Xvfb no indicó su pantalla" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$carpeta/numero")"
"$@"
