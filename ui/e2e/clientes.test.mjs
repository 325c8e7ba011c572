// The clients module end to end against the real service: the demo business's list, search by
// name and by folio, the state filters with the special lists' summaries, and a client's file
// with its tabs; wide and narrow windows, light and dark themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar } from './navegador.mjs';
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
  const contexto = await navegador.newContext({ viewport: vista });
  await contexto.addInitScript((t) => localStorage.setItem('tandara-tema', t), tema);
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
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
});
