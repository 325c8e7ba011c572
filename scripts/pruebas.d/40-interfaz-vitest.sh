# The interface's logic and screens in jsdom (Vitest), with the real rules module.
set -euo pipefail
cd ui
npx vitest run --reporter=dot
