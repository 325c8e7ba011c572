// The backup's pages read from node as the page reads them: the summary, then every table page
// after page, three tables at a time, pages of 5 000, each answer parsed. The business is the
// demo business copied until it holds about 200 000 records (every copy a consistent ledger of
// its own), put in by a restore through the service. On PostgreSQL when
// TANDARA_PRUEBAS_POSTGRES names a test server (scripts/postgres-temporal.sh).
// VUELTAS sets the rounds (5 by default); figures in docs/intercambio.md.
import { join } from 'node:path';
import { lanzarServicio, raiz, servidorPostgres } from '../../server/tests/node/lanzador.mjs';

const OBJETIVO = 200_000;
const VUELTAS = Number(process.env.VUELTAS ?? 5);
const FILAS_POR_PAGINA = 5000;
const TABLAS_A_LA_VEZ = 3;
const CONTRASENA = 'secreta-banco-1';

const nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
const s = await lanzarServicio({ demo: true, ajustes: { argon2_memoria_kib: 8192, argon2_pasadas: 1 }, prefijo: 'tandara-banco-paginas-' });

async function entrar(correo, contrasena) {
  const r = await fetch(`${s.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: s.clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: correo, password: contrasena }),
  });
  if (!r.ok) throw new Error(`no se pudo entrar como ${correo}: ${await r.text()}`);
  return (await r.json()).access_token;
}

let bytesLeidos = 0;
let analizarMs = 0;  // JSON.parse of the answers, as the page parses them
async function rpc(token, nombre, args) {
  const r = await fetch(`${s.url}/rest/v1/rpc/${nombre}`, {
    method: 'POST',
    headers: { apikey: s.clave, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
    body: JSON.stringify(args),
  });
  const texto = await r.text();
  if (!r.ok) throw new Error(`${nombre}: ${r.status} ${texto.slice(0, 300)}`);
  bytesLeidos += texto.length;
  const t0 = performance.now();
  const valor = JSON.parse(texto);
  analizarMs += performance.now() - t0;
  return valor;
}

async function negocioNuevo(nombre) {
  const correo = 'banco-paginas@respaldo.example';
  const h = { apikey: s.clave, 'content-type': 'application/json' };
  await fetch(`${s.url}/auth/v1/otp`, { method: 'POST', headers: h, body: JSON.stringify({ email: correo, create_user: true }) });
  let codigo;
  for (const limite = Date.now() + 10_000; !codigo; await new Promise((r) => setTimeout(r, 50))) {
    if (Date.now() > limite) throw new Error('no llegó el correo');
    codigo = /\b(\d{6})\b/.exec(s.correos().filter((m) => m.para === correo).at(-1)?.texto ?? '')?.[1];
  }
  const v = await (await fetch(`${s.url}/auth/v1/verify`, { method: 'POST', headers: h, body: JSON.stringify({ type: 'email', email: correo, token: codigo }) })).json();
  const creada = await fetch(`${s.url}/functions/v1/usuarios`, {
    method: 'POST',
    headers: { ...h, authorization: `Bearer ${v.access_token}` },
    body: JSON.stringify({ accion: 'crear_empresa', nombre_dueno: 'Dueña Banco', nombre_empresa: nombre, contrasena: CONTRASENA }),
  });
  if (creada.status !== 200) throw new Error(await creada.text());
  const token = await entrar(correo, nucleo.contrasenaParaServicio(CONTRASENA));
  const r = await fetch(`${s.url}/rest/v1/miembros?select=empresa_id`, { headers: { apikey: s.clave, authorization: `Bearer ${token}` } });
  return { token, id: (await r.json())[0].empresa_id };
}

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

// The demo business copied until the archive holds OBJETIVO records: every copy's ids moved by
// a multiple of a million (in the JSON columns too), names numbered, cuts and members once.
function multiplicar({ resumen, tablas }) {
  const porCopia = ['clientes', 'disposiciones', 'pagos', 'asignaciones_abono', 'movimientos_cuenta', 'gestiones', 'caja_movimientos', 'auditoria']
    .reduce((n, t) => n + tablas[t].length, 0);
  const copias = Math.ceil((OBJETIVO - 50) / porCopia);
  const d = (k) => (id) => (id === null || id === undefined ? id : id + k * 1_000_000);
  const json = (texto, mover) => JSON.stringify(JSON.parse(texto).map((e) => ({ ...e, disposicion_id: mover(e.disposicion_id) })));
  const salida = Object.fromEntries(nucleo.tablasRespaldo.map((t) => [t, []]));
  let centavos = 0;
  for (let k = 0; k < copias; k++) {
    const m = d(k);
    for (const f of tablas.clientes) {
      salida.clientes.push({ ...f, id: m(f.id), nombre: k ? `${f.nombre} ${k + 1}` : f.nombre });
      centavos += f.saldo_actual;
    }
    for (const f of tablas.disposiciones) salida.disposiciones.push({ ...f, id: m(f.id), cliente_id: m(f.cliente_id) });
    for (const f of tablas.pagos)
      salida.pagos.push({ ...f, id: m(f.id), cliente_id: m(f.cliente_id), abono_disposicion_id: m(f.abono_disposicion_id), cargos: json(f.cargos, m), corte_id: k ? null : f.corte_id });
    for (const f of tablas.asignaciones_abono) salida.asignaciones_abono.push({ ...f, pago_id: m(f.pago_id), disposicion_id: m(f.disposicion_id) });
    for (const f of tablas.movimientos_cuenta)
      salida.movimientos_cuenta.push({ ...f, id: m(f.id), cliente_id: m(f.cliente_id), disposicion_id: m(f.disposicion_id), efectos: json(f.efectos, m) });
    for (const f of tablas.gestiones) salida.gestiones.push({ ...f, id: m(f.id), cliente_id: m(f.cliente_id) });
    for (const f of tablas.caja_movimientos)
      salida.caja_movimientos.push({ ...f, id: m(f.id), cliente_id: m(f.cliente_id), disposicion_id: m(f.disposicion_id), corte_id: k ? null : f.corte_id });
    for (const f of tablas.auditoria)
      salida.auditoria.push({ ...f, cliente_id: m(f.cliente_id), entidad_id: f.entidad === 'cliente' ? m(f.entidad_id) : f.entidad_id });
  }
  for (const t of ['empresa', 'miembros', 'clasificaciones', 'cortes_turno']) salida[t] = tablas[t];
  const conteos = Object.fromEntries(nucleo.tablasRespaldo.map((t) => [t, salida[t].length]));
  const manifiesto = JSON.parse(nucleo.manifiestoRespaldo(JSON.stringify({ ...resumen, conteos, saldo_total: centavos / 100 })));
  return { manifiesto, tablas: salida, registros: Object.values(conteos).reduce((a, b) => a + b, 0) };
}

const mediana = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

try {
  const demo = await entrar('admin@demo.example', 'demo1234');
  const r = await fetch(`${s.url}/rest/v1/miembros?select=empresa_id`, { headers: { apikey: s.clave, authorization: `Bearer ${demo}` } });
  const archivo = multiplicar(await sacarRespaldo(demo, (await r.json())[0].empresa_id));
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
