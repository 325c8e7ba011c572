// The payment history and the client analysis on a large business, in Debian's Chromium
// against the real service: 5,000 weekly clients with a year of records (about 265,000) and
// one client with 1,000 records, written into the service's database before the runs.
//  - joint view over 12 months: from the press of "Ver todos" to its first 200 rows painted
//    (the service reads the range and builds the page with the core rule, the page adds the
//    credit-change marks and draws); and the service's answer alone, as the page asks for it.
//  - analysis of the long client: from the press of "Analizar cliente" to the summary painted
//    (the service's read and the core's summary over 1,000 records).
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const aqui = dirname(fileURLToPath(import.meta.url));
const raiz = join(aqui, '..', '..');
const { chromium } = createRequire(join(raiz, 'ui', 'package.json'))('playwright-core');
const { iniciarServicio, entrarDirecto } = await import(pathToFileURL(join(raiz, 'ui', 'e2e', 'servicio.mjs')).href);

const CLIENTES = 5000;
const SEMANAS = 53;
const REGISTROS = 1000;
const VUELTAS = 7;
const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const f = (v) => `${v.toFixed(0)} ms`;

// The last Sunday (the demo business collects on Sundays) on or before today.
const hoy = new Date();
const domingo = new Date(Date.UTC(hoy.getUTCFullYear(), hoy.getUTCMonth(), hoy.getUTCDate() - ((hoy.getUTCDay() + 7) % 7)));
const ultimo = domingo.toISOString().slice(0, 10);

const servicio = await iniciarServicio({ demo: true });
const navegador = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const h = { apikey: servicio.clave, authorization: `Bearer ${token}`, 'content-type': 'application/json' };
  const [{ empresa_id: empresa }] = await (await fetch(`${servicio.url}/rest/v1/miembros?select=empresa_id`, { headers: h })).json();
  const [largo, registros] = execFileSync('python3', [
    join(aqui, 'sembrar-historial.py'), join(servicio.datos, 'nube.db'), empresa, String(CLIENTES), String(SEMANAS), ultimo, String(REGISTROS),
  ]).toString().trim().split(' ').map(Number);

  const p = await navegador.newPage({ viewport: { width: 1280, height: 800 } });
  let pedido = null;
  p.on('request', (q) => {
    if (q.url().endsWith('/rpc/historiales_conjunto') && JSON.parse(q.postData() ?? '{}').p_pagina?.length) pedido = q.postData();
  });
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 30_000 });

  // 12 months up to the last Sunday; each round a different start day, so nothing is cached.
  const conjunta = [];
  const servicioSolo = [];
  for (let vuelta = 0; vuelta < VUELTAS; vuelta++) {
    const desde = new Date(domingo);
    desde.setUTCFullYear(desde.getUTCFullYear() - 1);
    desde.setUTCDate(desde.getUTCDate() + vuelta);
    await p.evaluate(() => (location.hash = '#/'));
    await p.reload();
    await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 30_000 });
    await p.evaluate(() => (location.hash = '#/historiales'));
    await p.getByRole('combobox', { name: 'Estado' }).selectOption('Todos');
    await p.getByLabel('Desde').fill(desde.toISOString().slice(0, 10));
    await p.getByLabel('Hasta').fill(ultimo);
    // Until the list, the credit history and the individual view's count are in.
    await p.getByText(/^Clientes: \d+ · Fechas en rango: \d+$/).waitFor({ timeout: 60_000 });
    await p.getByText('Verificando préstamos vigentes y cambios de crédito…').waitFor({ state: 'detached', timeout: 60_000 });
    // PERFIL=1: where the browser spent the second round, from its own trace.
    const cdp = process.env.PERFIL && vuelta === 1 ? await p.context().newCDPSession(p) : null;
    const eventos = [];
    if (cdp) {
      cdp.on('Tracing.dataCollected', (d) => eventos.push(...d.value));
      await cdp.send('Tracing.start', { categories: 'devtools.timeline,blink', transferMode: 'ReportEvents' });
    }
    conjunta.push(
      await p.evaluate(async () => {
        const boton = [...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Ver todos');
        performance.clearResourceTimings();
        const inicio = performance.now();
        boton.click();
        for (;;) {
          await new Promise((r) => requestAnimationFrame(r));
          if (document.querySelectorAll('tbody tr').length >= 200) break;
        }
        await new Promise((r) => requestAnimationFrame(r));
        const fin = performance.now();
        const lectura = performance.getEntriesByType('resource').find((e) => e.name.includes('historiales_conjunto'));
        if (!lectura) throw new Error('la vista conjunta no se leyó del servicio');
        return { total: fin - inicio, respuesta: lectura.responseEnd - inicio };
      }),
    );
    if (cdp) {
      const fin = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
      await cdp.send('Tracing.end');
      await fin;
      const porNombre = new Map();
      for (const e of eventos) if (e.ph === 'X' && e.dur) porNombre.set(e.name, (porNombre.get(e.name) ?? 0) + e.dur / 1000);
      console.log([...porNombre].sort((a, b) => b[1] - a[1]).slice(0, 20).map(([k, v]) => `${v.toFixed(0).padStart(6)} ms ${k}`).join('\n'));
    }
    // The same answer asked for again, with the body the page sent.
    const t = performance.now();
    const r = await fetch(`${servicio.url}/rest/v1/rpc/historiales_conjunto`, { method: 'POST', headers: h, body: pedido });
    if (!r.ok) throw new Error(`historiales_conjunto: ${r.status} ${await r.text()}`);
    await r.json();
    servicioSolo.push(performance.now() - t);
  }

  const analisis = [];
  for (let vuelta = 0; vuelta < VUELTAS; vuelta++) {
    await p.evaluate((id) => (location.hash = `#/clientes/${id}`), largo);
    const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
    await expediente.getByRole('heading', { name: 'Cliente con historia larga' }).waitFor({ timeout: 30_000 });
    analisis.push(
      await p.evaluate(async () => {
        const boton = [...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Analizar cliente');
        const inicio = performance.now();
        boton.click();
        for (;;) {
          await new Promise((r) => requestAnimationFrame(r));
          const d = document.querySelector('[role="dialog"]');
          if (d && d.textContent?.includes('Lectura del historial')) break;
        }
        await new Promise((r) => requestAnimationFrame(r));
        return performance.now() - inicio;
      }),
    );
    await p.keyboard.press('Escape');
    await p.getByRole('dialog').waitFor({ state: 'detached' });
  }

  console.log(`Historial y análisis en Chromium ${navegador.version()}: ${CLIENTES} clientes, ${registros} registros`);
  const totales = conjunta.map((c) => c.total);
  console.log(`  vista conjunta, 12 meses hasta ${ultimo}: de «Ver todos» a 200 filas pintadas, mediana ${f(mediana(totales))}, máximo ${f(Math.max(...totales))} (${VUELTAS} vueltas; meta 300 ms)`);
  console.log(`    de ello, hasta la respuesta del servicio: mediana ${f(mediana(conjunta.map((c) => c.respuesta)))}`);
  console.log(`  historiales_conjunto solo (lectura y regla en el servicio): mediana ${f(mediana(servicioSolo))}, máximo ${f(Math.max(...servicioSolo))}`);
  console.log(`  análisis de un cliente con ${REGISTROS} registros: del clic al resumen pintado, mediana ${f(mediana(analisis))}, máximo ${f(Math.max(...analisis))} (meta 100 ms)`);
} finally {
  await navegador.close();
  await servicio.detener();
}
