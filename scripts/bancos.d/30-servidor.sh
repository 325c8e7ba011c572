#!/usr/bin/env bash
# Loopback load on the cloud service with wrk: password sign-in (argon2id at its real cost)
# and the membership read every session start makes. Prints wrk's figures; the ones written
# down are in docs/servidor.md.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
binario="$raiz/build/bin/tandara-nube"
[[ -x "$binario" ]] || { echo "Falta $binario (make build)"; exit 1; }
command -v wrk >/dev/null || { echo "Falta wrk"; exit 1; }

datos=$(mktemp -d)
puerto=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
"$binario" --datos "$datos" --puerto "$puerto" --demo > "$datos/salida.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$datos"' EXIT
url="http://127.0.0.1:$puerto"
for _ in $(seq 100); do grep -q escuchando "$datos/salida.log" 2>/dev/null && break; sleep 0.1; done
clave=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["clave_publica"])' "$datos/ajustes.json")
correo=$(sed -n 's/.*Administrador: correo \([^,]*\), contraseña \(.*\)$/\1/p' "$datos/salida.log")
contrasena=$(sed -n 's/.*Administrador: correo \([^,]*\), contraseña \(.*\)$/\2/p' "$datos/salida.log")

sesion=$(curl -s -X POST "$url/auth/v1/token?grant_type=password" -H "apikey: $clave" -H 'content-type: application/json' \
  -d "{\"email\":\"$correo\",\"password\":\"$contrasena\"}")
token=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["access_token"])' "$sesion")
usuario=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["user"]["id"])' "$sesion")

cat > "$datos/ingreso.lua" <<LUA
wrk.method = "POST"
wrk.body = '{"email":"$correo","password":"$contrasena","gotrue_meta_security":{}}'
wrk.headers["apikey"] = "$clave"
wrk.headers["Content-Type"] = "application/json;charset=UTF-8"
LUA
cat > "$datos/miembros.lua" <<LUA
wrk.headers["apikey"] = "$clave"
wrk.headers["Authorization"] = "Bearer $token"
wrk.headers["Accept-Profile"] = "public"
LUA

echo "== Ingreso con contraseña (POST /auth/v1/token, argon2id 64 MiB, 3 pasadas), 4 conexiones"
wrk -t2 -c4 -d10s --latency -s "$datos/ingreso.lua" "$url/auth/v1/token?grant_type=password" | sed -n '/Latency/,/Transfer/p'

seleccion='rol,usuario,nombre_completo,permisos,empresa:empresas(id,nombre,codigo,negocio_nombre,dia_cobro,zona_horaria,moneda,formas_pago,periodo_inicio,periodo_inicio_anterior,periodo_cambio_desde,pago_sugerido,negocio_logo_url)'
echo "== Lectura de membresías (GET /rest/v1/miembros con la empresa incrustada), 16 conexiones"
wrk -t4 -c16 -d10s --latency -s "$datos/miembros.lua" \
  "$url/rest/v1/miembros?select=$seleccion&user_id=eq.$usuario&estado=eq.activo" | sed -n '/Latency/,/Transfer/p'
