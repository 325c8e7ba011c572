#!/usr/bin/env bash
# Cross-builds the Windows programs into build/windows: the libraries first (from Debian's
# sources, cached outside the repository), then core, the service and tandara.exe with their
# test suites. JOBS sets the parallel jobs.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
cd "$raiz"
JOBS=${JOBS:-4}
inicio=$SECONDS
JOBS=$JOBS bash scripts/windows/dependencias.sh
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$raiz/scripts/windows/mingw.cmake" >/dev/null
cmake --build build/windows -j "$JOBS"
echo "Windows: compilado en $((SECONDS - inicio)) s"
