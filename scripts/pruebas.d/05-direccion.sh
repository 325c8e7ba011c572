# The direction of the interface's imports: shared → modules → shell → root, no back-arrow
# (scripts/direccion.mjs). core/src's folder cycles: 15-ciclos-nucleo.
set -euo pipefail
node scripts/direccion.mjs
