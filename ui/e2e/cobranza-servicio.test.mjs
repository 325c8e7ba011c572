// Collection when the service itself goes away, in Debian's Chromium: captures made while it
// is stopped wait on this PC and go up once after it starts again; a registration whose
// service dies after committing and before its answer reaches the page is settled through the
// same request, never doubled; and a queued capture of a client that changed meanwhile goes
// up as it is when the cashier says so. Rows and balances are read back from the service.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar } from './navegador.mjs';
import { iniciarServicio } from './servicio.mjs';
import { abrirPanel, conectarApi, sesionDelNavegador } from './cobranza-apoyo.mjs';

let servicio;
let navegador;
let api;
let sesion;

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  api = await conectarApi(servicio);
  sesion = await sesionDelNavegador(navegador, servicio);
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

const INCIERTO = 'La respuesta no llegó. Reintenta el mismo cobro para comprobarlo sin duplicarlo, o guárdalo en este equipo para subirlo después.';

describe('cobranza con el servicio caído', { concurrency: false }, () => {
  test('lo capturado con el servicio detenido espera en el equipo y sube una sola vez cuando vuelve', async () => {
    const ana = await api.clientePorCobrar('Zoila Apagón Ana');
    const beto = await api.clientePorCobrar('Zoila Apagón Beto');
    const { contexto, p, errores } = await abrirPanel(navegador, servicio, sesion, beto);
    await p.getByRole('heading', { name: 'Zoila Apagón Beto' }).waitFor();
    await p.goto(`${servicio.url}/#/cobranza/${ana}`);
    await p.getByRole('heading', { name: 'Zoila Apagón Ana' }).waitFor();

    await servicio.parar();
    const aviso = p.locator('[data-ranura="aviso"] [role="status"]');
    const capturarSinServicio = async (nombre, monto) => {
      await p.getByRole('heading', { name: nombre }).waitFor();
      await p.getByRole('button', { name: 'Registrar pago' }).click();
      // The preparation cannot reach the service: the dialog works on this PC.
      await p.getByText('Sin conexión: se guarda en este equipo').waitFor();
      await p.getByLabel('Monto recibido ($)').fill(String(monto));
      await p.getByRole('button', { name: 'Guardar pago sin conexión' }).click();
      await p.getByRole('dialog').waitFor({ state: 'detached' });
    };
    await capturarSinServicio('Zoila Apagón Ana', 300);
    await aviso.filter({ hasText: '1 por subir.' }).waitFor();
    // The panel keeps the service's balance and says what this PC still holds.
    await p.getByTestId('por-subir').filter({ hasText: /^En este equipo, por subir: pago de \$300\.00 del cobro del \d+ \w+ \d{4}\.$/ }).waitFor();
    assert.equal(await p.getByTestId('saldo-panel').innerText(), '$1,000.00');
    // The other client, from the list, with the panel it had already read.
    await p.getByRole('option', { name: /Zoila Apagón Beto/ }).click();
    await capturarSinServicio('Zoila Apagón Beto', 200);
    await aviso.filter({ hasText: '2 por subir.' }).waitFor();
    await capturar(p, 'cobranza-servicio-detenido-ancho-claro');
    // Uploading now fails without losing anything.
    await aviso.getByRole('button', { name: 'Subir ahora' }).click();
    await p.waitForFunction(() => !document.querySelector('[data-ranura="aviso"] button[aria-busy]'));
    await aviso.filter({ hasText: '2 por subir.' }).waitFor();

    await servicio.reanudar();
    assert.deepEqual(await api.cobros(ana), []);
    await aviso.getByRole('button', { name: 'Subir ahora' }).click();
    await p.getByText('Se subieron 2 capturas sin conexión.').waitFor();
    await aviso.waitFor({ state: 'detached', timeout: 15_000 });
    assert.deepEqual(await api.cobros(ana), [['Pago', 300, 'cola']]);
    assert.deepEqual(await api.cobros(beto), [['Pago', 200, 'cola']]);
    assert.equal(await api.saldo(ana), 700);
    assert.equal(await api.saldo(beto), 800);
    await p.getByTestId('saldo-panel').filter({ hasText: '$800.00' }).waitFor();
    assert.equal(await p.getByTestId('por-subir').count(), 0);
    // A second upload finds nothing left to send.
    assert.equal(await p.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('tandara.cola.v1.')).map((k) => localStorage.getItem(k)).join()), '[]');
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  // The service commits the payment and is killed before its answer reaches the page; the
  // cashier either retries the same payment or keeps it on this PC, with the service down and
  // after it is back.
  for (const [final, nombre] of [
    ['reintentar', 'Zoila Caída Reintenta'],
    ['guardar', 'Zoila Caída Guarda'],
  ]) {
    test(`un cobro cuya respuesta muere con el servicio se resuelve con la misma solicitud (${final})`, async () => {
      const id = await api.clientePorCobrar(nombre);
      const { contexto, p } = await abrirPanel(navegador, servicio, sesion, id);
      const enviados = [];
      let caer = true;
      await p.route('**/rest/v1/rpc/{cobranza_registrar,cola_aplicar}', async (ruta) => {
        enviados.push([ruta.request().url().split('/').pop(), ruta.request().postDataJSON()]);
        if (!caer) return ruta.continue();
        caer = false;
        // Committed: the answer exists; the process dies before the page gets it.
        const respuesta = await ruta.fetch();
        assert.equal(respuesta.status(), 200);
        await servicio.parar('SIGKILL');
        return ruta.abort('connectionreset');
      });
      await p.getByRole('button', { name: 'Registrar pago' }).click();
      await p.getByLabel('Monto recibido ($)').fill('400');
      await p.getByRole('button', { name: 'Confirmar pago' }).click();
      await p.getByText(INCIERTO).waitFor();
      assert.equal(await p.getByLabel('Monto recibido ($)').isDisabled(), true);
      const reintentar = p.getByRole('button', { name: 'Reintentar el mismo cobro' });
      // With the service still down the retry stays uncertain.
      await reintentar.click();
      await p.getByText(INCIERTO).waitFor();
      await reintentar.waitFor();
      assert.equal(enviados.length, 2);

      if (final === 'reintentar') {
        await servicio.reanudar();
        await reintentar.click();
        await p.getByText('Pago registrado · Saldo $600.00').waitFor();
      } else {
        await p.getByRole('button', { name: 'Guardar en este equipo' }).click();
        await p.getByText('Pago guardado en este equipo · se subirá al volver el internet').waitFor();
        const aviso = p.locator('[data-ranura="aviso"] [role="status"]');
        await aviso.filter({ hasText: '1 por subir.' }).waitFor();
        await servicio.reanudar();
        await aviso.getByRole('button', { name: 'Subir ahora' }).click();
        await aviso.waitFor({ state: 'detached', timeout: 15_000 });
      }
      // Every attempt carried the first one's request identifier.
      const solicitudes = enviados.map(([, cuerpo]) => cuerpo.p_solicitud);
      assert.equal(new Set(solicitudes).size, 1, JSON.stringify(enviados));
      assert.deepEqual(enviados[1], enviados[0]);
      assert.deepEqual(await api.cobros(id), [['Pago', 400, 'cobranza']]);
      assert.equal(await api.saldo(id), 600);
      await p.getByTestId('saldo-panel').filter({ hasText: '$600.00' }).waitFor();
      await contexto.close();
    });
  }

  test('una captura de un cliente que cambió mientras tanto sube así con «Subir lo mío así»', async () => {
    const id = await api.clientePorCobrar('Zoila Sube Así');
    const { contexto, p, errores } = await abrirPanel(navegador, servicio, sesion, id);
    await p.getByRole('button', { name: 'Registrar pago' }).waitFor();
    await contexto.setOffline(true);
    await p.getByRole('button', { name: 'Registrar pago' }).click();
    await p.getByLabel('Monto recibido ($)').fill('250');
    await p.getByRole('button', { name: 'Guardar pago sin conexión' }).click();
    await p.getByText('Pago guardado en este equipo · se subirá al volver el internet').waitFor();
    // Meanwhile the balance changes in the cloud without a record on that date.
    await api.llamar('clientes_ajustar_saldo', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: api.empresa,
      p_cliente: id,
      p_importe: -100,
      p_motivo: 'Descuento acordado',
      p_categoria: 'Bonificación',
    });
    await contexto.setOffline(false);
    const dialogo = p.getByRole('dialog', { name: 'Revisa esta captura sin conexión' });
    await dialogo.waitFor({ timeout: 20_000 });
    await dialogo.getByText('El cliente cambió en la nube desde que capturaste (otro cobro, un ajuste, liquidación o buró).').waitFor();
    await capturar(p, 'cobranza-choque-cambio-ancho-claro');
    await dialogo.getByRole('button', { name: 'Subir lo mío así' }).click();
    await p.getByText('Se subió tu captura.').waitFor();
    await dialogo.waitFor({ state: 'detached' });
    await p.locator('[data-ranura="aviso"] [role="status"]').waitFor({ state: 'detached', timeout: 15_000 });
    assert.deepEqual(await api.cobros(id), [['Pago', 250, 'cola']]);
    assert.equal(await api.saldo(id), 650);
    assert.deepEqual(errores, []);
    await contexto.close();
  });
});
