# supabase-js flows against a started tandara-nube (server/tests/node).
set -euo pipefail
[[ -x build/bin/tandara-nube ]] || { echo "tandara-nube no está compilado"; exit 1; }
cd server/tests/node
[[ -d node_modules/@supabase/supabase-js ]] || npm ci --no-audit --no-fund
node --test --test-concurrency=1
