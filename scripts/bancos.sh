#!/usr/bin/env bash
# Runs every benchmark script of scripts/bancos.d and the native Google Benchmarks.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
[[ -x build/nativo/core/nucleo_bancos ]] && build/nativo/core/nucleo_bancos
for banco in scripts/bancos.d/*.sh; do
  [[ -f "$banco" ]] && bash "$banco"
done
exit 0
