// The client list with 5,000 clients in Debian's Chromium against the real service: the time
// from the list's answer to its first painted rows, and each keystroke's filtering up to the
// next paint. The service's answer is replaced by 5,000 generated rows, so no seeding is needed.
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const aqui = dirname(fileURLToPath(import.meta.url));
const raiz = join(aqui, '..', '..');
const { chromium } = createRequire(join(raiz, 'ui', 'package.json'))('playwright-core');
const { iniciarServicio } = await import(pathToFileURL(join(raiz, 'ui', 'e2e', 'servicio.mjs')).href);

const NOMBRES = ['Ana', 'José', 'María', 'Luis', 'Guadalupe', 'Juan', 'Rosa', 'Pedro', 'Carmen', 'Jesús', 'Sofía', 'Miguel'];
const APELLIDOS = ['López', 'Hernández', 'García', 'Martínez', 'Pérez', 'Sánchez', 'Ramírez', 'Cruz', 'Flores', 'Gómez', 'Díaz', 'Muñoz'];
const ESTADOS = ['Activo', 'Activo', 'Activo', 'Liquidado', 'Buro'];
const filas = Array.from({ length: 5000 }, (_, i) => ({
  id: i + 1,
  nombre: `${NOMBRES[i % 12]} ${APELLIDOS[Math.floor(i / 12) % 12]} ${APELLIDOS[Math.floor(i / 144) % 12]} ${i}`,
  estado_credito: ESTADOS[i % 5],
  saldo_actual: String((i * 37) % 9000),
  proxima_fecha: '2027-01-10',
  clasificacion_id: null,
  telefono: '5512345678',
  frecuencia_pago: 'Semanal',
  fecha_inicio_credito: '2026-11-01',
  monto_inicial: '3000',
  cobros_pausados_hasta: null,
})).sort((a, b) => a.nombre.localeCompare(b.nombre, 'es'));

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const servicio = await iniciarServicio({ demo: true });
const navegador = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  const version = navegador.version();
  const p = await navegador.newPage({ viewport: { width: 1280, height: 800 } });
  await p.route(/\/rest\/v1\/clientes\?select=id%2C/, (ruta) =>
    ruta.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(filas) }),
  );
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });

  const primeras = [];
  for (let vuelta = 0; vuelta < 5; vuelta++) {
    // A fresh page each round, so the list is read (not taken from the read cache).
    await p.evaluate(() => (location.hash = '#/'));
    await p.reload();
    await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
    primeras.push(
      await p.evaluate(async () => {
        performance.clearResourceTimings();
        location.hash = '#/clientes';
        // Until the rows are on screen, then one more frame: the paint that shows them.
        for (;;) {
          await new Promise((r) => requestAnimationFrame(r));
          if (document.querySelector('[data-testid="lista-clientes"] li')) break;
        }
        await new Promise((r) => requestAnimationFrame(r));
        const pintado = performance.now();
        const lectura = performance.getEntriesByType('resource').find((e) => e.name.includes('/rest/v1/clientes?select=id'));
        if (!lectura) throw new Error('la lista no se leyó del servicio');
        return pintado - lectura.responseEnd;
      }),
    );
  }

  const textos = ['a', 'an', 'ana', 'ana ', 'ana l', 'ana lo', 'ana lop', 'lopez', 'muñoz g', '#1234', 'folio 42', 'zzz', ''];
  const teclas = [];
  for (let vuelta = 0; vuelta < 3; vuelta++)
    for (const texto of textos)
      teclas.push(
        await p.evaluate(async (t) => {
          const caja = document.querySelector('input[aria-label="Buscar cliente"]');
          const cuenta = () => document.querySelector('[aria-live="polite"]')?.textContent;
          const antes = cuenta();
          // The moment the list's count changes (React's commit), and the next paint after it.
          let cambio = null;
          const vigia = new MutationObserver(() => (cambio ??= performance.now()));
          vigia.observe(document.querySelector('[aria-live="polite"]'), { childList: true, characterData: true, subtree: true });
          const inicio = performance.now();
          const fijar = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
          fijar.call(caja, t);
          caja.dispatchEvent(new Event('input', { bubbles: true }));
          // Until the count follows the text (or two frames when it stays the same), then the paint.
          for (let marcos = 0; ; marcos++) {
            await new Promise((r) => requestAnimationFrame(r));
            if (cuenta() !== antes || marcos >= 2) break;
          }
          vigia.disconnect();
          return { pintura: performance.now() - inicio, lista: cambio === null ? null : cambio - inicio };
        }, texto),
      );

  const f = (v) => `${v.toFixed(1)} ms`;
  console.log(`Lista de clientes, 5000 filas, Chromium ${version}`);
  console.log(`  primera pintura tras la respuesta: mediana ${f(mediana(primeras))}, máximo ${f(Math.max(...primeras))} (${primeras.length} vueltas)`);
  const lista = teclas.map((t) => t.lista).filter((v) => v !== null);
  const pintura = teclas.map((t) => t.pintura);
  console.log(`  filtrar al teclear, hasta que la lista cambia: mediana ${f(mediana(lista))}, máximo ${f(Math.max(...lista))} (${lista.length} teclas que la cambian)`);
  console.log(`  filtrar al teclear, hasta la pintura siguiente: mediana ${f(mediana(pintura))}, máximo ${f(Math.max(...pintura))} (${pintura.length} teclas)`);
} finally {
  await navegador.close();
  await servicio.detener();
}
