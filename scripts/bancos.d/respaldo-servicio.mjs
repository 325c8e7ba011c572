// Backup and restore of a business of about 200,000 records end to end: the real service, the
// interface in Debian's Chromium, the administrator's own buttons. The business is the demo
// business copied over and over (every copy a consistent ledger of its own, so the restore's
// balance check replays real accounts), put into a new business by a restore through the
// service. Then, timed in the page:
//  - backup: "Descargar respaldo (.zip)" on /exportar until the download (summary, every table
//    page by page, the archive written);
//  - restore: the .zip chosen on /importar of another new business until its description
//    shows (read and checked), and "Restaurar en …" until "Listo" (sent, applied, views read
//    again).
// Figures in docs/intercambio.md. VUELTAS sets the rounds (3 by default).
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { lanzarServicio, raiz } from '../../server/tests/node/lanzador.mjs';
import { abrirNavegador } from '../../ui/e2e/navegador.mjs';

const OBJETIVO = 200_000;
const VUELTAS = Number(process.env.VUELTAS ?? 3);
const CONTRASENA = 'secreta-banco-1';

const nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
const s = await lanzarServicio({ demo: true, interfaz: true, ajustes: { argon2_memoria_kib: 8192, argon2_pasadas: 1 }, prefijo: 'tandara-banco-respaldo-' });
const navegador = await abrirNavegador();

async function entrar(correo, contrasena) {
  const r = await fetch(`${s.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: s.clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: correo, password: contrasena }),
  });
  if (!r.ok) throw new Error(`no se pudo entrar como ${correo}: ${await r.text()}`);
  return (await r.json()).access_token;
}

async function rpc(token, nombre, args) {
  const r = await fetch(`${s.url}/rest/v1/rpc/${nombre}`, {
    method: 'POST',
    headers: { apikey: s.clave, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
    body: JSON.stringify(args),
  });
  const texto = await r.text();
  if (!r.ok) throw new Error(`${nombre}: ${r.status} ${texto.slice(0, 300)}`);
  return JSON.parse(texto);
}

let negocios = 0;
async function negocioNuevo(nombre) {
  const correo = `banco${++negocios}@respaldo.example`;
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
  return { correo, token, id: (await r.json())[0].empresa_id };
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

async function pagina(correo) {
  const contexto = await navegador.newContext({ viewport: { width: 1280, height: 800 }, locale: 'es-MX', acceptDownloads: true });
  const p = await contexto.newPage();
  p.on('pageerror', (e) => console.error('error de la página:', e.message));
  await p.goto(s.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill(correo);
  await p.getByLabel('Contraseña', { exact: true }).fill(CONTRASENA);
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 30_000 });
  return { p, contexto };
}

const mediana = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

// The page's own steps, from the spans it leaves on its performance timeline.
const pasos = {};
async function recogerPasos(p) {
  const medidas = await p.evaluate(() => {
    const m = performance.getEntriesByType('measure').map((e) => [e.name, e.duration]);
    performance.clearMeasures();
    return m;
  });
  const suma = {};
  for (const [nombre, ms] of medidas) suma[nombre] = (suma[nombre] ?? 0) + ms;
  for (const [nombre, ms] of Object.entries(suma)) (pasos[nombre] ??= []).push(ms);
}

try {
  const demo = await entrar('admin@demo.example', 'demo1234');
  const r = await fetch(`${s.url}/rest/v1/miembros?select=empresa_id`, { headers: { apikey: s.clave, authorization: `Bearer ${demo}` } });
  const archivo = multiplicar(await sacarRespaldo(demo, (await r.json())[0].empresa_id));

  // The large business, made by a restore through the service (timed too, from node).
  const grande = await negocioNuevo('Préstamos Grandes');
  let t0 = performance.now();
  const hecho = await rpc(grande.token, 'respaldo_restaurar', { p_empresa: grande.id, p_solicitud: crypto.randomUUID(), p_respaldo: archivo });
  const directo = performance.now() - t0;
  console.log(`negocio de ${archivo.registros} registros (${hecho.clientes} clientes, ${hecho.pagos} pagos y faltas); ` +
    `restauración desde node ${Math.round(directo)} ms`);

  // The service's share of a backup: the same pages read from node, three tables at once.
  t0 = performance.now();
  const cola = [...nucleo.tablasRespaldo];
  await Promise.all([0, 1, 2].map(async () => {
    for (let t; (t = cola.shift()); ) {
      for (let despues = null; ; ) {
        const r = await rpc(grande.token, 'respaldo_tabla', { p_empresa: grande.id, p_tabla: t, p_despues: despues, p_limite: 5000 });
        if (!r.siguiente) break;
        despues = r.siguiente;
      }
    }
  }));
  console.log(`lectura de todas las páginas desde node, tres tablas a la vez: ${Math.round(performance.now() - t0)} ms`);

  const veces = { respaldo: [], leer: [], restaurar: [], conductorLeer: [], conductorRestaurar: [] };
  let bytes = 0;
  const { p, contexto } = await pagina(grande.correo);
  await p.evaluate(() => (location.hash = '#/exportar'));
  const boton = p.getByRole('button', { name: 'Descargar respaldo (.zip)' });
  await boton.waitFor();
  for (let k = 0; k < VUELTAS; k++) {
    t0 = performance.now();
    const [descarga] = await Promise.all([p.waitForEvent('download', { timeout: 120_000 }), boton.click()]);
    const zip = readFileSync(await descarga.path());
    veces.respaldo.push(performance.now() - t0);
    bytes = zip.length;
    if (process.env.GUARDAR_ZIP) writeFileSync(process.env.GUARDAR_ZIP, zip);
    await recogerPasos(p);

    const destino = await negocioNuevo(`Préstamos Restaurados ${k + 1}`);
    const otra = await pagina(destino.correo);
    await otra.p.evaluate(() => (location.hash = '#/importar'));
    await otra.p.getByRole('heading', { name: 'Restaurar un respaldo' }).waitFor({ timeout: 30_000 });
    // Timed inside the page, from its own change and click events to the first frame that
    // shows the result: the driver's trip of the file into the page and its polling are not
    // the page's time (both are also kept, as "conductor").
    await otra.p.evaluate(() => {
      document.addEventListener('change', () => (window.__cambio = performance.now()), { capture: true, once: true });
    });
    const nombreBoton = `Restaurar en Préstamos Restaurados ${k + 1}`;
    const aparece = (prueba, marca) =>
      otra.p.waitForFunction(
        ([prueba, marca]) => {
          const hay = [...document.querySelectorAll(prueba.selector)].some((e) => e.textContent?.trim().startsWith(prueba.texto));
          if (hay) window[marca] ??= performance.now();
          return hay;
        },
        [prueba, marca],
        { polling: 'raf', timeout: 120_000 },
      );
    t0 = performance.now();
    await otra.p.getByLabel('Archivo de respaldo').setInputFiles({ name: descarga.suggestedFilename(), mimeType: 'application/zip', buffer: zip });
    await aparece({ selector: 'button', texto: nombreBoton }, '__leido');
    veces.conductorLeer.push(performance.now() - t0);
    veces.leer.push(await otra.p.evaluate(() => window.__leido - window.__cambio));
    await otra.p.evaluate(() => {
      document.addEventListener('click', () => (window.__clic = performance.now()), { capture: true, once: true });
    });
    t0 = performance.now();
    await otra.p.getByRole('button', { name: nombreBoton }).click();
    await aparece({ selector: '[role=status]', texto: 'Listo: se restauraron' }, '__listo');
    veces.conductorRestaurar.push(performance.now() - t0);
    veces.restaurar.push(await otra.p.evaluate(() => window.__listo - window.__clic));
    await recogerPasos(otra.p);
    const listo = await otra.p.getByRole('status').filter({ hasText: 'Listo: se restauraron' }).innerText();
    if (!listo.includes(`${hecho.clientes} clientes`)) throw new Error(`restauración distinta: ${listo}`);
    await otra.contexto.close();
  }
  await contexto.close();
  const m = Object.fromEntries(Object.entries(veces).map(([k, v]) => [k, Math.round(mediana(v))]));
  console.log(
    `Chromium, mediana de ${VUELTAS}: respaldo ${m.respaldo} ms (${(bytes / 1e6).toFixed(1)} MB); ` +
      `restauración ${m.leer + m.restaurar} ms [leer y revisar el .zip ${m.leer}, enviar y aplicar ${m.restaurar}] (objetivo 2000 ms cada uno); ` +
      `con el conductor ${m.conductorLeer + m.conductorRestaurar} ms`,
  );
  console.log(`pasos de la página (mediana, ms): ${Object.entries(pasos).map(([k, v]) => `${k} ${Math.round(mediana(v))}`).join(' · ')}`);
  console.log(`vueltas: ${JSON.stringify(Object.fromEntries(Object.entries(veces).map(([k, v]) => [k, v.map(Math.round)])))}`);
} finally {
  await navegador.close();
  await s.detener();
}
