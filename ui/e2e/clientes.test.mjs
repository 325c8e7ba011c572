// The clients module end to end against the real service: the demo business's list, search by
// name and by folio, the state filters with the special lists' summaries, and a client's file
// with its tabs; wide and narrow windows, light and dark themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar, paginaConSesion } from './navegador.mjs';
import { entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

let servicio;
let navegador;
let filas;
let token;

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  // What the service holds, to compare the screen against.
  token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const r = await fetch(`${servicio.url}/rest/v1/clientes?select=id,nombre,estado_credito,saldo_actual&order=nombre.asc`, {
    headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
  });
  filas = await r.json();
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

async function entrar({ vista, tema = 'light' }) {
  const { p, errores, contexto } = await paginaConSesion(navegador, servicio.url, { vista, tema });
  await p.evaluate(() => (location.hash = '#/clientes'));
  return { p, errores, contexto };
}

async function mirar(p, nombre) {
  await p.waitForTimeout(300);
  await capturar(p, nombre);
}

const cuenta = (p) => p.getByText(/^\d+ de \d+ cliente\(s\)$/).innerText();
const buscar = (p) => p.getByRole('searchbox', { name: 'Buscar cliente' });

describe('clientes', { concurrency: false }, () => {
  test('lista, búsqueda por nombre y folio, filtros y expediente en ventana ancha', async () => {
    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    const total = filas.length;
    await p.getByText(`${total} de ${total} cliente(s)`).waitFor();
    await p.getByText('Elige un cliente de la lista para ver su expediente.').waitFor();
    await mirar(p, 'clientes-ancho-claro');

    // By a piece of the name, without accents or case.
    const elegido = filas.find((f) => f.estado_credito === 'Activo');
    const pedazo = elegido.nombre.split(' ')[0].normalize('NFD').replace(/\p{M}/gu, '').toUpperCase();
    await buscar(p).fill(pedazo);
    const esperados = filas.filter((f) => f.nombre.normalize('NFD').replace(/\p{M}/gu, '').toUpperCase().includes(pedazo)).length;
    await p.getByText(`${esperados} de ${total} cliente(s)`).waitFor();

    // By folio: "#id" finds that one client.
    await buscar(p).fill(`#${elegido.id}`);
    await p.getByText(`1 de ${total} cliente(s)`).waitFor();
    const lista = p.getByRole('list', { name: 'Clientes' });
    await lista.getByRole('link').first().click();
    await p.waitForFunction((id) => location.hash === `#/clientes/${id}`, elegido.id);
    const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
    await expediente.getByRole('heading', { name: elegido.nombre }).waitFor();
    await expediente.getByText(`Folio ${elegido.id} · Cobro`).waitFor();
    await expediente.getByText('Capital entregado').waitFor();
    await expediente.getByText('Comportamiento de los últimos cobros ($)').waitFor();
    assert.equal(await lista.getByRole('link', { current: 'page' }).count(), 1);
    // The balance shown is the service's.
    const saldo = await p.evaluate(
      (v) => new Intl.NumberFormat('es-MX', { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(v),
      Number(elegido.saldo_actual),
    );
    await lista.getByText(`$${saldo}`).first().waitFor();
    await mirar(p, 'clientes-expediente-ancho-claro');

    await expediente.getByRole('tab', { name: 'Créditos' }).click();
    await expediente.getByRole('list', { name: 'Créditos' }).getByText('Pendiente').first().waitFor();
    await expediente.getByRole('tab', { name: 'Bitácora' }).click();
    await expediente.getByText('Crédito inicial').first().waitFor();
    await mirar(p, 'clientes-bitacora-ancho-claro');

    // The state filters; the bureau and settled ones bring their summary line.
    await buscar(p).fill('');
    const estados = { Activos: 'Activo', 'Buró': 'Buro', Liquidados: 'Liquidado' };
    for (const [boton, estado] of Object.entries(estados)) {
      await p.getByRole('group', { name: 'Filtrar por estado' }).getByRole('button', { name: boton, exact: true }).click();
      const n = filas.filter((f) => f.estado_credito === estado).length;
      await p.getByText(`${n} de ${total} cliente(s)`).waitFor();
    }
    await p.getByText(/^\d+ liquidados · cumplimiento histórico \d+%$/).waitFor();
    await p.getByRole('button', { name: 'Buró', exact: true }).click();
    await p.getByText(/^\d+ en buró · se fueron con \$[\d,.]+ · abonaron \$[\d,.]+ · deben hoy \$[\d,.]+$/).waitFor();
    await p.getByText(/^Desde .* · se fue con \$/).first().waitFor();
    await mirar(p, 'clientes-buro-ancho-claro');

    await buscar(p).fill('zzzz nadie');
    await p.getByText('Ningún cliente coincide con la búsqueda.').waitFor();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('oscuro y angosto: una sola mitad a la vez, y "Clientes" regresa a la lista', async () => {
    const oscuro = await entrar({ vista: ANCHA, tema: 'dark' });
    await oscuro.p.getByRole('list', { name: 'Clientes' }).getByRole('link').nth(2).click();
    await oscuro.p.getByText('Capital entregado').waitFor();
    await mirar(oscuro.p, 'clientes-expediente-ancho-oscuro');
    await oscuro.contexto.close();

    for (const tema of ['light', 'dark']) {
      const { p, errores, contexto } = await entrar({ vista: ANGOSTA, tema });
      const lista = p.getByRole('list', { name: 'Clientes' });
      await lista.getByRole('link').first().waitFor();
      assert.equal(await cuenta(p), `${filas.length} de ${filas.length} cliente(s)`);
      await mirar(p, `clientes-angosto-${tema === 'dark' ? 'oscuro' : 'claro'}`);
      await lista.getByRole('link').first().click();
      const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
      await expediente.getByText('Capital entregado').waitFor();
      assert.equal(await p.getByRole('region', { name: 'Lista de clientes' }).isVisible(), false);
      await mirar(p, `clientes-expediente-angosto-${tema === 'dark' ? 'oscuro' : 'claro'}`);
      await expediente.getByRole('button', { name: 'Clientes' }).click();
      await p.waitForFunction(() => location.hash === '#/clientes');
      await lista.getByRole('link').first().waitFor();
      assert.deepEqual(errores, []);
      await contexto.close();
    }
  });

  test('alta con y sin abono inicial, búsqueda del nuevo, edición y edición vieja rechazada', async () => {
    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    await p.getByRole('list', { name: 'Clientes' }).getByRole('link').first().waitFor();
    await p.getByRole('button', { name: 'Nuevo', exact: true }).click();
    const dialogo = p.getByRole('dialog', { name: 'Nuevo cliente' });
    await dialogo.getByRole('button', { name: 'Guardar cliente' }).click();
    await dialogo.getByText('El nombre no puede estar vacío.').waitFor();
    const datos = dialogo.getByRole('group', { name: 'Datos del cliente' });
    await datos.getByLabel('Nombre completo').fill('Zoila Prueba Alta');
    await datos.getByLabel('Teléfono').fill('5511112222');
    await dialogo.getByLabel('Capital prestado ($)').fill('1,500');
    await dialogo.getByRole('group', { name: 'Interés' }).getByLabel('Tipo').selectOption('Monto fijo');
    await dialogo.getByLabel('Monto ($)').fill('300');
    const vista = dialogo.getByLabel('Vista previa del crédito');
    await vista.getByText('$1,800.00').waitFor();
    await dialogo.getByRole('button', { name: 'Guardar cliente' }).click();
    await dialogo.getByText('Elige cómo lo entregaste: efectivo, transferencia o mercancía.').waitFor();
    // What was typed stays after a refusal.
    assert.equal(await datos.getByLabel('Nombre completo').inputValue(), 'Zoila Prueba Alta');
    await dialogo.getByRole('radio', { name: 'Efectivo' }).click();
    await capturar(p, 'clientes-nuevo-ancho-claro');
    await dialogo.getByRole('button', { name: 'Guardar cliente' }).click();
    await p.getByText(/^Cliente registrado\. Total a cobrar \$1,800\.00 · primer cobro .+\.$/).waitFor();
    await p.waitForFunction(() => /^#\/clientes\/\d+$/.test(location.hash));
    const id = Number((await p.evaluate(() => location.hash)).split('/').pop());
    const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
    await expediente.getByRole('heading', { name: 'Zoila Prueba Alta' }).waitFor();
    await expediente.getByText('NUEVO (sin historial)').waitFor();
    await expediente.getByText('Todavía no hay cobros registrados en este crédito.').waitFor();
    await buscar(p).fill('zoila prueba');
    await p.getByText(/^1 de \d+ cliente\(s\)$/).waitFor();
    await buscar(p).fill(`folio ${id}`);
    await p.getByRole('list', { name: 'Clientes' }).getByText('Zoila Prueba Alta').waitFor();

    // With an initial payment: the balance after it comes from the service.
    await p.getByRole('button', { name: 'Nuevo', exact: true }).click();
    await dialogo.getByRole('group', { name: 'Datos del cliente' }).getByLabel('Nombre completo').fill('Zacarías Con Abono');
    await dialogo.getByLabel('Capital prestado ($)').fill('1000');
    await dialogo.getByRole('radio', { name: 'Transferencia' }).click();
    await dialogo.getByRole('checkbox', { name: /Dejó un abono al recibir el crédito/ }).check();
    await dialogo.getByLabel('Abono inicial ($)').fill('1200');
    await dialogo.getByRole('button', { name: 'Guardar cliente' }).click();
    await dialogo.getByText('El abono debe ser mayor que cero y no superar el total del crédito.').waitFor();
    await dialogo.getByLabel('Abono inicial ($)').fill('200');
    await dialogo.getByText('$800.00').waitFor();
    await dialogo.getByRole('button', { name: 'Guardar cliente' }).click();
    await p.getByText(/^Cliente registrado\. Abono inicial \$200\.00 · saldo \$800\.00 · próximo cobro .+\.$/).waitFor();
    await expediente.getByRole('heading', { name: 'Zacarías Con Abono' }).waitFor();
    await expediente.getByText('Abono al entregar el crédito').waitFor();

    // Editing Zoila's data.
    await p.evaluate((i) => (location.hash = `#/clientes/${i}`), id);
    await expediente.getByRole('heading', { name: 'Zoila Prueba Alta' }).waitFor();
    await expediente.getByRole('button', { name: 'Editar' }).click();
    const edicion = p.getByRole('region', { name: 'Editar datos del cliente' });
    await edicion.getByRole('group', { name: 'Datos del cliente' }).getByLabel('Teléfono').fill('5599998888');
    await edicion.getByRole('button', { name: 'Guardar datos' }).click();
    await p.getByText('Datos guardados.').waitFor();
    await expediente.getByRole('tab', { name: 'Resumen' }).waitFor();
    const leer = async () =>
      (await (await fetch(`${servicio.url}/rest/v1/clientes?select=telefono,direccion,version&id=eq.${id}`, {
        headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
      })).json())[0];
    assert.equal((await leer()).telefono, '5599998888');

    // Another member changes the client meanwhile: the stale edit is refused, nothing typed is lost.
    await expediente.getByRole('button', { name: 'Editar' }).click();
    await edicion.getByRole('group', { name: 'Datos del cliente' }).getByLabel('Dirección').fill('Calle Nueva 12');
    const actual = await leer();
    const empresa = (await (await fetch(`${servicio.url}/rest/v1/clientes?select=empresa_id&id=eq.${id}`, {
      headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
    })).json())[0].empresa_id;
    await procedimiento(servicio, token, 'clientes_actualizar_datos', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_cliente: id,
      p_version: actual.version,
      p_datos: { nombre: 'Zoila Prueba Alta', telefono: '5500000000', tiene_aval: false },
    });
    await edicion.getByRole('button', { name: 'Guardar datos' }).click();
    await edicion.getByText('Otro usuario cambió los datos de este cliente. Cierra y vuelve a abrir su expediente para ver los cambios.').waitFor();
    assert.equal(await edicion.getByRole('group', { name: 'Datos del cliente' }).getByLabel('Dirección').inputValue(), 'Calle Nueva 12');
    assert.equal((await leer()).direccion, null);
    await capturar(p, 'clientes-edicion-vieja-ancho-claro');
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('operaciones: ajuste, condiciones, pausa, nueva disposición, refinanciamiento, liquidación con descuento, buró, reactivación y eliminación', async () => {
    const encabezados = { apikey: servicio.clave, authorization: `Bearer ${token}` };
    const empresa = (await (await fetch(`${servicio.url}/rest/v1/clientes?select=empresa_id&limit=1`, { headers: encabezados })).json())[0].empresa_id;
    const hoy = new Date().toISOString().slice(0, 10);
    const crear = async (nombre) =>
      (
        await procedimiento(servicio, token, 'clientes_crear', {
          p_solicitud: crypto.randomUUID(),
          p_empresa: empresa,
          p_datos: { nombre, tiene_aval: false },
          p_credito: {
            fecha: hoy, frecuencia_pago: 'Semanal', capital: 2000, interes_tipo: 'Sin interes', interes_valor: 0,
            interes_frecuencia: 'Semanal', mora_tipo: 'Sin mora', mora_valor: 0, pago_minimo: 0, plazo: null, entrega: 'Efectivo',
          },
        })
      ).cliente_id;
    const saldo = async (id) =>
      Number((await (await fetch(`${servicio.url}/rest/v1/clientes?select=saldo_actual,estado_credito&id=eq.${id}`, { headers: encabezados })).json())[0].saldo_actual);
    const estado = async (id) =>
      (await (await fetch(`${servicio.url}/rest/v1/clientes?select=estado_credito&id=eq.${id}`, { headers: encabezados })).json())[0]?.estado_credito;
    const id = await crear('Olga Operaciones');
    const otro = await crear('Pablo Por Borrar');

    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    await p.evaluate((i) => (location.hash = `#/clientes/${i}`), id);
    const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
    await expediente.getByRole('heading', { name: 'Olga Operaciones' }).waitFor();
    const acciones = async () => {
      await expediente.getByRole('tab', { name: 'Acciones' }).click();
      return expediente.getByRole('list', { name: 'Acciones' });
    };
    const abrir = async (boton) => (await acciones()).getByRole('button', { name: boton, exact: true }).click();
    const aviso = (texto) => p.locator('[data-sonner-toast]').filter({ hasText: texto }).first().waitFor();

    assert.deepEqual(await (await acciones()).locator('li > p:first-child').allInnerTexts(), [
      'Nueva disposición', 'Ajuste de saldo', 'Condiciones de pago', 'Refinanciar deuda', 'Pausar cobros',
      'Liquidar crédito', 'Liquidar con descuento', 'Mandar a buró', 'Eliminar cliente',
    ]);
    await mirar(p, 'clientes-acciones-ancho-claro');

    // Adjustment: refusals in order, then the live line and the service's balance.
    await abrir('Crear ajuste');
    let d = p.getByRole('dialog', { name: 'Ajuste de saldo' });
    await d.getByRole('button', { name: 'Guardar ajuste' }).click();
    await d.getByText('Escribe un importe mayor a 0.').waitFor();
    await d.getByLabel('Importe ($)').fill('150');
    await d.getByText('Saldo actual $2,000.00 → $1,850.00').waitFor();
    await d.getByRole('button', { name: 'Guardar ajuste' }).click();
    await d.getByText('El motivo es obligatorio.').waitFor();
    await d.getByLabel('Motivo').fill('Corrección de captura');
    await d.getByRole('button', { name: 'Guardar ajuste' }).click();
    await aviso('Saldo ajustado a $1,850.00. No afecta caja.');
    assert.equal(await saldo(id), 1850);

    await abrir('Modificar condiciones');
    d = p.getByRole('dialog', { name: 'Condiciones de pago' });
    await d.getByRole('button', { name: 'Guardar condiciones' }).click();
    await d.getByText('El plazo debe ser de al menos 1 periodo.').waitFor();
    await d.getByLabel('Plazo objetivo (periodos)').fill('8x');
    assert.equal(await d.getByLabel('Plazo objetivo (periodos)').inputValue(), '8');
    await d.getByRole('button', { name: 'Guardar condiciones' }).click();
    await aviso('Condiciones de cobro actualizadas.');

    await abrir('Programar pausa');
    d = p.getByRole('dialog', { name: 'Pausar cobros' });
    await d.getByLabel('Motivo').fill('Viaje');
    await d.getByRole('button', { name: 'Programar pausa' }).click();
    await aviso('Cobros pausados hasta');
    await expediente.getByText(/^Cobros pausados hasta .* · Viaje$/).waitFor();

    // A second credit in two steps.
    await abrir('Agregar crédito');
    d = p.getByRole('dialog', { name: 'Nueva disposición' });
    await d.getByText('Se sumará al saldo de Olga Operaciones ($1,850.00) sin borrar su deuda anterior.').waitFor();
    await d.getByLabel('Capital prestado ($)').fill('500');
    await d.getByRole('radio', { name: 'Mercancía' }).click();
    await d.getByRole('button', { name: 'Registrar nueva disposición' }).click();
    d = p.getByRole('dialog', { name: '¿Dejó un abono al recibir el crédito?' });
    await d.getByRole('button', { name: 'Guardar crédito' }).click();
    await d.getByText('Indica si dejó un abono o no.').waitFor();
    await d.getByRole('radio', { name: 'No dejó abono' }).check();
    await d.getByRole('button', { name: 'Guardar crédito' }).click();
    await aviso('Crédito registrado por $500.00. Saldo: $2,350.00.');
    assert.equal(await saldo(id), 2350);

    await abrir('Refinanciar');
    d = p.getByRole('dialog', { name: 'Refinanciar deuda' });
    await d.getByRole('group', { name: 'Interés del refinanciamiento' }).getByLabel('Tipo').selectOption('Porcentaje unico');
    await d.getByLabel('Porcentaje (%)').fill('10');
    await d.getByText('+$235.00').waitFor();
    await d.getByRole('button', { name: 'Refinanciar' }).click();
    await aviso(/^Deuda refinanciada a \$2,585\.00\. Próximo cobro: .+\.$/);
    assert.equal(await saldo(id), 2585);

    await abrir('Liquidar con descuento');
    d = p.getByRole('dialog', { name: 'Liquidar con descuento' });
    await d.getByLabel('¿Cuánto paga realmente? ($)').fill('3000');
    await d.getByRole('button', { name: 'Liquidar con descuento' }).click();
    await d.getByText('El pago debe estar entre $0 y $2,585.00.').waitFor();
    await d.getByLabel('¿Cuánto paga realmente? ($)').fill('2000');
    await d.getByText('Pago a caja $2,000.00 · Descuento $585.00 · Saldo final $0.00').waitFor();
    await d.getByRole('button', { name: 'Liquidar con descuento' }).click();
    await aviso('Crédito liquidado. Descuento aplicado: $585.00.');
    await expediente.getByText(/^Liquidado el .+\.$/).waitFor();
    assert.equal(await estado(id), 'Liquidado');
    assert.deepEqual(await (await acciones()).locator('li > p:first-child').allInnerTexts(), ['Nuevo crédito', 'Ajuste de saldo', 'Eliminar cliente']);

    // Deleting a client with history is refused with the service's words; one without goes.
    await abrir('Eliminar');
    d = p.getByRole('dialog', { name: 'Eliminar cliente' });
    await d.getByRole('button', { name: 'Eliminar' }).click();
    await d.getByText(/^No se puede eliminar: el cliente ya tiene pagos/).waitFor();
    await d.getByRole('button', { name: 'Cancelar' }).click();

    await p.evaluate((i) => (location.hash = `#/clientes/${i}`), otro);
    await expediente.getByRole('heading', { name: 'Pablo Por Borrar' }).waitFor();
    await abrir('Mandar a buró');
    d = p.getByRole('dialog', { name: 'Mandar a buró' });
    await d.getByText('Pablo Por Borrar pasará a buró con su saldo actual de $2,000.00 como deuda.').waitFor();
    await d.getByRole('button', { name: 'Mandar a buró' }).click();
    await aviso('Pablo Por Borrar se fue a buró con una deuda de $2,000.00.');
    assert.equal(await estado(otro), 'Buro');
    await abrir('Reactivar');
    d = p.getByRole('dialog', { name: 'Reactivar crédito' });
    await d.getByLabel('Capital prestado ($)').fill('300');
    await d.getByRole('radio', { name: 'Efectivo' }).click();
    await d.getByRole('button', { name: 'Reactivar y guardar' }).click();
    await d.getByText('Elige si la deuda de buró se suma o se condona.').waitFor();
    await d.getByRole('radio', { name: 'Condonarla (no entra a caja; queda registrada)' }).check();
    await d.getByRole('button', { name: 'Reactivar y guardar' }).click();
    d = p.getByRole('dialog', { name: '¿Dejó un abono al recibir el crédito?' });
    await d.getByRole('radio', { name: 'No dejó abono' }).check();
    await d.getByRole('button', { name: 'Guardar crédito' }).click();
    await aviso('Crédito registrado por $300.00.');
    assert.equal(await estado(otro), 'Activo');
    assert.equal(await saldo(otro), 300);

    const solo = await crear('Quique Capturado Por Error');
    await p.evaluate((i) => (location.hash = `#/clientes/${i}`), solo);
    await expediente.getByRole('heading', { name: 'Quique Capturado Por Error' }).waitFor();
    await abrir('Eliminar');
    d = p.getByRole('dialog', { name: 'Eliminar cliente' });
    await d.getByText('Se eliminará a "Quique Capturado Por Error". Solo se permite si fue capturado por error y no tiene movimientos. No se puede deshacer.').waitFor();
    await d.getByRole('button', { name: 'Eliminar' }).click();
    await aviso('Cliente "Quique Capturado Por Error" eliminado.');
    await p.waitForFunction(() => location.hash === '#/clientes');
    assert.equal(await estado(solo), undefined);
    // The list was read again: the deleted client is gone from it.
    await buscar(p).fill('Capturado Por Error');
    await p.getByText('Ningún cliente coincide con la búsqueda.').waitFor();
    await buscar(p).fill('Olga');
    await p.getByRole('list', { name: 'Clientes' }).getByText('Olga Operaciones').waitFor();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('corrección de un pago desde la gráfica: simulación, respuesta perdida reintentada sin duplicar, y pago a falta', async () => {
    const encabezados = { apikey: servicio.clave, authorization: `Bearer ${token}` };
    const leer = async (ruta) => (await fetch(`${servicio.url}/rest/v1/${ruta}`, { headers: encabezados })).json();
    // An active demo client with at least two paid records with an amount.
    const pagos = await leer('pagos?select=id,cliente_id,estado,monto_abonado,abono_inicial&anulado_en=is.null&estado=eq.Pago&abono_inicial=eq.false&order=id.asc');
    const porCliente = new Map();
    for (const r of pagos) porCliente.set(r.cliente_id, [...(porCliente.get(r.cliente_id) ?? []), r]);
    const activos = new Set((await leer('clientes?select=id&estado_credito=eq.Activo')).map((c) => c.id));
    const [clienteId] = [...porCliente.entries()].find(([id, l]) => activos.has(id) && l.length >= 2 && l.every((r) => Number(r.monto_abonado) > 0));
    const saldo = async () => Number((await leer(`clientes?select=saldo_actual&id=eq.${clienteId}`))[0].saldo_actual);
    const antes = await saldo();

    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    await p.evaluate((i) => (location.hash = `#/clientes/${i}`), clienteId);
    const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
    const barras = expediente.getByRole('list', { name: 'Últimos cobros' }).getByRole('button');
    await barras.first().waitFor();
    // The bars' tooltips carry the state: take the last paid one.
    const titulos = await barras.evaluateAll((bs) => bs.map((b) => b.getAttribute('aria-label')));
    const indice = titulos.map((t) => / · Pago · /.test(t)).lastIndexOf(true);
    await barras.nth(indice).click();
    const d = p.getByRole('dialog', { name: 'Detalle del movimiento' });
    await d.getByRole('region', { name: 'Resumen del movimiento' }).waitFor();
    await d.getByText('Cobranza que cubrió').waitFor();
    const montoAntes = Number((await d.locator('p.text-2xl').innerText()).replace(/[$,]/g, ''));
    await d.getByRole('button', { name: 'Cambiar monto' }).click();
    const formulario = d.getByRole('region', { name: 'Cambiar monto del pago' });
    assert.equal(await formulario.getByLabel('Monto del pago').inputValue(), String(Math.round(montoAntes)));
    await formulario.getByText('Modifica el monto para poder guardar el cambio.').waitFor();
    const nuevo = Math.max(1, Math.round(montoAntes) - 100);
    await formulario.getByLabel('Monto del pago').fill(String(nuevo));
    await formulario.getByLabel('Resultado de la corrección').getByText('Nuevo saldo resultante').waitFor();
    const esperado = await formulario.getByLabel('Resultado de la corrección').locator('div', { hasText: 'Nuevo saldo resultante' }).locator('dd').innerText();
    const guardar = formulario.getByRole('button', { name: 'Guardar corrección' });
    assert.equal(await guardar.isDisabled(), true);
    await formulario.getByLabel('Motivo obligatorio *').fill('Error al teclear el monto');
    const tick = formulario.getByRole('checkbox');
    if (await tick.count()) await tick.check();
    await mirar(p, 'clientes-correccion-ancho-claro');

    // The answer is lost on its way back: the service applied it, the page does not know.
    const solicitudes = [];
    await p.route('**/rest/v1/rpc/historial_guardar', async (ruta) => {
      solicitudes.push(JSON.parse(ruta.request().postData()).p_solicitud);
      await ruta.fetch();
      await ruta.abort('failed');
    });
    await guardar.click();
    await formulario.getByText('Se perdió la respuesta de red. Pulsa reintentar para verificar sin duplicar la operación.').waitFor();
    assert.equal(await formulario.getByLabel('Monto del pago').isDisabled(), true);
    assert.equal(await formulario.getByLabel('Motivo obligatorio *').isDisabled(), true);
    await mirar(p, 'clientes-correccion-incierta-ancho-claro');
    await p.unroute('**/rest/v1/rpc/historial_guardar');
    await p.route('**/rest/v1/rpc/historial_guardar', async (ruta) => {
      solicitudes.push(JSON.parse(ruta.request().postData()).p_solicitud);
      await ruta.continue();
    });
    await formulario.getByRole('button', { name: 'Reintentar misma solicitud' }).click();
    await p.locator('[data-sonner-toast]').filter({ hasText: `Registro actualizado · Nuevo saldo ${esperado}` }).first().waitFor();
    assert.equal(solicitudes.length, 2);
    assert.equal(solicitudes[0], solicitudes[1]);
    const despues = await saldo();
    assert.equal(despues, Math.round((antes + (montoAntes - nuevo)) * 100) / 100);
    assert.equal(`$${despues.toLocaleString('en-US', { minimumFractionDigits: 2 })}`, esperado);
    await p.unroute('**/rest/v1/rpc/historial_guardar');

    // The same record to a miss: the balance shown before saving is the one the service keeps.
    await barras.nth(indice).click();
    await d.getByRole('button', { name: 'Cambiar a Falta' }).click();
    const falta = d.getByRole('region', { name: 'Cambiar Pago a Falta' });
    await falta.getByText(/^El monto pagado de \$[\d,.]+ se reintegrará al saldo total del cliente/).waitFor();
    await falta.getByLabel('Resultado de la corrección').getByText('Nuevo saldo resultante').waitFor();
    const esperadoFalta = await falta.getByLabel('Resultado de la corrección').locator('div', { hasText: 'Nuevo saldo resultante' }).locator('dd').innerText();
    await falta.getByLabel('Motivo obligatorio *').fill('No pagó ese día');
    await falta.getByRole('button', { name: 'Guardar corrección' }).click();
    await p.locator('[data-sonner-toast]').filter({ hasText: `Registro actualizado · Nuevo saldo ${esperadoFalta}` }).first().waitFor();
    const final = await saldo();
    assert.equal(`$${final.toLocaleString('en-US', { minimumFractionDigits: 2 })}`, esperadoFalta);
    assert.ok(final > despues);
    await expediente.getByText(`${esperadoFalta}`).first().waitFor();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('cancelar un crédito: lo ya pagado, el monto que regresó por omisión, y el crédito que queda cancelado', async () => {
    const encabezados = { apikey: servicio.clave, authorization: `Bearer ${token}` };
    const leer = async (ruta) => (await fetch(`${servicio.url}/rest/v1/${ruta}`, { headers: encabezados })).json();
    const empresa = (await leer('clientes?select=empresa_id&limit=1'))[0].empresa_id;
    const hoy = new Date().toISOString().slice(0, 10);
    const { cliente_id: id } = await procedimiento(servicio, token, 'clientes_crear_con_abono', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_datos: { nombre: 'Rosa Devolución', tiene_aval: false },
      p_credito: {
        fecha: hoy, frecuencia_pago: 'Semanal', capital: 1000, interes_tipo: 'Sin interes', interes_valor: 0,
        interes_frecuencia: 'Semanal', mora_tipo: 'Sin mora', mora_valor: 0, pago_minimo: 0, plazo: null, entrega: 'Mercancía',
      },
      p_abono: { monto: 200, forma_pago: 'Efectivo', cubre_primer_cobro: false },
    });
    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    await p.evaluate((i) => (location.hash = `#/clientes/${i}`), id);
    const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
    await expediente.getByRole('heading', { name: 'Rosa Devolución' }).waitFor();
    await expediente.getByRole('tab', { name: 'Créditos' }).click();
    await expediente.getByRole('button', { name: 'Cancelar crédito (devolución)' }).click();
    const d = p.getByRole('dialog', { name: 'Cancelar crédito' });
    await d.getByText(/^Rosa Devolución · Crédito del .+ · capital \$1,000\.00$/).waitFor();
    await d.getByText('$200.00', { exact: true }).waitFor();
    const pregunta = d.getByRole('radiogroup', { name: '¿Qué pasa con los $200.00 que ya pagó?' });
    await pregunta.waitFor();
    // Kept as payment: capital − paid; refunded: the capital.
    assert.equal(await d.getByLabel('Monto que regresó ($)').inputValue(), '800.00');
    await pregunta.getByRole('radio', { name: 'Se le regresa' }).click();
    assert.equal(await d.getByLabel('Monto que regresó ($)').inputValue(), '1000.00');
    await d.getByRole('radiogroup', { name: 'Se le regresa en:' }).getByRole('radio', { name: 'Efectivo' }).waitFor();
    await d.getByRole('radiogroup', { name: '¿Qué te regresó el cliente?' }).getByRole('radio', { name: 'Mercancía' }).click();
    await d.getByText('La mercancía regresa a la tienda; no entra dinero a la caja.').waitFor();
    await d.getByRole('button', { name: 'Cancelar crédito' }).click();
    await d.getByText('Escribe el motivo (por ejemplo: "Devolvió el producto").').waitFor();
    await d.getByLabel('Motivo').fill('Devolvió el producto');
    await d.getByLabel('Valor de la mercancía devuelta ($)').fill('');
    await d.getByRole('button', { name: 'Cancelar crédito' }).click();
    await d.getByText('Escribe cuánto regresó el cliente, o elige "Nada".').waitFor();
    await d.getByLabel('Valor de la mercancía devuelta ($)').fill('1000');
    await mirar(p, 'clientes-cancelar-credito-ancho-claro');
    await d.getByRole('button', { name: 'Cancelar crédito' }).click();
    await p.locator('[data-sonner-toast]').filter({ hasText: /^Crédito cancelado/ }).first().waitFor();
    const credito = (await leer(`disposiciones?select=estado,motivo_cancelacion&cliente_id=eq.${id}`))[0];
    assert.equal(credito.estado, 'Cancelada');
    assert.equal(credito.motivo_cancelacion, 'Devolvió el producto');
    const lista = expediente.getByRole('list', { name: 'Créditos' });
    await lista.getByText('Capital original').waitFor();
    await lista.getByText('No suma al capital entregado ni a ajustes/descuentos.').waitFor();
    await lista.getByText(/^Cancelado( por .+)?: Devolvió el producto$/).waitFor();
    assert.equal(await expediente.getByRole('button', { name: 'Cancelar crédito (devolución)' }).count(), 0);
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('foto del INE: se sube comprimida desde un archivo, se ve por un enlace firmado y a pantalla completa', async () => {
    const encabezados = { apikey: servicio.clave, authorization: `Bearer ${token}` };
    const leer = async (ruta) => (await fetch(`${servicio.url}/rest/v1/${ruta}`, { headers: encabezados })).json();
    const [cliente] = await leer('clientes?select=id,nombre&estado_credito=eq.Activo&ine_frente=is.null&order=id.asc&limit=1');
    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    await p.evaluate((i) => (location.hash = `#/clientes/${i}`), cliente.id);
    const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
    await expediente.getByRole('heading', { name: cliente.nombre }).waitFor();
    const imagen = await p.screenshot();
    await expediente.getByRole('button', { name: 'Editar' }).click();
    const tarjeta = p.getByRole('group', { name: 'INE (frente)' });
    await tarjeta.getByRole('button', { name: 'Agregar foto' }).click();
    const d = p.getByRole('dialog', { name: 'INE (frente)' });
    await d.getByText('Que se lea completo y sin reflejos. Se guarda comprimida.').waitFor();
    // Headless Chromium has no camera: the tab says so and offers the file tab.
    await d.getByRole('button', { name: 'Reintentar' }).waitFor();
    await d.getByRole('tab', { name: 'Archivo' }).click();
    await d.locator('input[type=file]').setInputFiles({ name: 'ine.png', mimeType: 'image/png', buffer: imagen });
    await d.waitFor({ state: 'detached' });
    const foto = tarjeta.getByRole('img', { name: 'INE (frente)' });
    await foto.waitFor();
    const [fila] = await leer(`clientes?select=ine_frente&id=eq.${cliente.id}`);
    assert.match(fila.ine_frente, new RegExp(`/clientes/${cliente.id}/ine-frente-[0-9a-f-]{36}\\.(webp|jpg)$`));
    const src = await foto.getAttribute('src');
    const r = await fetch(src);
    assert.equal(r.status, 200);
    assert.match(r.headers.get('content-type') ?? '', /image\/(webp|jpeg)/);
    assert.ok((await r.arrayBuffer()).byteLength < imagen.byteLength);
    await tarjeta.getByRole('button', { name: 'Cambiar foto' }).waitFor();
    await mirar(p, 'clientes-foto-ancho-claro');
    await tarjeta.getByRole('button', { name: 'Ver INE (frente)' }).click();
    const grande = p.getByRole('dialog', { name: 'INE (frente)' });
    await grande.getByRole('img', { name: 'INE (frente)' }).waitFor();
    await grande.getByRole('button', { name: 'Cerrar' }).click();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('colaborador: sólo las acciones de sus permisos; un permiso retirado y un servicio caído dan su mensaje sin perder lo tecleado', async () => {
    const contexto = await navegador.newContext({ viewport: ANGOSTA });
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
    await p.evaluate(() => (location.hash = '#/clientes'));
    const lista = p.getByRole('list', { name: 'Clientes' });
    await lista.getByRole('link').first().click();
    const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
    await expediente.getByRole('tab', { name: 'Acciones' }).click();
    await expediente.getByText('No tienes permiso para hacer acciones sobre este crédito.').waitFor();
    await mirar(p, 'clientes-acciones-colaborador-angosto-claro');
    await expediente.getByRole('button', { name: 'Clientes' }).click();

    // The service unreachable: the request may or may not have arrived; only the same one is retried.
    await p.getByRole('button', { name: 'Nuevo', exact: true }).click();
    const d = p.getByRole('dialog', { name: 'Nuevo cliente' });
    await d.getByRole('group', { name: 'Datos del cliente' }).getByLabel('Nombre completo').fill('Sergio Sin Señal');
    await d.getByLabel('Capital prestado ($)').fill('700');
    await d.getByRole('radio', { name: 'Efectivo' }).click();
    await p.route('**/rest/v1/rpc/clientes_crear', (ruta) => ruta.abort('internetdisconnected'));
    await d.getByRole('button', { name: 'Guardar cliente' }).click();
    await d.getByText('Se perdió la respuesta de red. Pulsa reintentar para verificar sin duplicar la operación.').waitFor();
    assert.equal(await d.getByRole('group', { name: 'Datos del cliente' }).getByLabel('Nombre completo').inputValue(), 'Sergio Sin Señal');
    assert.equal(await d.getByLabel('Capital prestado ($)').isDisabled(), true);
    await mirar(p, 'clientes-nuevo-sin-servicio-angosto-claro');
    await p.unroute('**/rest/v1/rpc/clientes_crear');

    // Meanwhile the administrator takes away the member's right to register clients.
    servicio.sql("UPDATE miembros SET permisos = '[\"cobranza_registrar\"]' WHERE usuario = 'cobrador'");
    await d.getByRole('button', { name: 'Reintentar' }).click();
    await d.getByText(/^No tienes permiso para: .+\.$/).waitFor();
    assert.equal(await d.getByRole('group', { name: 'Datos del cliente' }).getByLabel('Nombre completo').inputValue(), 'Sergio Sin Señal');
    await mirar(p, 'clientes-nuevo-sin-permiso-angosto-claro');
    const r = await fetch(`${servicio.url}/rest/v1/clientes?select=id&nombre=eq.Sergio%20Sin%20Se%C3%B1al`, {
      headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
    });
    assert.deepEqual(await r.json(), []);
    assert.deepEqual(errores, []);
    await contexto.close();
  });
});
