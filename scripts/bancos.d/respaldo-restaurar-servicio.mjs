// The restore of a business of about 200,000 records timed on the service alone, from node: the
// demo business copied over and over (every copy a consistent ledger of its own, so the balance
// check replays real accounts) is sent once as one JSON body to `respaldo_restaurar` of a new
// business per round. The body is serialised once beforehand, so the figure is the service's:
// reading the body, checking, writing, replaying the accounts, committing. VUELTAS sets the
// rounds (3 by default). Figures in docs/intercambio.md.
import { join } from 'node:path';
import { lanzarServicio, raiz } from '../../server/tests/node/lanzador.mjs';

const OBJETIVO = 200_000;
const VUELTAS = Number(process.env.VUELTAS ?? 3);
const CONTRASENA = 'secreta-banco-1';

const nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
const s = await lanzarServicio({ demo: true, ajustes: { argon2_memoria_kib: 8192, argon2_pasadas: 1 }, prefijo: 'tandara-banco-restaurar-' });

async function entrar(correo, contrasena) {
  const r = await fetch(`${s.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: s.clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: correo, password: contrasena }),
  });
  if (!r.ok) throw new Error(`no se pudo entrar como ${correo}: ${await r.text()}`);
  return (await r.json()).access_token;
}

async function rpc(token, nombre, cuerpo) {
  const r = await fetch(`${s.url}/rest/v1/rpc/${nombre}`, {
    method: 'POST',
    headers: { apikey: s.clave, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
    body: typeof cuerpo === 'string' ? cuerpo : JSON.stringify(cuerpo),
  });
  const texto = await r.text();
  if (!r.ok) throw new Error(`${nombre}: ${r.status} ${texto.slice(0, 300)}`);
  return JSON.parse(texto);
}

let negocios = 0;
async function negocioNuevo(nombre) {
  const correo = `restaura${++negocios}@respaldo.example`;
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

async function sacarRespaldo(token, empresa) {
  const resumen = await rpc(token, 'respaldo_resumen', { p_empresa: empresa });
  const tablas = {};
  for (const t of nucleo.tablasRespaldo) {
    tablas[t] = [];
    for (let despues = null; ; ) {
      const r = await rpc(token, 'respaldo_tabla', { p_empresa: empresa, p_tabla: t, p_despues: despues, p_limite: 5000 });
      tablas[t].push(...r.filas);
      if (!r.siguiente) break;
      despues = r.siguiente;
    }
  }
  return { resumen, tablas };
}

// Every copy's ids moved by a multiple of a million (in the JSON columns too), names numbered,
// cuts and members once.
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
  const veces = [];
  let hecho, bytes = 0;
  for (let k = 0; k < VUELTAS; k++) {
    const destino = await negocioNuevo(`Préstamos Restaurados ${k + 1}`);
    const cuerpo = JSON.stringify({ p_empresa: destino.id, p_solicitud: crypto.randomUUID(), p_respaldo: { manifiesto: archivo.manifiesto, tablas: archivo.tablas } });
    bytes = cuerpo.length;
    const t0 = performance.now();
    hecho = await rpc(destino.token, 'respaldo_restaurar', cuerpo);
    veces.push(performance.now() - t0);
  }
  console.log(
    `restauración de ${archivo.registros} registros (${hecho.clientes} clientes, ${hecho.pagos} pagos y faltas, ` +
      `${(bytes / 1e6).toFixed(1)} MB) en el servicio, mediana de ${VUELTAS}: ${Math.round(mediana(veces))} ms; vueltas ${JSON.stringify(veces.map(Math.round))}`,
  );
  if (process.env.SALIDA_SERVICIO) console.log(s.salida());
} finally {
  await s.detener();
}
