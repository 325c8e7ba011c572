// Printing a test ticket in Debian's Chromium against the real service: outside the desktop
// program the ticket goes to the system's print window, as a page as wide as the paper. The
// page handed to print() is kept and printed again to PDF, whose page size must be the paper's.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { abrirNavegador, capturar, esperarEnPagina } from './navegador.mjs';
import { iniciarServicio, raiz } from './servicio.mjs';

const nucleo = await (await import(pathToFileURL(join(raiz, 'build', 'nucleo', 'nucleo.mjs')).href)).default();

let servicio;
let navegador;

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

// Every page a frame of the interface sends to print(), as the frame held it at that moment;
// the browser's own print still runs afterwards.
function vigilarImpresion() {
  window.__impresos = [];
  const descriptor = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow');
  Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
    configurable: true,
    get() {
      const ventana = descriptor.get.call(this);
      if (ventana && !ventana.__vigilada) {
        ventana.__vigilada = true;
        const imprimir = ventana.print.bind(ventana);
        ventana.print = () => {
          window.__impresos.push(ventana.document.documentElement.outerHTML);
          imprimir();
        };
      }
      return ventana;
    },
  });
}

async function entrar({ vista, oscuro = false }) {
  const contexto = await navegador.newContext({ viewport: vista });
  await contexto.addInitScript(vigilarImpresion);
  if (oscuro) await contexto.addInitScript(() => localStorage.setItem('tandara-tema', 'dark'));
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Colaborador' }).click();
  await p.getByLabel('Código del negocio').fill('demo');
  await p.getByLabel('Usuario', { exact: true }).fill('cobrador');
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
  await p.evaluate(() => (location.hash = '#/turno'));
  await p.getByRole('button', { name: 'Impresión' }).click();
  const dialogo = p.getByRole('dialog', { name: 'Impresión del ticket' });
  await dialogo.waitFor();
  return { p, dialogo, errores, contexto };
}

const MM_EN_PUNTOS = 72 / 25.4;

// Width and height in points of the first page of a PDF (its MediaBox), and its page count.
function tamanoDePagina(pdf) {
  const texto = pdf.toString('latin1');
  const m = /\/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\]/.exec(texto);
  assert.ok(m, 'el PDF no tiene MediaBox');
  const paginas = (texto.match(/\/Type\s*\/Page(?!s)/g) ?? []).length;
  return { ancho: Number(m[3]) - Number(m[1]), alto: Number(m[4]) - Number(m[2]), paginas };
}

// Printed, the page is exactly as wide as the paper, and the whole ticket fits on it.
async function revisarPagina(vista, milimetros) {
  const { ancho, alto, paginas } = tamanoDePagina(await vista.pdf({ preferCSSPageSize: true }));
  assert.ok(Math.abs(ancho - milimetros * MM_EN_PUNTOS) < 1, `ancho de página ${ancho} pt`);
  assert.equal(paginas, 1);
  const contenido = await vista.locator('pre').evaluate((e) => e.getBoundingClientRect().height * 0.75);
  assert.ok(alto > contenido && alto < contenido + 12 * MM_EN_PUNTOS, `alto ${alto} pt para ${contenido} pt de texto`);
}


describe('impresión del ticket en el navegador', { concurrency: false }, () => {
  test('el ticket de prueba de 80 mm va a la ventana de impresión como una página de 80 mm', async () => {
    const { p, dialogo, errores, contexto } = await entrar({ vista: { width: 1280, height: 800 } });
    // Outside the desktop program there is no printer to choose.
    assert.equal(await dialogo.getByRole('combobox').count(), 0);
    await dialogo.getByText('Motor activo: Ventana de impresión de Windows / PDF.').waitFor();
    await dialogo.getByRole('button', { name: '80 mm' }).click();
    await dialogo.getByLabel('Tamaño de letra (PDF / ventana)').fill('12');
    await esperarEnPagina(p, () => localStorage.getItem('tandara.ticket'), JSON.stringify({ ancho: '80', impresora: '', letra: 12 }));
    await p.waitForTimeout(300); // colours ease in after a change
    await capturar(p, 'impresion-dialogo-ancho-claro');

    await dialogo.getByRole('button', { name: 'Imprimir ticket de prueba' }).click();
    await p.waitForFunction(() => window.__impresos.length === 1);
    const [pagina] = await p.evaluate(() => window.__impresos);
    const configuracion = { ancho: '80', impresora: '', letra: 12 };
    const ticket = nucleo.ticketPrueba(configuracion);
    assert.equal(ticket.split('\n')[1].length, 48);

    // What the print window got, read back as a document.
    const vista = await contexto.newPage();
    await vista.setContent(pagina);
    assert.equal(await vista.title(), 'Prueba');
    assert.equal(await vista.locator('pre').evaluate((e) => e.textContent), ticket);
    assert.equal(await vista.locator('pre').evaluate((e) => getComputedStyle(e).fontSize), '16px'); // 12 pt
    await revisarPagina(vista, 80);
    // A long ticket at the largest letter still fits its one page.
    const largo = Array.from({ length: 150 }, (_, i) => `[ ] Cliente ${i} <&>`).join('\n') + '\n';
    await vista.setContent(nucleo.paginaDeTicket(largo, { ancho: '80', impresora: '', letra: 16 }, 'Lista de visitas'));
    assert.equal(await vista.locator('pre').evaluate((e) => e.textContent), largo);
    await revisarPagina(vista, 80);
    await vista.close();

    // The hidden frame goes a second later.
    await p.waitForFunction(() => document.querySelectorAll('iframe').length === 0, null, { timeout: 5_000 });
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('en ventana angosta y tema oscuro el diálogo cabe y la prueba de 58 mm sale de 58 mm', async () => {
    const { p, dialogo, errores, contexto } = await entrar({ vista: { width: 390, height: 844 }, oscuro: true });
    await dialogo.getByRole('button', { name: '58 mm' }).waitFor();
    assert.equal(await dialogo.getByRole('button', { name: '58 mm' }).getAttribute('aria-pressed'), 'true');
    const caja = await dialogo.boundingBox();
    assert.ok(caja && caja.x >= 0 && caja.x + caja.width <= 390, `el diálogo se sale: ${JSON.stringify(caja)}`);
    await p.waitForTimeout(300);
    await capturar(p, 'impresion-dialogo-angosto-oscuro');
    await dialogo.getByRole('button', { name: 'Imprimir ticket de prueba' }).click();
    await p.waitForFunction(() => window.__impresos.length === 1);
    const [pagina] = await p.evaluate(() => window.__impresos);
    const vista = await contexto.newPage();
    await vista.setContent(pagina);
    assert.equal(await vista.locator('pre').evaluate((e) => e.textContent), nucleo.ticketPrueba({ ancho: '58', impresora: '', letra: 10 }));
    await revisarPagina(vista, 58);
    assert.deepEqual(errores, []);
    await contexto.close();
  });
});
