# The direction of imports: no folder cycle in core/src, no back-arrow in ui/src
# (shared → modules → shell → root). See scripts/direccion.mjs.
set -euo pipefail
node scripts/direccion.mjs
