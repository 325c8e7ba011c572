# The cloud service driven by the real supabase-js client (server/tests/node), against a
# tandara-nube started by the suite itself on a free loopback port.
set -euo pipefail
[[ -x build/bin/tandara-nube ]] || { echo "Falta build/bin/tandara-nube"; exit 1; }
cd server/tests/node
node --test --test-concurrency=1 .
