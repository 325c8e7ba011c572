// The collection panel's other doors, clicked in Debian's Chromium against the real service:
// the delivery payment of this period and its record, the credit operations by state, the
// correction of a record someone else captured first, and the client analysis.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar } from './navegador.mjs';
import { iniciarServicio } from './servicio.mjs';
import { abrirPanel, capturarEnTodos, conectarApi, nucleo, sesionDelNavegador } from './cobranza-apoyo.mjs';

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

const aviso = (p, texto) => p.locator('[data-sonner-toast]').filter({ hasText: texto }).first().waitFor();

describe('panel de cobro', { concurrency: false }, () => {
  test('el abono al entregar el crédito se ve en el panel y abre su registro desde la sección y desde la cuadrícula', async () => {
    const id = await api.clientePorCobrar('Zoila Abono Entrega', { dias: 0, abono: { monto: 200, forma_pago: 'Efectivo' } });
    const [abono] = await api.leer(`pagos?select=id,fecha,fecha_recepcion&cliente_id=eq.${id}&abono_inicial=eq.true`);
    const recibido = (abono.fecha_recepcion ?? abono.fecha).slice(0, 10);
    const { contexto, p, errores } = await abrirPanel(navegador, servicio, sesion, id);
    const seccion = p.getByRole('region', { name: 'Abono al entregar el crédito' });
    await seccion.waitFor();
    await seccion.getByText(`$200.00 · ${nucleo.fechaCorta(recibido)}`).waitFor();
    await seccion.getByText('Incluido en el total de esta semana. No cubre automáticamente el próximo cobro.').waitFor();
    assert.equal(await p.getByTestId('saldo-panel').innerText(), '$800.00');
    await capturarEnTodos(p, 'cobranza-panel-abono');

    const detalle = p.getByRole('dialog', { name: 'Detalle del movimiento' });
    // The dialog opens on the period of that record, with the record among its entries.
    const abrePeriodo = async () => {
      const periodo = detalle.getByRole('region', { name: 'Total del periodo' });
      await periodo.getByText(`Registro #${abono.id}`).waitFor();
      await periodo.getByRole('button', { name: /Abono al entregar el crédito/ }).click();
      await detalle.getByRole('region', { name: 'Resumen del movimiento' }).waitFor();
      await p.keyboard.press('Escape');
      await detalle.waitFor({ state: 'detached' });
    };
    await seccion.getByRole('button', { name: 'Ver abono' }).click();
    await abrePeriodo();

    // Its collection date holds only the delivery payment: the cell opens that record too.
    const celda = p.getByRole('button', { name: /^Cobro del \d{4}-\d{2}-\d{2}: sin registro$/ }).filter({ hasText: 'Incluye entrega' });
    await celda.getByText('$200.00').waitFor();
    await celda.click();
    await abrePeriodo();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('cada operación del crédito se abre desde el panel según el estado, y las hechas cuadran con el servicio', async () => {
    const id = await api.clientePorCobrar('Zoila Operaciones Panel');
    const { contexto, p, errores } = await abrirPanel(navegador, servicio, sesion, id);
    const operaciones = p.getByRole('group', { name: 'Operaciones del crédito' });
    const botones = () => operaciones.getByRole('button').allInnerTexts();
    await operaciones.getByRole('button', { name: 'Agregar crédito' }).waitFor();
    assert.deepEqual(await botones(), ['Agregar crédito', 'Liquidar', 'Ajuste', 'Mandar a buró']);

    // Each opens the client module's own dialog on this client; Escape leaves it untouched.
    for (const [boton, titulo, texto] of [
      ['Agregar crédito', 'Nueva disposición', 'Se sumará al saldo de Zoila Operaciones Panel ($1,000.00) sin borrar su deuda anterior.'],
      ['Liquidar', 'Liquidar crédito', null],
      ['Mandar a buró', 'Mandar a buró', 'Zoila Operaciones Panel pasará a buró con su saldo actual de $1,000.00 como deuda.'],
    ]) {
      await operaciones.getByRole('button', { name: boton, exact: true }).click();
      const d = p.getByRole('dialog', { name: titulo });
      await d.waitFor();
      if (texto) await d.getByText(texto).waitFor();
      await p.keyboard.press('Escape');
      await d.waitFor({ state: 'detached' });
    }
    assert.equal(await api.saldo(id), 1000);

    await operaciones.getByRole('button', { name: 'Ajuste', exact: true }).click();
    let d = p.getByRole('dialog', { name: 'Ajuste de saldo' });
    await d.getByLabel('Importe ($)').fill('150');
    await d.getByLabel('Motivo').fill('Descuento acordado');
    await d.getByRole('button', { name: 'Guardar ajuste' }).click();
    await aviso(p, 'Saldo ajustado a $850.00. No afecta caja.');
    await p.getByTestId('saldo-panel').filter({ hasText: '$850.00' }).waitFor();
    assert.equal(await api.saldo(id), 850);

    await operaciones.getByRole('button', { name: 'Mandar a buró', exact: true }).click();
    d = p.getByRole('dialog', { name: 'Mandar a buró' });
    await d.getByRole('button', { name: 'Mandar a buró' }).click();
    await aviso(p, 'Zoila Operaciones Panel se fue a buró con una deuda de $850.00.');
    // In the bureau: payments only, and its own buttons.
    await p.getByText('Deuda en buró').waitFor();
    await p.getByText('Cuenta en buró: puedes registrarle abonos sin pasarla a Activo (si liquida todo saldrá de la lista de buró).').waitFor();
    await operaciones.getByRole('button', { name: 'Reactivar' }).waitFor();
    assert.deepEqual(await botones(), ['Reactivar', 'Liquidar', 'Ajuste']);
    assert.equal(await p.getByRole('button', { name: 'Registrar falta' }).isDisabled(), true);
    assert.equal((await api.cliente(id)).estado_credito, 'Buro');
    await operaciones.getByRole('button', { name: 'Reactivar' }).click();
    d = p.getByRole('dialog', { name: 'Reactivar crédito' });
    await d.getByLabel('Capital prestado ($)').waitFor();
    await p.keyboard.press('Escape');
    await d.waitFor({ state: 'detached' });

    await operaciones.getByRole('button', { name: 'Liquidar', exact: true }).click();
    d = p.getByRole('dialog', { name: 'Liquidar crédito' });
    await d.getByRole('button', { name: 'Liquidar', exact: true }).click();
    await d.waitFor({ state: 'detached' });
    await operaciones.getByRole('button', { name: 'Nuevo crédito' }).waitFor();
    assert.deepEqual(await botones(), ['Nuevo crédito', 'Ajuste']);
    await p.getByText('Crédito liquidado o sin saldo pendiente.').waitFor();
    const liquidado = await api.cliente(id);
    assert.deepEqual([liquidado.estado_credito, Number(liquidado.saldo_actual)], ['Liquidado', 0]);
    await operaciones.getByRole('button', { name: 'Nuevo crédito' }).click();
    d = p.getByRole('dialog', { name: 'Nuevo crédito' });
    await d.getByLabel('Capital prestado ($)').waitFor();
    await capturar(p, 'cobranza-panel-nuevo-credito-ancho-claro');
    await p.keyboard.press('Escape');
    await d.waitFor({ state: 'detached' });
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  // Another member records this client's payment or miss while the panel shows it; the cashier's
  // own attempt is refused and goes straight to that record, which is then corrected.
  for (const [tipo, corregir, esperado] of [
    [
      'Pago',
      async (d) => {
        await d.getByText('$150.00').first().waitFor();
        await d.getByRole('button', { name: 'Cambiar monto' }).click();
        const formulario = d.getByRole('region', { name: 'Cambiar monto del pago' });
        await formulario.getByLabel('Monto del pago').fill('250');
        return formulario;
      },
      { cobros: [['Pago', 250, 'cobranza']], saldo: 750 },
    ],
    [
      'Falta',
      async (d) => {
        await d.getByRole('button', { name: 'Cambiar a Pago' }).click();
        const formulario = d.getByRole('region', { name: 'Cambiar Falta a Pago' });
        await formulario.getByLabel('Monto del pago').fill('250');
        return formulario;
      },
      { cobros: [['Pago', 250, 'cobranza']], saldo: 750 },
    ],
  ]) {
    test(`un${tipo === 'Falta' ? 'a falta' : ' pago'} que otro miembro ya registró se corrige desde «Corregir ese registro»`, async () => {
      const id = await api.clientePorCobrar(`Zoila Corrige ${tipo}`);
      const { contexto, p, errores } = await abrirPanel(navegador, servicio, sesion, id);
      const registrar = p.getByRole('button', { name: `Registrar ${tipo.toLowerCase()}` });
      await registrar.waitFor();
      await api.cobrarComoOtro(id, 150, tipo);
      await registrar.click();
      const cobro = p.getByRole('dialog', { name: `Registrar ${tipo.toLowerCase()}` });
      await cobro.getByRole('alert').filter({ hasText: /^Cobro ya registrado para el cobro del / }).waitFor();
      await cobro.getByRole('button', { name: 'Corregir ese registro' }).click();

      const d = p.getByRole('dialog', { name: 'Detalle del movimiento' });
      await d.getByRole('region', { name: 'Resumen del movimiento' }).waitFor();
      const formulario = await corregir(d);
      await formulario.getByLabel('Motivo obligatorio *').fill('Recibió 250');
      const tick = formulario.getByRole('checkbox');
      if (await tick.count()) await tick.check();
      await formulario.getByRole('button', { name: 'Guardar corrección' }).click();
      await d.waitFor({ state: 'detached' });
      await p.getByTestId('saldo-panel').filter({ hasText: nucleo.formatoMoneda(esperado.saldo) }).waitFor();
      assert.deepEqual(await api.cobros(id), esperado.cobros);
      assert.equal(await api.saldo(id), esperado.saldo);
      assert.deepEqual(errores, []);
      await contexto.close();
    });
  }

  test('«Analizar cliente» abre el análisis de ese cliente', async () => {
    const id = await api.clientePorCobrar('Zoila Analiza Panel');
    await api.cobrarComoOtro(id, 200);
    const { contexto, p, errores } = await abrirPanel(navegador, servicio, sesion, id);
    await p.getByRole('button', { name: 'Analizar cliente' }).click();
    const d = p.getByRole('dialog', { name: `Análisis del cliente Zoila Analiza Panel · Folio ${id}` });
    await d.getByRole('tab', { name: 'Resumen' }).waitFor();
    await d.getByRole('tab', { name: 'Preguntas' }).waitFor();
    await capturar(p, 'cobranza-panel-analisis-ancho-claro');
    await p.keyboard.press('Escape');
    await d.waitFor({ state: 'detached' });
    await p.getByRole('heading', { name: 'Zoila Analiza Panel' }).waitFor();
    assert.deepEqual(errores, []);
    await contexto.close();
  });
});
