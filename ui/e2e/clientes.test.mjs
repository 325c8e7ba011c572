// The clients module end to end against the real service: the demo business's list, search by
// name and by folio, the state filters with the special lists' summaries, and a client's file
// with its tabs; wide and narrow windows, light and dark themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar } from './navegador.mjs';
import { entrarDirecto, iniciarServicio } from './servicio.mjs';

let servicio;
let navegador;
let filas;

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  // What the service holds, to compare the screen against.
  const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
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
});
