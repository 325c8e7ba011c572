// The backup's pages read from node as the page reads them: the summary, then every table page
// after page, three tables at a time, pages of 5 000, each answer parsed. The business is the
// demo business copied until it holds about 200 000 records (every copy a consistent ledger of
// its own), put in by a restore through the service. On PostgreSQL when
// TANDARA_PRUEBAS_POSTGRES names a test server (scripts/postgres-temporal.sh).
// VUELTAS sets the rounds (5 by default); figures in docs/intercambio.md.
import { join } from 'node:path';
import { lanzarServicio, raiz, servidorPostgres } from '../../server/tests/node/lanzador.mjs';
import { banco, mediana } from './negocio-grande.mjs';

const VUELTAS = Number(process.env.VUELTAS ?? 5);
const FILAS_POR_PAGINA = 5000;
const TABLAS_A_LA_VEZ = 3;

const nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
const s = await lanzarServicio({ demo: true, ajustes: { argon2_memoria_kib: 8192, argon2_pasadas: 1 }, prefijo: 'tandara-banco-paginas-' });

let bytesLeidos = 0;
let analizarMs = 0;  // JSON.parse of the answers, as the page parses them
const { rpc, negocioNuevo, archivoGrande } = banco(s, nucleo, {
  alAnalizar: (bytes, ms) => {
    bytesLeidos += bytes;
    analizarMs += ms;
  },
});
// One table page after page; the time of each answer is kept by table.
async function leerTabla(token, empresa, tabla, tiempos) {
  const filas = [];
  for (let despues = null; ; ) {
    const t0 = performance.now();
    const r = await rpc(token, 'respaldo_tabla', { p_empresa: empresa, p_tabla: tabla, p_despues: despues, p_limite: FILAS_POR_PAGINA });
    tiempos[tabla] = (tiempos[tabla] ?? 0) + performance.now() - t0;
    for (const f of r.filas) filas.push(f);
    if (!r.siguiente) return filas;
    despues = r.siguiente;
  }
}

async function sacarRespaldo(token, empresa, tiempos = {}) {
  const t0 = performance.now();
  const resumen = await rpc(token, 'respaldo_resumen', { p_empresa: empresa });
  tiempos.resumen = performance.now() - t0;
  const leidas = new Array(nucleo.tablasRespaldo.length);
  let siguiente = 0;
  const lector = async () => {
    while (siguiente < nucleo.tablasRespaldo.length) {
      const i = siguiente++;
      leidas[i] = await leerTabla(token, empresa, nucleo.tablasRespaldo[i], tiempos);
    }
  };
  await Promise.all(Array.from({ length: TABLAS_A_LA_VEZ }, lector));
  const tablas = Object.fromEntries(nucleo.tablasRespaldo.map((t, i) => [t, leidas[i]]));
  return { resumen, tablas };
}

try {
  const archivo = await archivoGrande();
  const grande = await negocioNuevo('Préstamos Grandes');
  await rpc(grande.token, 'respaldo_restaurar', { p_empresa: grande.id, p_solicitud: crypto.randomUUID(), p_respaldo: archivo });

  const veces = [];
  const porTabla = {};
  const resumenMs = [];
  const analisis = [];
  for (let k = 0; k < VUELTAS; k++) {
    bytesLeidos = 0;
    analizarMs = 0;
    const tiempos = {};
    const t0 = performance.now();
    const leido = await sacarRespaldo(grande.token, grande.id, tiempos);
    veces.push(performance.now() - t0);
    resumenMs.push(tiempos.resumen);
    analisis.push(analizarMs);
    const { conteos } = leido.resumen;
    for (const t of nucleo.tablasRespaldo) {
      if (leido.tablas[t].length !== conteos[t]) throw new Error(`la tabla ${t} volvió con ${leido.tablas[t].length} filas, no ${conteos[t]}`);
      (porTabla[t] ??= []).push(tiempos[t]);
    }
  }
  const motor = servidorPostgres ? 'PostgreSQL' : 'SQLite';
  console.log(
    `${motor}: ${archivo.registros} registros, ${(bytesLeidos / 1e6).toFixed(1)} MB de páginas; mediana de ${VUELTAS}: ` +
      `resumen ${Math.round(mediana(resumenMs))} ms, respaldo completo (resumen + páginas) ${Math.round(mediana(veces))} ms, ` +
      `de ello JSON.parse en node ${Math.round(mediana(analisis))} ms`,
  );
  console.log(`vueltas: ${JSON.stringify(veces.map(Math.round))}`);
  console.log(`por tabla (mediana, suma de sus páginas): ${JSON.stringify(Object.fromEntries(Object.entries(porTabla).map(([t, v]) => [t, Math.round(mediana(v))])))}`);
} finally {
  await s.detener();
}
