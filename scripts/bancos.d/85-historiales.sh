# The joint history of 5,000 clients over 12 months and the analysis of a 1,000-record client,
# in Chromium against the real service. The figures written down are in docs/historiales.md.
set -euo pipefail
node scripts/bancos.d/historiales-chromium.mjs
