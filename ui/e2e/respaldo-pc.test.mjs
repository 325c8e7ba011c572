// Backups kept on the PC, in Debian's Chromium against the real service with the demo business,
// with a stand-in for the desktop host's bridge that records every host command (the real
// bridge is exercised by the desktop-window layer). The administrator's shift close stores a
// backup at once, even with one of today already on the PC, and signing out waits for it; a
// cashier's close stores none.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar } from './navegador.mjs';
import { entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

let servicio;
let navegador;
let empresa;

const ANCHA = { width: 1280, height: 800 };
const hoy = () => new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Mexico_City' }).format(new Date());

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const r = await fetch(`${servicio.url}/rest/v1/miembros?select=empresa_id`, { headers: { apikey: servicio.clave, authorization: `Bearer ${token}` } });
  empresa = (await r.json())[0].empresa_id;
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

// The host's bridge as the page sees it; the folder already holds a copy of today, so the
// daily backup at start stores nothing and every stored copy comes from the close.
function puenteDePrueba({ url, clave, hoy }) {
  window.tandaraPuente = {
    plataforma: 'linux',
    version: '0.0.0',
    nube: { url, clave },
    async invocar(comando, a = {}) {
      const datos = a.datos instanceof Uint8Array ? a.datos : null;
      await window.anotarComando({
        comando,
        negocio: a.negocio,
        nombre: a.nombre,
        conservar: a.conservar,
        bytes: datos ? datos.length : 0,
        firma: datos ? String.fromCharCode(datos[0], datos[1]) : '',
      });
      if (comando === 'respaldo_lista') return [`respaldo_demo_${hoy}.zip`];
      if (comando === 'respaldo_guardar') {
        // Long enough for the sign-out to have to wait for it.
        await new Promise((r) => setTimeout(r, 1500));
        return `/home/caja/Documentos/Tandara 2.0 Respaldos/demo/${a.nombre}`;
      }
      throw new Error(`comando no disponible: ${comando}`);
    },
  };
}

async function entrar({ administrador }) {
  const contexto = await navegador.newContext({ viewport: ANCHA, locale: 'es-MX' });
  // Kept outside the page: signing out may load it again.
  const comandos = [];
  await contexto.exposeFunction('anotarComando', (c) => comandos.push(c));
  await contexto.addInitScript(puenteDePrueba, { url: servicio.url, clave: servicio.clave, hoy: hoy() });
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
  const guardados = () => comandos.filter((c) => c.comando === 'respaldo_guardar');
  return { p, contexto, errores, guardados };
}

// A new client of the administrator's and one payment taken by the member who closes.
async function cobro(token, nombre, monto) {
  const admin = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const desde = new Date(Date.parse(hoy() + 'T12:00:00Z') - 14 * 86400000).toISOString().slice(0, 10);
  const alta = await procedimiento(servicio, admin, 'clientes_crear', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_datos: { nombre }, p_clasificacion: null,
    p_credito: {
      fecha: desde, frecuencia_pago: 'Semanal', capital: 2000, pago_minimo: 0, interes_tipo: 'Sin interes', interes_valor: 0,
      interes_frecuencia: 'Mensual', mora_tipo: 'Sin mora', mora_valor: 0, plazo: null, entrega: 'Efectivo',
    },
  });
  const plan = await procedimiento(servicio, token, 'cobranza_preparar', { p_empresa: empresa, p_cliente: alta.cliente_id, p_estado: 'Pago' });
  await procedimiento(servicio, token, 'cobranza_registrar', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: alta.cliente_id, p_estado: 'Pago', p_revision: plan.revision,
    p_monto: monto, p_confirmar_menor: true, p_forma_pago: 'Efectivo',
  });
}

async function cerrarTurno(p) {
  await p.evaluate(() => (location.hash = '#/turno'));
  await p.getByText('Total cobrado').first().waitFor();
  const campos = p.locator('section input[inputmode="decimal"]');
  await campos.first().waitFor();
  for (let i = 0; i < (await campos.count()); i++) await campos.nth(i).fill('0');
  await p.getByRole('button', { name: 'Guardar corte y cerrar turno' }).click();
  const dialogo = p.getByRole('dialog', { name: /^Corte #\d+ guardado$/ });
  await dialogo.waitFor();
  return dialogo;
}

describe('respaldos en la PC', { concurrency: false }, () => {
  test('el corte del administrador guarda un respaldo al momento y la salida lo espera', async () => {
    await cobro(await entrarDirecto(servicio, 'admin@demo.example', 'demo1234'), 'E2E Respaldo Corte', 250);
    const { p, contexto, errores, guardados } = await entrar({ administrador: true });
    const dialogo = await cerrarTurno(p);
    // Signing out right away waits for the copy in progress.
    await dialogo.getByRole('button', { name: 'Terminar y cerrar sesión' }).click();
    await p.locator('[data-sonner-toast]').filter({ hasText: 'Guardando el respaldo en esta PC…' }).first().waitFor();
    await capturar(p, 'respaldo-pc-corte-esperando-ancha-claro');
    await p.locator('[data-sonner-toast]').filter({ hasText: 'Respaldo del día guardado en esta PC.' }).first().waitFor({ timeout: 20_000 });
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).or(p.getByRole('button', { name: 'Entrar' })).first().waitFor({ timeout: 15_000 });

    const copias = guardados();
    assert.equal(copias.length, 1, JSON.stringify(copias));
    assert.equal(copias[0].negocio, 'demo');
    assert.equal(copias[0].nombre, `respaldo_demo_${hoy()}.zip`);
    assert.equal(copias[0].conservar, 30);
    assert.equal(copias[0].firma, 'PK');
    assert.ok(copias[0].bytes > 1000, `un respaldo de ${copias[0].bytes} bytes`);
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('el corte de un cajero no guarda respaldos', async () => {
    await cobro(await entrarDirecto(servicio, 'cobrador+demo@acceso.tandara.invalid', 'demo1234'), 'E2E Corte Cajero', 120);
    const { p, contexto, errores, guardados } = await entrar({ administrador: false });
    const dialogo = await cerrarTurno(p);
    await dialogo.getByRole('button', { name: 'Terminar y cerrar sesión' }).click();
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).or(p.getByRole('button', { name: 'Entrar' })).first().waitFor({ timeout: 15_000 });
    assert.deepEqual(guardados(), []);
    assert.deepEqual(errores, []);
    await contexto.close();
  });
});
