# Fuzzing for a bounded time: the core's readers of outside files under libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the interface's ZIP and workbook
# readers by mutation. A crash stops the benchmarks with its input saved under build/fuzz.
set -euo pipefail
segundos=${FUZZ_SEGUNDOS:-30}
clang=$(command -v clang++-14 || command -v clang++ || true)
if [[ -n "$clang" ]]; then
  mkdir -p build/fuzz/corpus
  fuentes=(core/src/importacion/*.cpp core/src/respaldo/*.cpp core/src/libros/*.cpp core/src/comun/*.cpp
    core/src/calendario/fechas.cpp core/src/dinero/moneda.cpp)
  objetivo=build/fuzz/lectores
  if [[ ! -x $objetivo ]] || [[ -n $(find core/fuzz core/src/importacion core/src/respaldo core/src/libros core/src/comun core/src/calendario core/src/dinero -newer $objetivo -name '*.[ch]pp' | head -1) ]]; then
    "$clang" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
      -DTANDARA_VERSION='"fuzz"' -Icore/src core/fuzz/lectores.cpp "${fuentes[@]}" -o $objetivo
  fi
  estado=0
  $objetivo -max_total_time="$segundos" -max_len=4096 -rss_limit_mb=1024 -artifact_prefix=build/fuzz/ \
    build/fuzz/corpus core/fuzz/semillas >build/fuzz/salida.txt 2>&1 || estado=$?
  grep -E '^(Done|==|SUMMARY)' build/fuzz/salida.txt || true
  ((estado == 0)) || { echo "El fuzz de los lectores encontró una falla (build/fuzz/salida.txt)"; exit 1; }
  echo "fuzz de los lectores del núcleo: $segundos s sin fallas"
else
  echo "Sin clang: no hay fuzz de los lectores del núcleo."
fi
SEGUNDOS=$segundos node scripts/bancos.d/fuzz-zip.mjs
