# The direction of the interface's imports: shared → modules → shell → root, no back-arrow
# (scripts/direccion.mjs). core/src's folder cycles: 15-ciclos-nucleo. And the rules module
# taken with its generated types everywhere in ui/src (scripts/reglas-tipadas.mjs).
set -euo pipefail
node scripts/direccion.mjs
node scripts/reglas-tipadas.mjs
