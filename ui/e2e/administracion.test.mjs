// The administration screen end to end, in Debian's Chromium against the real service with
// the demo business: settings seen by the rest of the program, a collaborator invited and
// limited (and refused by the service), classifications, the activity log showing what the
// same test did, the update dialog; wide and narrow windows, light and dark themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { abrirNavegador, capturar, esperarEnPagina } from './navegador.mjs';
import { entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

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

async function nuevaPagina(vista = ANCHA, tema = 'light') {
  const contexto = await navegador.newContext({ viewport: vista, permissions: ['clipboard-read', 'clipboard-write'] });
  await contexto.addInitScript((t) => localStorage.setItem('tandara-tema', t), tema);
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(servicio.url);
  return { p, errores };
}

async function entrarAdministrador(vista = ANCHA, tema = 'light') {
  const { p, errores } = await nuevaPagina(vista, tema);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
  return { p, errores };
}

async function irA(p, destino) {
  await p.evaluate((d) => (location.hash = d), `#${destino}`);
}

async function mirar(p, nombre) {
  await p.waitForTimeout(300);
  await capturar(p, nombre);
}

const aviso = (p, texto) => p.locator('[data-sonner-toast]').filter({ hasText: texto }).first().waitFor();
const pestana = (p, nombre) => p.getByRole('tab', { name: nombre, exact: true });

async function tokenAdministrador() {
  return entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
}

describe('administración', { concurrency: false }, () => {
  test('Negocio y Cobranza: perfil, moneda, día de cobro y formas de pago llegan al resto del programa', async () => {
    const { p, errores } = await entrarAdministrador();
    await irA(p, '/administracion');
    await p.getByText('Datos ficticios').waitFor();
    assert.equal(await pestana(p, 'Negocio').getAttribute('data-state'), 'active');
    await p.getByRole('region', { name: 'Código del negocio' }).getByText('demo', { exact: true }).waitFor();

    const perfil = p.getByRole('region', { name: 'Perfil del negocio' });
    await perfil.getByLabel('Nombre comercial').fill('  Préstamos La Esquina ');
    await perfil.getByLabel('Eslogan del ticket').fill('¡Gracias por su pago puntual!');
    await perfil.getByRole('button', { name: 'Guardar datos' }).click();
    await aviso(p, 'Datos del negocio guardados.');
    assert.equal(await perfil.getByLabel('Nombre comercial').inputValue(), 'Préstamos La Esquina');
    // The side bar follows the saved trade name.
    await p.getByText('Préstamos La Esquina', { exact: true }).first().waitFor();
    await perfil.getByRole('button', { name: 'Guardar datos' }).click();
    await aviso(p, 'No hay cambios que guardar.');

    // A logo: uploaded, shown and removed.
    // A real 800 × 600 picture, drawn by the page itself; the upload scales it to 400 px.
    const png = Buffer.from(
      await p.evaluate(() => {
        const c = document.createElement('canvas');
        c.width = 800;
        c.height = 600;
        const g = c.getContext('2d');
        g.fillStyle = '#0f766e';
        g.fillRect(0, 0, 800, 600);
        g.fillStyle = '#fff';
        g.font = 'bold 160px sans-serif';
        g.fillText('LE', 240, 360);
        return c.toDataURL('image/png').split(',')[1];
      }),
      'base64',
    );
    const logo = p.getByRole('region', { name: 'Logotipo' });
    await logo.getByLabel('Archivo del logo').setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: png });
    await aviso(p, 'Logo guardado.');
    await logo.getByRole('img', { name: 'Logo del negocio' }).waitFor();
    await logo.getByRole('button', { name: 'Cambiar logo' }).waitFor();
    await mirar(p, 'administracion-negocio-ancho-claro');
    await logo.getByRole('button', { name: 'Quitar logo' }).click();
    await aviso(p, 'Logo quitado.');
    await logo.getByText('Sin logo').waitFor();

    await pestana(p, 'Cobranza').click();
    await p.waitForFunction(() => location.hash.includes('ver=cobranza'));
    const semana = p.getByRole('region', { name: 'Semana de cobro' });
    await semana.getByText(/^Periodo de hoy: del /).waitFor();
    await p.getByRole('button', { name: 'Guardar ajustes' }).click();
    await aviso(p, 'No hay cambios que guardar.');

    // Repeated payment forms are refused before anything is sent.
    const formas = p.getByRole('region', { name: 'Formas de pago' });
    await formas.getByRole('button', { name: 'Agregar forma de pago' }).click();
    await formas.getByLabel('Forma de pago 2').fill('EFECTIVO');
    await p.getByRole('button', { name: 'Guardar ajustes' }).click();
    await p.getByRole('alert').filter({ hasText: 'Hay formas de pago repetidas.' }).waitFor();
    await formas.getByLabel('Forma de pago 2').fill('Transferencia');

    const diaAntes = Number(await semana.getByLabel('Día de cobro').inputValue());
    const nuevoDia = (diaAntes + 3) % 7;
    await semana.getByLabel('Día de cobro').selectOption(String(nuevoDia));
    await p.getByLabel('Moneda').selectOption('EUR');
    await p.getByRole('button', { name: 'Guardar ajustes' }).click();
    const confirmar = p.getByRole('dialog', { name: '¿Cambiar la semana de cobro?' });
    await confirmar.getByText(/^El día de cobro pasa al/).waitFor();
    assert.equal(await confirmar.getByText(/^El periodo será de/).count(), 0);
    await mirar(p, 'administracion-cobranza-confirmar-ancho-claro');
    await confirmar.getByRole('button', { name: 'Sí, cambiar' }).click();
    await aviso(p, /^Se movió el próximo cobro de \d+ cliente\(s\) al nuevo día\.$/);
    await confirmar.waitFor({ state: 'detached' });
    // Stored values come back: the suggested payment is now shown in euros.
    await p.getByText('(hoy €250.00).', { exact: false }).waitFor();
    assert.equal(await formas.getByLabel('Forma de pago 2').inputValue(), 'Transferencia');

    // What the rest of the program reads: the membership's business.
    const token = await tokenAdministrador();
    const empresa = (await (await fetch(`${servicio.url}/rest/v1/miembros?select=empresa:empresas(id,moneda,dia_cobro,formas_pago)`, {
      headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
    })).json())[0].empresa;
    assert.deepEqual({ moneda: empresa.moneda, dia: empresa.dia_cobro, formas: empresa.formas_pago }, { moneda: 'EUR', dia: nuevoDia, formas: ['Efectivo', 'Transferencia'] });

    // Only the closing hour: the question speaks of the period only.
    await semana.getByLabel(/^Cierre automático/).fill('20:30');
    await p.getByRole('button', { name: 'Guardar ajustes' }).click();
    await confirmar.getByText(/^El periodo será de/).waitFor();
    assert.equal(await confirmar.getByText(/^El día de cobro pasa al/).count(), 0);
    await confirmar.getByRole('button', { name: 'Cancelar' }).click();
    await mirar(p, 'administracion-cobranza-ancho-claro');
    assert.deepEqual(errores, []);
    await p.context().close();
  });
});
