// The application shell end to end: the demo business's administrator on a wide window and
// its collaborator on a narrow one, in Debian's Chromium against the real cloud service.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar, esperarEnPagina } from './navegador.mjs';
import { iniciarServicio } from './servicio.mjs';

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

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };

async function entrar({ vista, administrador }) {
  const contexto = await navegador.newContext({ viewport: vista });
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  if (administrador) {
    await p.getByRole('tab', { name: 'Administrador' }).click();
    await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  } else {
    await p.getByRole('tab', { name: 'Colaborador' }).click();
    await p.getByLabel('Código del negocio').fill('demo');
    await p.getByLabel('Usuario', { exact: true }).fill('cobrador');
  }
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
  return { p, errores };
}

const titulo = (p) => p.locator('header h1').innerText();
// The address changes first and the screen follows it on the next render.
const esperarTitulo = (p, texto) => p.locator('header h1').filter({ hasText: new RegExp(`^${texto}$`) }).waitFor();
const ruta = (p) => p.evaluate(() => location.hash);
const resaltados = (nav) => nav.locator('a[aria-current="page"]').evaluateAll((as) => as.map((a) => a.textContent || a.getAttribute('aria-label')));

// Colours ease in for a moment after a change; the screenshots wait for them to settle.
async function mirar(p, nombre) {
  await p.waitForTimeout(300);
  await capturar(p, nombre);
}

async function irA(p, destino) {
  await p.evaluate((d) => (location.hash = d), `#${destino}`);
}

describe('armazón de la aplicación', { concurrency: false }, () => {
  test('administrador en ventana ancha: grupos, resaltado, rutas, barra contraída y tema', async () => {
    const { p, errores } = await entrar({ vista: ANCHA, administrador: true });
    const nav = p.getByRole('navigation', { name: 'Módulos' });
    assert.deepEqual(
      await nav.getByRole('group').evaluateAll((gs) => gs.map((g) => g.getAttribute('aria-label'))),
      ['Operación', 'Clientes', 'Análisis', 'Base de datos', 'Sistema'],
    );
    assert.deepEqual(await resaltados(nav), ['Dashboard']);
    assert.equal(await titulo(p), 'Dashboard');
    await mirar(p, 'armazon-ancho-claro');

    await irA(p, '/clientes/17');
    await p.getByRole('region', { name: 'Expediente del cliente' }).waitFor();
    assert.deepEqual(await resaltados(nav), ['Clientes']);
    assert.equal(await titulo(p), 'Clientes');

    await irA(p, '/tablero');
    await p.waitForFunction(() => location.hash === '#/atrasados');
    await esperarTitulo(p, 'Atrasados');
    await irA(p, '/xyz');
    await p.waitForFunction(() => location.hash === '#/');
    await esperarTitulo(p, 'Dashboard');
    assert.deepEqual(await resaltados(nav), ['Dashboard']);

    // The header's pill goes to the shift close and is highlighted there.
    await p.getByRole('banner').getByRole('link', { name: 'Cerrar turno' }).click();
    await p.waitForFunction(() => location.hash === '#/turno');
    // The highlight follows on the next render: wait for it rather than read it at once.
    await p.getByRole('banner').locator('a[aria-current="page"]', { hasText: 'Cerrar turno' }).waitFor();

    // The user menu: name, "@user · vVersion" and the entries in order.
    await p.getByRole('button', { name: /^Menú de / }).click();
    const menu = p.getByRole('menu');
    await menu.getByText(/^@\S+ · v\d+\.\d+\.\d+$/).waitFor();
    const entradas = await menu.getByRole('menuitem').allInnerTexts();
    assert.deepEqual(entradas, ['Cambiar a tema oscuro', 'Buscar actualización', 'Cambiar contraseña', 'Cerrar sesión']);
    await mirar(p, 'armazon-menu-usuario');
    await menu.getByRole('menuitem', { name: 'Cambiar a tema oscuro' }).click();
    await esperarEnPagina(p, () => document.documentElement.classList.contains('dark'), true);
    await esperarEnPagina(p, () => localStorage.getItem('tandara-tema'), 'dark');
    await irA(p, '/informes');
    await p.getByRole('tab', { name: 'Semana' }).waitFor();
    await mirar(p, 'armazon-ancho-oscuro');

    // Ctrl+B collapses the bar to icons, and the state survives a reload.
    await p.keyboard.press('Control+b');
    await p.locator('aside[data-estado="compacta"]').waitFor();
    await nav.getByRole('link', { name: 'Caja / Finanzas' }).hover();
    await p.getByRole('tooltip', { name: 'Caja / Finanzas' }).waitFor();
    await mirar(p, 'armazon-ancho-contraida');
    await p.reload();
    await p.locator('aside[data-estado="compacta"]').waitFor();
    await p.keyboard.press('Control+b');
    await p.locator('aside[data-estado="abierta"]').waitFor();

    // Keyboard only: Tab reaches the modules, Enter follows them; the user menu opens with
    // Enter and puts the focus on its first entry (the theme), the arrow keys move between the
    // entries and Enter chooses the focused one. The focus moves once the menu has mounted:
    // each key waits for it, or it would land on whatever entry the timing gave.
    await nav.getByRole('link', { name: 'Historiales' }).focus();
    await p.keyboard.press('Tab');
    await p.keyboard.press('Enter');
    await esperarTitulo(p, 'Informes');
    await p.getByRole('button', { name: /^Menú de / }).focus();
    await p.keyboard.press('Enter');
    await p.getByRole('menuitem', { name: 'Cambiar a tema claro' }).waitFor();
    const enfocada = () => (document.activeElement?.getAttribute('role') === 'menuitem' ? document.activeElement.textContent.trim() : null);
    await esperarEnPagina(p, enfocada, 'Cambiar a tema claro');
    await p.keyboard.press('ArrowDown');
    await esperarEnPagina(p, () => !!document.activeElement?.matches('[role=menuitem]') && !document.activeElement.textContent.includes('tema'), true);
    await p.keyboard.press('ArrowUp');
    await esperarEnPagina(p, enfocada, 'Cambiar a tema claro');
    await p.keyboard.press('Enter');
    await p.getByRole('menu').waitFor({ state: 'detached' });
    await esperarEnPagina(p, () => localStorage.getItem('tandara-tema'), 'light');

    assert.deepEqual(errores, []);
    await p.context().close();
  });

  test('colaborador en ventana angosta: barra inferior, "Más" y avisos de administrador', async () => {
    const { p, errores } = await entrar({ vista: ANGOSTA, administrador: false });
    assert.equal(await p.getByRole('navigation', { name: 'Módulos' }).count(), 0);
    const barra = p.getByRole('navigation', { name: 'Accesos rápidos' });
    assert.deepEqual(await barra.getByRole('link').allInnerTexts(), ['Dashboard', 'Cobranza', 'Atrasados', 'Historiales']);
    const mas = barra.getByRole('button', { name: 'Más' });
    await mirar(p, 'armazon-angosto-claro');

    await irA(p, '/informes');
    await p.getByRole('tab', { name: 'Semana' }).waitFor();
    assert.equal(await mas.getAttribute('data-resaltado'), 'true');
    await irA(p, '/turno');
    await esperarTitulo(p, 'Cerrar turno');
    assert.equal(await mas.getAttribute('data-resaltado'), null);

    await mas.click();
    const hoja = p.getByRole('dialog');
    await hoja.getByText('Tandara Morvik').waitFor();
    const grupos = await hoja.getByRole('group').evaluateAll((gs) => gs.map((g) => g.getAttribute('aria-label')));
    assert.deepEqual(grupos, ['Clientes', 'Análisis']);
    await mirar(p, 'armazon-angosto-hoja');
    await hoja.getByRole('link', { name: 'Caja / Finanzas' }).click();
    await hoja.waitFor({ state: 'detached' });
    assert.equal(await ruta(p), '#/caja');

    // Typed by hand, an administrator-only route shows its notice.
    await irA(p, '/administracion');
    await p.getByText('Administración es solo para el administrador del negocio.').waitFor();
    await p.getByRole('button', { name: 'Cambiar a tema oscuro' }).click();
    await mirar(p, 'armazon-angosto-oscuro');

    // One membership: no business switch in the menu.
    await mas.click();
    await p.getByRole('dialog').getByRole('button', { name: /^Menú de / }).click();
    await p.getByRole('menu').getByRole('menuitem', { name: 'Cerrar sesión' }).waitFor();
    assert.equal(await p.getByRole('menuitem', { name: 'Cambiar de empresa' }).count(), 0);
    await p.getByRole('menuitem', { name: 'Cerrar sesión' }).click();
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).waitFor();

    assert.deepEqual(errores, []);
    await p.context().close();
  });
});
