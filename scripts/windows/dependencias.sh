#!/usr/bin/env bash
# Builds the libraries the Windows build links, for x86_64-w64-mingw32, from Debian's own
# source packages (apt-get source), into a cache outside the repository that later runs
# reuse: $TANDARA_CACHE_WINDOWS (default ~/.cache/tandara-windows)/prefijo/{include,lib}.
# Each library is rebuilt only when its stamp (the Debian source version) is missing.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
cache=${TANDARA_CACHE_WINDOWS:-$HOME/.cache/tandara-windows}
prefijo=$cache/prefijo
fuentes=$cache/fuentes
JOBS=${JOBS:-4}
objetivo=x86_64-w64-mingw32
mkdir -p "$prefijo/include" "$prefijo/lib" "$fuentes" "$cache/sellos"

command -v $objetivo-g++-posix >/dev/null || { echo "Falta mingw-w64 (g++-mingw-w64-x86-64-posix)" >&2; exit 1; }
export CC=$objetivo-gcc-posix CXX=$objetivo-g++-posix AR=$objetivo-ar RANLIB=$objetivo-ranlib

version_de() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }

# Unpacks the Debian source of $1 into fuentes/ (once) and prints its folder.
fuente() {
  local paquete=$1 version carpeta
  version=$(version_de "$paquete")
  [[ -n "$version" ]] || { echo "apt-get source no conoce $paquete (¿falta deb-src?)" >&2; exit 1; }
  carpeta=$(ls -d "$fuentes/$paquete"-*/ 2>/dev/null | head -1 || true)
  if [[ -z "$carpeta" ]]; then
    (cd "$fuentes" && apt-get source -q "$paquete" >/dev/null 2>&1) || { echo "apt-get source $paquete falló" >&2; exit 1; }
    carpeta=$(ls -d "$fuentes/$paquete"-*/ | head -1)
  fi
  echo "${carpeta%/}"
}

hecho() { [[ -f "$cache/sellos/$1" && "$(cat "$cache/sellos/$1")" == "$(version_de "$2")" ]]; }
sellar() { version_de "$2" > "$cache/sellos/$1"; }

construir() {
  local nombre=$1 paquete=$2
  if hecho "$nombre" "$paquete"; then return; fi
  echo "Windows: compilando $nombre ($paquete $(version_de "$paquete"))"
  local inicio=$SECONDS dir
  dir=$(fuente "$paquete")
  "construir_$nombre" "$dir"
  sellar "$nombre" "$paquete"
  echo "Windows: $nombre listo en $((SECONDS - inicio)) s"
}

construir_httplib() { install -m 644 "$1/httplib.h" "$prefijo/include/httplib.h"; }

construir_json() {
  # Header-only; installed with its CMake package files so find_package finds it.
  local b=$cache/obra/json
  rm -rf "$b" && mkdir -p "$b"
  cmake -S "$1" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$raiz/scripts/windows/mingw.cmake" -DJSON_BuildTests=OFF -DJSON_Install=ON -DCMAKE_INSTALL_PREFIX="$prefijo" >/dev/null
  cmake --install "$b" >/dev/null
}

construir_sodium() {
  # Debian's source is the release tree without a generated configure.
  [[ -x "$1/configure" ]] || (cd "$1" && autoreconf -fi >/dev/null 2>&1)
  local b=$cache/obra/sodium
  rm -rf "$b" && mkdir -p "$b" && cd "$b"
  "$1/configure" --host=$objetivo --prefix="$prefijo" --disable-shared --enable-static --disable-pie \
    --disable-dependency-tracking >/dev/null
  make -j"$JOBS" >/dev/null && make install >/dev/null
}

construir_sqlite() {
  # The amalgamation is generated natively (tclsh), then compiled for Windows.
  local b=$cache/obra/sqlite
  rm -rf "$b" && mkdir -p "$b" && cd "$b"
  CC=gcc CXX=g++ AR=ar RANLIB=ranlib "$1/configure" --disable-tcl >/dev/null
  make sqlite3.c >/dev/null
  $CC -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_JSON1 \
    -DSQLITE_ENABLE_MATH_FUNCTIONS -DSQLITE_DQS=0
  rm -f "$prefijo/lib/libsqlite3.a" && $AR rcs "$prefijo/lib/libsqlite3.a" sqlite3.o
  install -m 644 sqlite3.h sqlite3ext.h "$prefijo/include/"
}

construir_curl() {
  # SMTP only, TLS through Windows' own Schannel; no compression or other protocols.
  local b=$cache/obra/curl
  rm -rf "$b" && mkdir -p "$b" && cd "$b"
  "$1/configure" --host=$objetivo --prefix="$prefijo" --disable-shared --enable-static --with-schannel \
    --without-zlib --without-brotli --without-zstd --without-libpsl --without-nghttp2 --without-libidn2 \
    --without-librtmp --without-libssh2 --disable-ldap --disable-ldaps --disable-rtsp --disable-dict \
    --disable-telnet --disable-tftp --disable-gopher --disable-mqtt --disable-pop3 --disable-imap \
    --disable-file --disable-ftp --disable-manual --disable-docs --disable-dependency-tracking >/dev/null
  make -j"$JOBS" -C lib >/dev/null && make -C lib install >/dev/null && make -C include install >/dev/null
  install -m 644 libcurl.pc "$prefijo/lib/pkgconfig/libcurl.pc" 2>/dev/null || true
}

construir_gtest() {
  # Debian's GoogleTest sources (package googletest, in /usr/src/googletest).
  local b=$cache/obra/gtest
  rm -rf "$b" && mkdir -p "$b"
  cmake -S /usr/src/googletest -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$raiz/scripts/windows/mingw.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefijo" -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$b" -j "$JOBS" >/dev/null && cmake --install "$b" >/dev/null
}

inicio_total=$SECONDS
construir httplib cpp-httplib
construir json nlohmann-json3
construir sodium libsodium
construir sqlite sqlite3
construir curl curl
construir gtest googletest
rm -rf "$cache/obra"
((SECONDS - inicio_total > 2)) && echo "Windows: bibliotecas listas en $((SECONDS - inicio_total)) s ($prefijo)"
exit 0
