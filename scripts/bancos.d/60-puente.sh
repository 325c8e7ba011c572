# Round trip of a host command through the page's bridge in the desktop window (under Xvfb).
set -euo pipefail
sonda=build/nativo/host/tandara_sonda
[[ -x "$sonda" ]] || { echo "Falta $sonda"; exit 1; }
casa=$(mktemp -d)
trap 'rm -rf "$casa"' EXIT
export HOME="$casa" XDG_DATA_HOME="$casa/datos" XDG_CACHE_HOME="$casa/cache" NO_AT_BRIDGE=1
xvfb-run -a "$sonda" '
  const medir = async (comando, args, veces) => {
    await tandaraPuente.invocar(comando, args);
    const t0 = performance.now();
    for (let i = 0; i < veces; i++) await tandaraPuente.invocar(comando, args);
    return ((performance.now() - t0) / veces).toFixed(3) + " ms";
  };
  const megabyte = Array.from({ length: 1 << 20 }, (_, i) => i & 255);
  return {
    equipo_info: await medir("equipo_info", {}, 500),
    respaldo_lista: await medir("respaldo_lista", { negocio: "banco" }, 500),
    "respaldo_guardar 1 MiB": await medir("respaldo_guardar",
      { negocio: "banco", nombre: "respaldo_banco_2025-01-01.zip", datos: megabyte, conservar: 30 }, 10),
  };' | grep -E '^(OK|ERROR) ' | sed 's/^OK /puente (por llamada): /'
