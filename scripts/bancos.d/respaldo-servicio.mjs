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
import { banco, CONTRASENA, mediana } from './negocio-grande.mjs';

const VUELTAS = Number(process.env.VUELTAS ?? 3);

const nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
const s = await lanzarServicio({ demo: true, interfaz: true, ajustes: { argon2_memoria_kib: 8192, argon2_pasadas: 1 }, prefijo: 'tandara-banco-respaldo-' });
const navegador = await abrirNavegador();
const { rpc, negocioNuevo, archivoGrande } = banco(s, nucleo);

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
  const archivo = await archivoGrande();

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
