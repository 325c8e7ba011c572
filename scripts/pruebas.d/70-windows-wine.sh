# The Windows build under Wine: core, service and host-command suites cross-built with
# mingw-w64 and run whole by Wine, then the service's node suite against tandara-nube.exe.
set -euo pipefail
if ! command -v wine >/dev/null || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "##########################################################################"
  echo "### CAPA DE WINDOWS OMITIDA: falta wine o mingw-w64.                   ###"
  echo "### scripts/instalar-dependencias.sh los instala (make deps).          ###"
  echo "##########################################################################"
  exit 0
fi
inicio=$SECONDS
bash scripts/windows/compilar.sh >/tmp/tandara-windows-compilar.$$.log 2>&1 || {
  tail -40 /tmp/tandara-windows-compilar.$$.log
  rm -f /tmp/tandara-windows-compilar.$$.log
  exit 1
}
grep -E '^Windows:' /tmp/tandara-windows-compilar.$$.log || true
rm -f /tmp/tandara-windows-compilar.$$.log

echo "Pruebas que no corren en Windows (y por qué):"
grep -rl "Fuera de Windows:" server/tests --include=*.cpp --include=*.test.mjs --exclude-dir=node_modules | while read -r f; do
  echo "  $f: $(grep -m1 -o 'Fuera de Windows:.*' "$f" | sed 's/^Fuera de Windows: //')"
done

fallas=()
for suite in core/nucleo_pruebas server/nube_pruebas windows/anfitrion_pruebas; do
  echo "--- $suite.exe (Wine)"
  if ! bash scripts/windows/wine.sh "build/windows/$suite.exe" --gtest_brief=1 2>&1 | tail -25; then
    fallas+=("$suite")
  fi
done

echo "--- suite node del servicio contra tandara-nube.exe (Wine)"
(
  cd server/tests/node
  [[ -d node_modules/@supabase/supabase-js ]] || npm ci --no-audit --no-fund
  archivos=()
  for f in *.test.mjs; do grep -q "Fuera de Windows:" "$f" || archivos+=("$f"); done
  TANDARA_NUBE="$OLDPWD/scripts/windows/nube-wine.sh" node --test --test-concurrency=1 "${archivos[@]}"
) || fallas+=("node")

echo "--- tandara.exe bajo Wine en Chromium (ui/e2e-windows)"
if [[ -f ui/dist/index.html ]]; then
  (cd ui && node --test --test-concurrency=1 e2e-windows/) || fallas+=("programa")
else
  echo "Falta ui/dist (make interfaz)"
  fallas+=("programa")
fi

echo "Capa de Windows: $((SECONDS - inicio)) s"
if ((${#fallas[@]})); then
  echo "Fallaron bajo Wine: ${fallas[*]}"
  exit 1
fi
