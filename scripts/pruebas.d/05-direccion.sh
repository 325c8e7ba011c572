# The direction of imports: no folder cycle in core/src, no back-arrow in ui/src
# (shared → modules → shell → root). See scripts/direccion.mjs. And the rules module taken
# with its generated types everywhere in ui/src (scripts/reglas-tipadas.mjs).
set -euo pipefail
node scripts/direccion.mjs
node scripts/reglas-tipadas.mjs
