// The collection screen in Debian's Chromium against the real service, for clients with 500
// records each: from the click on a client's row to its panel painted (the four reads of its
// file, the rules over them and the render, up to the end of the paint that shows it), and from the click on "Confirmar pago" to the
// notice of the recorded payment on screen, with the preparation before it (from the click on
// "Registrar pago" to the form). Writes docs/cobranza.md; BANCO_SIN_DOCS=1 only prints.
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { cpus, loadavg } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const aqui = dirname(fileURLToPath(import.meta.url));
const raiz = join(aqui, '..', '..');
const { chromium } = createRequire(join(raiz, 'ui', 'package.json'))('playwright-core');
const { iniciarServicio } = await import(pathToFileURL(join(raiz, 'ui', 'e2e', 'servicio.mjs')).href);

const REGISTROS = Number(process.env.BANCO_REGISTROS || 500);
const VUELTAS = Number(process.env.BANCO_VUELTAS || 7); // one heavy client per round (one payment each)

// Measured once before two changes of the interface (same machine, load ~12, each figure then
// ending one frame after the paint):
// dialogs without backdrop blur, and the collection screen's list sorted and filtered once per
// read and search instead of on every render.
const ANTES = `Antes de quitar el desenfoque del fondo de los diálogos y de ordenar y filtrar la lista una
sola vez por lectura y por búsqueda (misma máquina, carga ~12; entonces cada medida terminaba en
el cuadro siguiente a la pintura, hasta unos 16 ms más que ahora):

| medida | mediana | máximo |
|---|---|---|
| panel mostrado tras el clic en el cliente | 58.5 ms | 64.0 ms |
| «Registrar pago» hasta el formulario | 128.1 ms | 143.5 ms |
| «Confirmar pago» hasta el aviso en pantalla | 106.5 ms | 109.0 ms |

Sin GPU, el desenfoque de 1 px bajo un diálogo vuelve a pintar toda la ventana en cada cambio
(unos 60–80 ms por cuadro aquí); sin él, abrir el diálogo y confirmar bajan a ~30 ms cada uno.
Lo que queda del panel es la mitad el servicio (las cuatro lecturas de ~600 KB) y la mitad la
página (leer las filas al núcleo, las reglas de la cuadrícula y los abonos, el dibujo).`;

const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const dia = (fecha, dias) => new Date(Date.parse(fecha + 'T12:00:00Z') + dias * 86400000).toISOString().slice(0, 10);

const servicio = await iniciarServicio({ demo: true });
const navegador = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  const r = await fetch(`${servicio.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: servicio.clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'admin@demo.example', password: 'demo1234' }),
  });
  const sesion = await r.json();
  const cab = { apikey: servicio.clave, authorization: `Bearer ${sesion.access_token}`, 'content-type': 'application/json' };
  const rpc = async (nombre, cuerpo) => {
    const x = await fetch(`${servicio.url}/rest/v1/rpc/${nombre}`, { method: 'POST', headers: cab, body: JSON.stringify(cuerpo) });
    const j = await x.json();
    if (!x.ok) throw new Error(`${nombre}: ${j.message}`);
    return j;
  };
  const leer = async (ruta) => (await fetch(`${servicio.url}/rest/v1/${ruta}`, { headers: cab })).json();
  const [{ empresa_id: empresa }] = await leer('miembros?select=empresa_id&rol=eq.administrador');
  const [{ zona_horaria: zona }] = await leer(`empresas?select=zona_horaria&id=eq.${empresa}`);
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: zona }).format(new Date());

  // A weekly client with one payment on each of its past weeks, uploaded as captures taken on
  // those days, and a collection due today. Each round also has a light client that the
  // screen shows first.
  const alta = (nombre, inicio) =>
    rpc('clientes_crear', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_datos: { nombre },
      p_credito: { fecha: inicio, frecuencia_pago: 'Semanal', capital: 1000000, pago_minimo: 100, entrega: 'Efectivo' },
    }).then((c) => c.cliente_id);
  const pesado = async (nombre) => {
    const inicio = dia(hoy, -7 * (REGISTROS + 1));
    const id = await alta(nombre, inicio);
    for (let i = 1; i <= REGISTROS; i++) {
      const fecha = dia(inicio, 7 * i);
      const a = await rpc('cola_aplicar', {
        p_solicitud: crypto.randomUUID(),
        p_empresa: empresa,
        p_forzar: true,
        p_op: {
          tipo: 'cobro', cliente_id: id, estado: 'Pago', monto: 100, forma_pago: 'Efectivo',
          confirmar_menor: true, capturado_en: `${fecha}T18:00:00.000Z`, fecha, saldo_visto: 0, estado_visto: 'Activo',
        },
      });
      if (a.estado !== 'aplicado') throw new Error('historia: ' + JSON.stringify(a));
    }
    const registros = await leer(`pagos?select=id&cliente_id=eq.${id}`);
    if (registros.length < REGISTROS) throw new Error(`el cliente tiene ${registros.length} registros`);
    return { id, registros: registros.length };
  };
  const rondas = [];
  for (let v = 0; v < VUELTAS; v++) {
    await alta(`Banco Panel ${v} A ligero`, dia(hoy, -8));
    rondas.push({ nombre: `Banco Panel ${v} B historia`, ...(await pesado(`Banco Panel ${v} B historia`)) });
  }

  // The history leaves the administrator's collections of earlier days outside any cut: one
  // cut with what was expected, so the cut reminder does not cover the screen.
  const resumen = await rpc('turno_resumen', { p_empresa: empresa });
  const contado = Object.fromEntries(resumen.por_forma.map((f) => [f.forma, f.registrado]));
  await rpc('turno_cerrar', { p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_contado: contado, p_razon: 'Historia del banco' });

  const p = await navegador.newPage({ viewport: { width: 1280, height: 800 } });
  const version = navegador.version();
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('navigation').first().waitFor({ timeout: 15_000 });

  const paneles = [];
  const lecturas = [];
  const preparaciones = [];
  const cobros = [];
  for (const [v, ronda] of rondas.entries()) {
    // A fresh page: nothing of the client's file is in the read cache.
    await p.goto(`${servicio.url}/#/cobranza`);
    await p.reload();
    const buscar = p.getByLabel('Buscar cliente o folio');
    await buscar.waitFor({ timeout: 15_000 });
    await buscar.fill(`Banco Panel ${v} `);
    await p.getByRole('heading', { name: `Banco Panel ${v} A ligero` }).waitFor({ timeout: 15_000 });
    await p.waitForTimeout(300);
    const panel = await p.evaluate(async (nombre) => {
      const fila = [...document.querySelectorAll('[role="option"]')].find((o) => o.textContent.includes(nombre));
      performance.clearResourceTimings();
      const inicio = performance.now();
      fila.click();
      // Until the panel shows this client's balance and grid, then the paint that shows them.
      for (;;) {
        await new Promise((r) => requestAnimationFrame(r));
        const titulo = document.querySelector('section[aria-label="Cobro del cliente"] h2')?.textContent;
        if (titulo === nombre && document.querySelector('[data-testid="saldo-panel"]') && document.querySelector('button[aria-label^="Cobro del "]')) break;
      }
      // This frame paints it; a task queued now runs once that paint is done.
      await new Promise((r) => setTimeout(r, 0));
      const fin = performance.now();
      const leidas = performance.getEntriesByType('resource').filter((e) => e.name.includes('/rest/v1/') && e.startTime >= inicio);
      const servicio = leidas.length ? Math.max(...leidas.map((e) => e.responseEnd)) - inicio : NaN;
      return { total: fin - inicio, servicio };
    }, ronda.nombre);
    paneles.push(panel.total);
    lecturas.push(panel.servicio);

    const cobro = await p.evaluate(async () => {
      const boton = (texto) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === texto && !b.disabled);
      const marco = () => new Promise((r) => requestAnimationFrame(r));
      const pintado = () => new Promise((r) => setTimeout(r, 0));
      let inicio = performance.now();
      boton('Registrar pago').click();
      let campo;
      while (!(campo = document.getElementById('monto-cobro'))) await marco();
      await pintado();
      const preparado = performance.now() - inicio;
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(campo, '100');
      campo.dispatchEvent(new Event('input', { bubbles: true }));
      let confirmar;
      while (!(confirmar = boton('Confirmar pago'))) await marco();
      inicio = performance.now();
      confirmar.click();
      while (![...document.querySelectorAll('[data-sonner-toast]')].some((t) => t.textContent.includes('Pago registrado'))) await marco();
      await pintado();
      return { preparado, confirmado: performance.now() - inicio };
    });
    preparaciones.push(cobro.preparado);
    cobros.push(cobro.confirmado);
    await p.locator('[data-sonner-toast]').first().waitFor({ state: 'detached', timeout: 15_000 }).catch(() => {});
  }

  const f = (v) => `${v.toFixed(1)} ms`;
  const maximo = (v) => Math.max(...v);
  const lineas = [
    `| panel mostrado tras el clic en el cliente | ${f(mediana(paneles))} | ${f(maximo(paneles))} | 50 ms |`,
    `| … de ello, hasta la última respuesta del servicio | ${f(mediana(lecturas))} | ${f(maximo(lecturas))} | |`,
    `| «Registrar pago» hasta el formulario (cobranza_preparar) | ${f(mediana(preparaciones))} | ${f(maximo(preparaciones))} | |`,
    `| «Confirmar pago» hasta el aviso en pantalla (cobranza_registrar) | ${f(mediana(cobros))} | ${f(maximo(cobros))} | 100 ms |`,
    `| preparar + registrar | ${f(mediana(preparaciones.map((x, i) => x + cobros[i])))} | ${f(maximo(preparaciones.map((x, i) => x + cobros[i])))} | 100 ms |`,
  ];
  console.log(`Cobranza en Chromium ${version}, clientes con ${rondas[0].registros} registros, ${rondas.length} vueltas`);
  for (const l of lineas) console.log('  ' + l);
  if (process.env.BANCO_SIN_DOCS !== '1') {
    writeFileSync(
      join(raiz, 'docs/cobranza.md'),
      `# Rendimiento de la pantalla de cobranza

La pantalla \`/cobranza\` en el Chromium de Debian contra \`tandara-nube\` en 127.0.0.1 (el mismo
servicio que lleva el programa), con clientes semanales de ${rondas[0].registros} registros cada uno (un
pago en cada semana pasada). En cada vuelta la página se recarga (nada del expediente queda
en la caché de lecturas), se busca y se hace clic en el cliente: se mide hasta la pintura que
muestra su saldo y su cuadrícula (las cuatro lecturas del expediente, las reglas sobre él y el
dibujo). Luego «Registrar pago» hasta el formulario (la preparación del servicio) y
«Confirmar pago» hasta el aviso «Pago registrado…» en pantalla. Mediana y máximo de
${rondas.length} vueltas (un cliente por vuelta: cada uno admite un pago por periodo). Lo mide
\`scripts/bancos.d/85-cobranza.sh\` (\`make bench\`).

| medida | mediana | máximo | meta |
|---|---|---|---|
${lineas.join('\n')}

Máquina: ${cpus().length} × ${cpus()[0]?.model ?? 'desconocido'}; Chromium ${version}; node ${process.version};
${new Date().toISOString().slice(0, 10)}; carga media al medir ${loadavg()[0].toFixed(1)} (otras compilaciones y pruebas corrían a la vez).

${ANTES}
`,
    );
  }
} finally {
  await navegador.close();
  await servicio.detener();
}
