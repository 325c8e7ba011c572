#!/usr/bin/env bash
# Runs every test layer in order: each file of scripts/pruebas.d is one layer.
set -uo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
fallas=()
for capa in scripts/pruebas.d/*.sh; do
  nombre=$(basename "$capa" .sh)
  echo "=== $nombre"
  if ! bash "$capa"; then fallas+=("$nombre"); fi
done
if ((${#fallas[@]})); then
  echo "Fallaron: ${fallas[*]}"
  exit 1
fi
echo "Todas las pruebas pasaron."
