#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine: Debian packages
# that are missing (with sudo when not root) and the interface's npm packages.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

paquetes=(
  build-essential cmake pkg-config ninja-build
  libgtest-dev libgmock-dev libbenchmark-dev
  emscripten
  nlohmann-json3-dev libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql libsodium-dev libcurl4-openssl-dev libssl-dev
  libbrotli-dev brotli
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libcups2-dev cups cups-client cups-daemon
  xvfb x11-apps x11-utils imagemagick xdotool dbus-x11
  chromium wrk sqlite3
  python3 python3-openpyxl
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 zip dpkg-dev autoconf automake libtool tcl
)
command -v node >/dev/null 2>&1 || paquetes+=(nodejs)
command -v npm >/dev/null 2>&1 || paquetes+=(npm)

faltan=()
for p in "${paquetes[@]}"; do
  estado=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$estado" == "install ok installed" ]] || faltan+=("$p")
done

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

# The Windows build compiles its libraries from Debian's own sources (apt-get source),
# which needs a deb-src entry beside the binary one.
fuentes=/etc/apt/sources.list.d/tandara-fuentes.sources
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Añadiendo las fuentes de Debian (deb-src) en $fuentes"
  version=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$version" "$version" | $sudo tee "$fuentes" >/dev/null
  $sudo apt-get update -q
fi

if ((${#faltan[@]})); then
  echo "Instalando paquetes de Debian: ${faltan[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${faltan[@]}"
fi

# The program identifies the PC by its machine-id; container images often ship without one.
if ! grep -qsE '^[0-9a-f]{32}$' /etc/machine-id /var/lib/dbus/machine-id; then
  echo "Sin machine-id: creando /var/lib/dbus/machine-id"
  if [[ $(id -u) -eq 0 ]]; then dbus-uuidgen --ensure; else sudo dbus-uuidgen --ensure; fi
fi

# npm ci only when the lock changed since the last install.
for dir in "$raiz" "$raiz/ui" "$raiz/server/tests/node"; do
  [[ -f "$dir/package-lock.json" ]] || continue
  sello="$dir/node_modules/.package-lock.json"
  if [[ ! -f "$sello" || "$dir/package-lock.json" -nt "$sello" ]]; then
    (cd "$dir" && npm ci --no-audit --no-fund)
  fi
done
