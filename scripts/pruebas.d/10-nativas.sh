# GoogleTest suites of every native part, through CTest.
set -euo pipefail
ctest --test-dir build/nativo --output-on-failure -j "$(nproc)" --timeout 600
