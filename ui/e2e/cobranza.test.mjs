// The collection screen in Debian's Chromium against the real service: a day's collection by
// keyboard alone (balances read back from the service), a refusal of a stale plan, and a
// payment captured offline that survives a reload and goes up exactly once.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar } from './navegador.mjs';
import { iniciarServicio } from './servicio.mjs';
import { conectarApi, nucleo, sesionDelNavegador } from './cobranza-apoyo.mjs';

let servicio;
let navegador;
let api;
let empresa;

// A weekly client whose credit began eight days ago: one of its collection dates is due today.
const clientePorCobrar = (nombre, capital = 1000) => api.clientePorCobrar(nombre, { capital });
const saldo = (id) => api.saldo(id);

// One sign-in for the whole file (the service limits repeated password sign-ins); every test
// opens its own context with that session.
let sesion;

async function nuevoContexto(opciones) {
  return navegador.newContext({ ...opciones, storageState: sesion });
}

async function entrar(p) {
  await p.goto(servicio.url);
  await p.getByRole('navigation').first().waitFor();
}

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  api = await conectarApi(servicio);
  empresa = api.empresa;
  sesion = await sesionDelNavegador(navegador, servicio);
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

describe('cobranza del día', { concurrency: false }, () => {
  test('una cajera registra pago y falta solo con el teclado; los saldos del servicio cuadran', async () => {
    const ana = await clientePorCobrar('Zoila Teclado Ana');
    const beto = await clientePorCobrar('Zoila Teclado Beto', 800);
    const contexto = await nuevoContexto({ viewport: { width: 1280, height: 800 } });
    const p = await contexto.newPage();
    const errores = [];
    p.on('pageerror', (e) => errores.push(e.message));
    await entrar(p);
    await p.goto(`${servicio.url}/#/cobranza`);
    const buscar = p.getByLabel('Buscar cliente o folio');
    await buscar.waitFor();
    await buscar.focus();
    await p.keyboard.type('zoila teclado');
    // The first match is selected and its panel shows.
    await p.getByRole('heading', { name: 'Zoila Teclado Ana' }).waitFor();
    await p.waitForTimeout(200);
    await capturar(p, 'cobranza-lista-ancho-claro');

    // Payment: Arrow Right to the button, Enter, type the amount, Enter.
    await p.keyboard.press('ArrowRight');
    assert.equal(await p.evaluate(() => document.activeElement?.textContent), 'Registrar pago');
    await p.keyboard.press('Enter');
    const monto = p.getByLabel('Monto recibido ($)');
    await monto.waitFor();
    await p.waitForFunction(() => document.activeElement?.id === 'monto-cobro');
    await p.keyboard.type('300');
    await p.getByText('Saldo resultante').waitFor();
    await capturar(p, 'cobranza-dialogo-pago-ancho-claro');
    await p.keyboard.press('Enter');
    await p.getByText('Pago registrado · Saldo $700.00').waitFor();
    assert.equal(await saldo(ana), 700);
    await p.getByRole('option', { name: /Zoila Teclado Ana.*Pagó/ }).waitFor();

    // Miss for the next client: the focus is back in the search box; Arrow Down, to the panel, Tab to the miss.
    await p.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === 'Buscar cliente o folio');
    await p.keyboard.press('ArrowDown');
    await p.getByRole('heading', { name: 'Zoila Teclado Beto' }).waitFor();
    await p.getByRole('button', { name: 'Registrar falta' }).waitFor();
    await p.keyboard.press('ArrowRight');
    await p.keyboard.press('Tab');
    assert.equal(await p.evaluate(() => document.activeElement?.textContent), 'Registrar falta');
    await p.keyboard.press('Enter');
    await p.getByText('Se registrará Falta sin abono.').waitFor();
    await p.keyboard.press('Enter');
    await p.getByText('Falta registrada · Saldo $800.00').waitFor();
    const faltas = await api.leer(`pagos?select=estado,monto_abonado&cliente_id=eq.${beto}&estado=eq.Falta`);
    assert.equal(faltas.length, 1);
    await p.getByRole('option', { name: /Zoila Teclado Beto.*Falta/ }).waitFor();
    assert.equal(await saldo(beto), 800);

    for (const [ancho, alto, nombre] of [
      [1280, 800, 'ancho'],
      [390, 844, 'angosto'],
    ]) {
      await p.setViewportSize({ width: ancho, height: alto });
      for (const tema of ['claro', 'oscuro']) {
        await p.evaluate((oscuro) => document.documentElement.classList.toggle('dark', oscuro), tema === 'oscuro');
        await p.waitForTimeout(150);
        await capturar(p, `cobranza-panel-${nombre}-${tema}`);
      }
    }
    await p.evaluate(() => document.documentElement.classList.remove('dark'));
    // Narrow: the list alone without a client in the route.
    await p.goto(`${servicio.url}/#/cobranza`);
    await p.getByText('Volver a la lista').waitFor({ state: 'hidden' });
    await capturar(p, 'cobranza-lista-angosto-claro');
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('un cobro que otro miembro registró mientras tanto se rechaza con el mensaje del servicio y se vuelve a preparar', async () => {
    const id = await clientePorCobrar('Zoila Rechazo');
    const contexto = await nuevoContexto({ viewport: { width: 1280, height: 800 } });
    const p = await contexto.newPage();
    await entrar(p);
    await p.goto(`${servicio.url}/#/cobranza/${id}`);
    await p.getByRole('button', { name: 'Registrar pago' }).click();
    await p.getByLabel('Monto recibido ($)').fill('200');
    // Another member records the same client meanwhile.
    const plan = await api.llamar('cobranza_preparar', { p_empresa: empresa, p_cliente: id, p_estado: 'Pago' });
    await api.llamar('cobranza_registrar', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_cliente: id,
      p_estado: 'Pago',
      p_revision: plan.revision,
      p_monto: 150,
      p_confirmar_menor: false,
      p_forma_pago: 'Efectivo',
    });
    await p.getByRole('button', { name: 'Confirmar pago' }).click();
    await p.getByRole('alert').filter({ hasText: /^Cobro ya registrado para el cobro del / }).waitFor();
    await capturar(p, 'cobranza-rechazo-ancho-claro');
    // The typed amount is kept and the plan can be prepared again.
    assert.equal(await p.getByLabel('Monto recibido ($)').inputValue(), '200');
    await p.getByRole('button', { name: 'Actualizar resumen' }).click();
    // The new preparation is refused too: its message, no form, only "Cerrar".
    await p.getByRole('alert').filter({ hasText: /^Cobro ya registrado/ }).waitFor();
    assert.equal(await p.getByLabel('Monto recibido ($)').count(), 0);
    await p.getByRole('dialog').getByRole('button', { name: 'Cerrar' }).last().click();
    assert.equal(await saldo(id), 850);
    await contexto.close();
  });

  test('una respuesta perdida se reintenta con la misma solicitud y se aplica una vez', async () => {
    const id = await clientePorCobrar('Zoila Respuesta Perdida');
    const contexto = await nuevoContexto({ viewport: { width: 1280, height: 800 } });
    const p = await contexto.newPage();
    await entrar(p);
    await p.goto(`${servicio.url}/#/cobranza/${id}`);
    // The first registration reaches the service, which commits it; its answer never arrives.
    const enviados = [];
    let perder = true;
    await p.route('**/rest/v1/rpc/cobranza_registrar', async (ruta) => {
      enviados.push(ruta.request().postDataJSON());
      if (!perder) return ruta.continue();
      await ruta.fetch();
      return ruta.abort('internetdisconnected');
    });
    await p.getByRole('button', { name: 'Registrar pago' }).click();
    await p.getByLabel('Monto recibido ($)').fill('400');
    await p.getByRole('button', { name: 'Confirmar pago' }).click();
    await p.getByText('La respuesta no llegó. Reintenta el mismo cobro para comprobarlo sin duplicarlo, o guárdalo en este equipo para subirlo después.').waitFor();
    assert.equal(await p.getByLabel('Monto recibido ($)').isDisabled(), true);
    assert.equal(await saldo(id), 600);
    await capturar(p, 'cobranza-incierto-ancho-claro');
    perder = false;
    await p.getByRole('button', { name: 'Reintentar el mismo cobro' }).click();
    await p.getByText('Pago registrado · Saldo $600.00').waitFor();
    assert.equal(enviados.length, 2);
    assert.deepEqual(enviados[1], enviados[0]);
    const pagos = await api.leer(`pagos?select=id&cliente_id=eq.${id}&estado=neq.Abono%20Inicial&abono_inicial=eq.false&anulado_en=is.null`);
    assert.equal(pagos.length, 1);
    assert.equal(await saldo(id), 600);
    await contexto.close();
  });

  test('un pago capturado sin conexión sobrevive la recarga y sube una sola vez', async () => {
    const id = await clientePorCobrar('Zoila Sin Red');
    const contexto = await nuevoContexto({ viewport: { width: 1280, height: 800 } });
    const p = await contexto.newPage();
    const errores = [];
    p.on('pageerror', (e) => errores.push(e.message));
    await entrar(p);
    await p.goto(`${servicio.url}/#/cobranza/${id}`);
    await p.getByRole('button', { name: 'Registrar pago' }).waitFor();
    await contexto.setOffline(true);
    await p.getByRole('button', { name: 'Registrar pago' }).click();
    await p.getByText('Sin conexión: se guarda en este equipo').waitFor();
    await p.getByLabel('Monto recibido ($)').fill('250');
    await capturar(p, 'cobranza-sin-conexion-ancho-claro');
    await p.getByRole('button', { name: 'Guardar pago sin conexión' }).click();
    await p.getByText('Pago guardado en este equipo · se subirá al volver el internet').waitFor();
    const aviso = p.locator('[data-ranura="aviso"] [role="status"]');
    await aviso.filter({ hasText: '1 por subir.' }).waitFor();
    // A second capture for the same date is refused while the first waits.
    await p.getByRole('button', { name: 'Registrar pago' }).click();
    await p.getByText('Ya capturaste un pago de este cliente para este día de cobro; está por subir.').waitFor();
    await p.getByRole('button', { name: 'Cerrar' }).last().click();

    // The upload cannot reach the service yet: back online, reload, the capture is still here.
    const sinServicio = (ruta) => ruta.abort('internetdisconnected');
    await p.route('**/rest/v1/rpc/cola_aplicar', sinServicio);
    await contexto.setOffline(false);
    await p.reload();
    await aviso.filter({ hasText: '1 por subir.' }).waitFor({ timeout: 15_000 });
    await p.waitForFunction(() => !document.querySelector('[data-ranura="aviso"] button[aria-busy]'));
    await p.unroute('**/rest/v1/rpc/cola_aplicar', sinServicio);
    await aviso.getByRole('button', { name: 'Subir ahora' }).click();
    await aviso.waitFor({ state: 'detached', timeout: 15_000 });
    const filas = await api.leer(`pagos?select=estado,monto_abonado,origen&cliente_id=eq.${id}&estado=neq.Abono%20Inicial&abono_inicial=eq.false`);
    assert.deepEqual(
      filas.map((f) => [f.estado, Number(f.monto_abonado), f.origen]),
      [['Pago', 250, 'cola']],
    );
    assert.equal(await saldo(id), 750);
    // The panel reads the new balance.
    await p.getByTestId('saldo-panel').filter({ hasText: '$750.00' }).waitFor();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  // A capture queued offline while another member records the same client and date: the
  // replay stops at it and the review dialog settles it each way.
  for (const [eleccion, revisar] of [
    [
      'Dejar lo que ya está (descartar lo mío)',
      async (p, id) => {
        await p.getByText('Se dejó lo que ya estaba.').waitFor();
        return { estado: 'Pago', monto: 150, saldo: 850 };
      },
    ],
    [
      'Cambiar por lo mío',
      async (p) => {
        await p.getByText('Se cambió por lo que capturaste.').waitFor();
        return { estado: 'Pago', monto: 250, saldo: 750 };
      },
    ],
    [
      'Modificar lo mío',
      async (p) => {
        await p.getByRole('button', { name: 'Falta', exact: true }).waitFor();
        await p.getByLabel('Monto').fill('150.50');
        await p.getByRole('button', { name: 'Guardar y volver a subir' }).click();
        await p.getByText('Escribe un importe válido en pesos enteros.').waitFor();
        await p.getByLabel('Monto').fill('300');
        await p.getByRole('button', { name: 'Guardar y volver a subir' }).click();
        // The modified entry goes up as a new request and meets the same record again.
        await p.getByRole('dialog', { name: 'Revisa esta captura sin conexión' }).getByText('Pago · $300.00').waitFor();
        await p.getByRole('button', { name: 'Dejar lo que ya está (descartar lo mío)' }).click();
        await p.getByText('Se dejó lo que ya estaba.').waitFor();
        return { estado: 'Pago', monto: 150, saldo: 850 };
      },
    ],
  ]) {
    test(`un choque de la cola se resuelve con «${eleccion}»`, async () => {
      const id = await clientePorCobrar(`Zoila Choque ${eleccion.slice(0, 12)}`);
      const contexto = await nuevoContexto({ viewport: { width: 1280, height: 800 } });
      const p = await contexto.newPage();
      const errores = [];
      p.on('pageerror', (e) => errores.push(e.message));
      await entrar(p);
      await p.goto(`${servicio.url}/#/cobranza/${id}`);
      await p.getByRole('button', { name: 'Registrar pago' }).waitFor();
      await contexto.setOffline(true);
      await p.getByRole('button', { name: 'Registrar pago' }).click();
      await p.getByLabel('Monto recibido ($)').fill('250');
      await p.getByRole('button', { name: 'Guardar pago sin conexión' }).click();
      await p.getByText('Pago guardado en este equipo · se subirá al volver el internet').waitFor();
      // Meanwhile another member records a payment for the same client and date.
      const plan = await api.llamar('cobranza_preparar', { p_empresa: empresa, p_cliente: id, p_estado: 'Pago' });
      await api.llamar('cobranza_registrar', {
        p_solicitud: crypto.randomUUID(),
        p_empresa: empresa,
        p_cliente: id,
        p_estado: 'Pago',
        p_revision: plan.revision,
        p_monto: 150,
        p_confirmar_menor: false,
        p_forma_pago: 'Efectivo',
      });
      await contexto.setOffline(false);
      const dialogo = p.getByRole('dialog', { name: 'Revisa esta captura sin conexión' });
      await dialogo.waitFor({ timeout: 20_000 });
      await dialogo.getByText('Mientras no tenías internet ya se registró algo para este cliente en ese día de cobro.').waitFor();
      // Not dismissable.
      await p.keyboard.press('Escape');
      assert.equal(await dialogo.isVisible(), true);
      if (eleccion.startsWith('Dejar')) {
        for (const [ancho, alto, nombre] of [
          [1280, 800, 'ancho'],
          [390, 844, 'angosto'],
        ]) {
          await p.setViewportSize({ width: ancho, height: alto });
          for (const tema of ['claro', 'oscuro']) {
            await p.evaluate((oscuro) => document.documentElement.classList.toggle('dark', oscuro), tema === 'oscuro');
            await p.waitForTimeout(150);
            await capturar(p, `cobranza-choque-${nombre}-${tema}`);
          }
        }
        await p.evaluate(() => document.documentElement.classList.remove('dark'));
        await p.setViewportSize({ width: 1280, height: 800 });
      }
      await dialogo.getByRole('button', { name: eleccion, exact: true }).click();
      const espera = await revisar(p, id);
      await dialogo.waitFor({ state: 'detached' });
      await p.locator('[data-ranura="aviso"] [role="status"]').waitFor({ state: 'detached', timeout: 15_000 });
      const filas = await api.leer(`pagos?select=estado,monto_abonado&cliente_id=eq.${id}&abono_inicial=eq.false&anulado_en=is.null`);
      assert.deepEqual(
        filas.map((f) => [f.estado, Number(f.monto_abonado)]),
        [[espera.estado, espera.monto]],
      );
      assert.equal(await saldo(id), espera.saldo);
      assert.deepEqual(errores, []);
      await contexto.close();
    });
  }
  // Last: money received on an earlier day leaves that day's collections outside any cash cut,
  // and the shift's reminder then covers every screen.
  test('un pago anterior desde una fecha sin registro de la cuadrícula', async () => {
    const [negocio] = await api.leer(`empresas?select=zona_horaria&id=eq.${empresa}`);
    const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: negocio.zona_horaria, year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date());
    const alta = await api.llamar('clientes_crear', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_datos: { nombre: 'Zoila Pago Anterior', telefono: '5500000000' },
      p_credito: {
        fecha: nucleo.sumarDias(hoy, -22),
        frecuencia_pago: 'Semanal',
        capital: 1000,
        interes_tipo: 'Sin interes',
        interes_valor: 0,
        interes_frecuencia: 'Semanal',
        mora_tipo: 'Sin mora',
        mora_valor: 0,
        pago_minimo: 100,
        plazo: null,
        entrega: 'Efectivo',
      },
    });
    const id = Number(alta.cliente_id);
    const contexto = await nuevoContexto({ viewport: { width: 1280, height: 800 } });
    const p = await contexto.newPage();
    const errores = [];
    p.on('pageerror', (e) => errores.push(e.message));
    await entrar(p);
    await p.goto(`${servicio.url}/#/cobranza/${id}`);
    const vacia = p.getByRole('button', { name: /^Cobro del .*: sin registro$/ }).first();
    await vacia.waitFor();
    const fecha = (await vacia.getAttribute('aria-label')).match(/\d{4}-\d{2}-\d{2}/)[0];
    await vacia.click();
    await p.getByRole('dialog', { name: 'Registrar pago anterior' }).waitFor();
    await p.getByText(`Zoila Pago Anterior · Cobro del ${fecha}`).waitFor();
    const confirmar = p.getByRole('button', { name: 'Confirmar pago anterior' });
    await p.getByLabel('Monto recibido ($)').fill('0');
    await p.getByText('Escribe un monto mayor que cero.').waitFor();
    await p.getByLabel('Monto recibido ($)').fill('150');
    await p.getByTestId('resumen-anterior').getByText('Saldo actual resultante').waitFor();
    assert.equal(await confirmar.isDisabled(), true);
    await p.getByLabel(`Confirmo que recibí este dinero el ${fecha} y faltaba registrarlo.`).check();
    await capturar(p, 'cobranza-pago-anterior-ancho-claro');
    await confirmar.click();
    await p.getByText(`Pago del ${fecha} registrado · Saldo $850.00`).waitFor();
    const filas = await api.leer(`pagos?select=fecha,fecha_recepcion,monto_abonado&cliente_id=eq.${id}&fecha=eq.${fecha}&anulado_en=is.null`);
    assert.deepEqual(
      filas.map((f) => [f.fecha, f.fecha_recepcion, Number(f.monto_abonado)]),
      [[fecha, fecha, 150]],
    );
    assert.equal(await saldo(id), 850);
    assert.deepEqual(errores, []);
    await contexto.close();
  });
});
