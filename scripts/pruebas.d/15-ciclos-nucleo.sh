# No folder of core/src includes, directly or through others, one that includes it back.
set -euo pipefail
node --test scripts/ciclos-nucleo.test.mjs
node scripts/ciclos-nucleo.mjs
