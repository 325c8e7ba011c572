#!/usr/bin/env bash
# A throw-away PostgreSQL server for tests: a cluster made by initdb in a folder of its own,
# listening only on a Unix socket in that folder (no TCP, no system service).
#   postgres-temporal.sh iniciar CARPETA   starts it; clients use host=CARPETA user=tandara
#   postgres-temporal.sh pausar CARPETA    stops the server, keeping its cluster
#   postgres-temporal.sh reanudar CARPETA  starts it again
#   postgres-temporal.sh detener CARPETA   stops it and removes the folder
# PostgreSQL refuses to run as root: as root the server runs as the `postgres` user (made by
# Debian's package), or `nobody` when that user is missing.
set -euo pipefail

binarios() {
  local b
  b=$(pg_config --bindir 2>/dev/null || true)
  [[ -x "$b/initdb" ]] || b=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  [[ -x "$b/initdb" ]] || { echo "PostgreSQL no está instalado (falta initdb; paquete postgresql)" >&2; exit 1; }
  echo "$b"
}

comoServidor() {
  if [[ $(id -u) -eq 0 ]]; then
    local u=postgres
    id "$u" >/dev/null 2>&1 || u=nobody
    runuser -u "$u" -- "$@"
  else
    "$@"
  fi
}

dueno() {
  if [[ $(id -u) -eq 0 ]]; then
    if id postgres >/dev/null 2>&1; then echo postgres; else echo nobody; fi
  fi
}

# Starts the server of an existing cluster (the same options every time). Durability is not
# what a test checks: fsync off keeps thousands of commits fast. A benchmark compared with
# SQLite's synchronous=FULL sets POSTGRES_DURADERO=1 (every commit on disk before the
# answer, as there).
arrancar() {
  rapido="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [[ "${POSTGRES_DURADERO:-}" == 1 ]] && rapido=""
  comoServidor "$bin/pg_ctl" -D "$carpeta/datos" -l "$carpeta/servidor.log" -w -t 60 start \
    -o "-c listen_addresses='' -c unix_socket_directories='$carpeta' $rapido -c max_connections=400" \
    >/dev/null || { cat "$carpeta/servidor.log" >&2; exit 1; }
}

accion=${1:-}
carpeta=${2:-}
[[ -n "$accion" && -n "$carpeta" ]] || { echo "Uso: $0 iniciar|pausar|reanudar|detener CARPETA" >&2; exit 2; }

case "$accion" in
  iniciar)
    bin=$(binarios)
    mkdir -p "$carpeta"
    u=$(dueno)
    [[ -z "$u" ]] || chown "$u" "$carpeta"
    chmod 700 "$carpeta"
    comoServidor "$bin/initdb" -D "$carpeta/datos" -U tandara --auth=trust -E UTF8 --locale=C.UTF-8 \
      >"$carpeta/initdb.log" 2>&1 || { cat "$carpeta/initdb.log" >&2; exit 1; }
    arrancar
    ;;
  pausar)
    # The server stops, its cluster stays (a database that goes away and comes back).
    bin=$(binarios)
    comoServidor "$bin/pg_ctl" -D "$carpeta/datos" -m fast -w stop >/dev/null
    ;;
  reanudar)
    bin=$(binarios)
    arrancar
    ;;
  detener)
    bin=$(binarios)
    if [[ -d "$carpeta/datos" ]]; then
      comoServidor "$bin/pg_ctl" -D "$carpeta/datos" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$carpeta"
    ;;
  *)
    echo "Uso: $0 iniciar|pausar|reanudar|detener CARPETA" >&2
    exit 2
    ;;
esac
