# The service's GoogleTest suites and its supabase-js flows again, on PostgreSQL: a server
# of its own (initdb in a temporary folder, a private Unix socket, no TCP), one fresh
# database per service the tests start. Without PostgreSQL installed this layer fails:
# it never passes by skipping.
set -euo pipefail
[[ -x build/bin/tandara-nube ]] || { echo "tandara-nube no está compilado"; exit 1; }
if ! ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1 && ! command -v initdb >/dev/null 2>&1; then
  echo "PostgreSQL no está instalado (paquete postgresql de Debian): esta capa no puede correr."
  exit 1
fi
carpeta=$(mktemp -d /tmp/tandara-pg-XXXXXX)
trap 'bash scripts/postgres-temporal.sh detener "$carpeta"' EXIT
bash scripts/postgres-temporal.sh iniciar "$carpeta"
export TANDARA_PRUEBAS_POSTGRES="$carpeta"
echo "PostgreSQL de prueba en $carpeta"

fallo=0
echo "--- GoogleTest del servicio sobre PostgreSQL"
ctest --test-dir build/nativo -L servicio --output-on-failure -j 6 --timeout 600 || fallo=1

echo "--- flujos supabase-js sobre PostgreSQL"
(
  cd server/tests/node
  [[ -d node_modules/@supabase/supabase-js ]] || npm ci --no-audit --no-fund
  node --test --test-concurrency=1
) || fallo=1
exit $fallo
