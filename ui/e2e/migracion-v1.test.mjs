// The version-1 load end to end in Debian's Chromium against the real service: a new business
// chooses a file that is not a load (refused, nothing sent), then a small carga_v1.json,
// reads its summary, loads it, and finds the clients on the clients screen with the balances
// the summary promised, read back from the service. Wide and narrow, light and dark.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar, paginaConSesion } from './navegador.mjs';
import { join } from 'node:path';
import { codigoDelCorreo, entrarDirecto, iniciarServicio, raiz } from './servicio.mjs';

let servicio;
let navegador;
let nucleo;

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };
const CONTRASENA = 'secreta-nueva-1';

before(async () => {
  servicio = await iniciarServicio();
  navegador = await abrirNavegador();
  nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

// A new business, made the way the sign-up makes it.
async function negocioNuevo(correo, nombre) {
  const h = { apikey: servicio.clave, 'content-type': 'application/json' };
  await fetch(`${servicio.url}/auth/v1/otp`, { method: 'POST', headers: h, body: JSON.stringify({ email: correo, create_user: true }) });
  const codigo = await codigoDelCorreo(servicio, correo);
  const v = await (await fetch(`${servicio.url}/auth/v1/verify`, { method: 'POST', headers: h, body: JSON.stringify({ type: 'email', email: correo, token: codigo }) })).json();
  const creada = await fetch(`${servicio.url}/functions/v1/usuarios`, {
    method: 'POST',
    headers: { ...h, authorization: `Bearer ${v.access_token}` },
    body: JSON.stringify({ accion: 'crear_empresa', nombre_dueno: 'Dueña V1', nombre_empresa: nombre, contrasena: CONTRASENA }),
  });
  assert.equal(creada.status, 200, await creada.clone().text());
}

async function entrar(correo, vista, tema) {
  const { p, errores, contexto } = await paginaConSesion(navegador, servicio.url, { vista, tema, opciones: { locale: 'es-MX' }, correo, contrasena: CONTRASENA });
  return { p, contexto, errores };
}

const irA = (p, destino) => p.evaluate((d) => (location.hash = d), `#${destino}`);

async function mirar(p, nombre) {
  await p.waitForTimeout(300);
  await capturar(p, nombre);
}

const hoy = () => new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Merida' }).format(new Date());
const diasAntes = (n) => new Date(Date.parse(`${hoy()}T12:00:00Z`) - n * 86400000).toISOString().slice(0, 10);

function cargaV1() {
  return {
    origen: 'AppTandara v1',
    version: 1,
    generado: `${diasAntes(1)}T19:30:05`,
    ultimo_cobro: diasAntes(2),
    clientes: [
      { nombre: 'Ana Pérez', estado: 'Activo', saldo_final: 1500.1, pago_minimo: 200, telefono: '9991234567',
        eventos: [{ t: 'pago', fecha: diasAntes(2), monto: 200 }, { t: 'falta', fecha: diasAntes(9) }, { t: 'nota', texto: 'paga en la tarde' }] },
      { nombre: 'Carla Díaz', estado: 'Buro', saldo_final: 3200.5, eventos: [{ t: 'falta', fecha: diasAntes(2) }] },
      { nombre: 'Dora Luna', estado: 'Liquidado', saldo_final: 0, eventos: [{ t: 'pago', fecha: diasAntes(30) }] },
    ],
  };
}

const archivo = (contenido, nombre = 'carga_v1.json') => ({ name: nombre, mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(contenido)) });

describe('carga de la v1', { concurrency: false }, () => {
  test('un archivo que no es carga se rechaza; la carga trae a los clientes con su saldo', async () => {
    const correo = 'v1@ejemplo.mx';
    await negocioNuevo(correo, 'Préstamos V1');
    const { p, contexto, errores } = await entrar(correo, ANCHA, 'light');
    await irA(p, '/importar');
    await p.getByRole('heading', { name: 'Cargar datos de la v1' }).waitFor();
    await p.getByText('Solo aparece mientras Préstamos V1 no tiene clientes.', { exact: false }).first().waitFor();

    const entrada = p.getByLabel('Archivo de la v1');
    await entrada.setInputFiles(archivo({ ...cargaV1(), version: '1' }));
    await p.getByText('Ese archivo no es una carga de la v1. Elige carga_v1.json de la carpeta migracion_v1.').waitFor();
    assert.equal(await p.getByRole('button', { name: /^Cargar \d+ clientes/ }).count(), 0);
    await entrada.setInputFiles({ name: 'carga_v1.json', mimeType: 'application/json', buffer: Buffer.from('{"origen": "AppTandara v1", ') });
    await p.getByText('El archivo no se pudo leer. Elige carga_v1.json de la carpeta migracion_v1.').waitFor();

    // A file the service refuses (a client it cannot read): the message under the summary,
    // the summary and the button stay, nothing is saved.
    const conFechaFutura = cargaV1();
    conFechaFutura.clientes[1].eventos = [{ t: 'falta', fecha: '2999-01-01' }];
    await entrada.setInputFiles(archivo(conFechaFutura));
    await p.getByRole('button', { name: 'Cargar 3 clientes en Préstamos V1' }).click();
    await p.getByText('El cliente 2 de la carga no se pudo leer: el evento 1 es del 1 ene 2999, después de hoy.').waitFor();
    assert.equal(await p.getByRole('button', { name: 'Cargar 3 clientes en Préstamos V1' }).isEnabled(), true);

    // The good file; its first answer is lost on the way back, and the retry sends the very
    // same request, applied once.
    const cuerpos = [];
    let primera = true;
    await contexto.route('**/rest/v1/rpc/migracion_v1_cargar', async (ruta) => {
      cuerpos.push(ruta.request().postDataJSON());
      const respuesta = await ruta.fetch();
      if (primera) {
        primera = false;
        await ruta.abort('failed');
      } else {
        await ruta.fulfill({ response: respuesta });
      }
    });
    await entrada.setInputFiles(archivo(cargaV1()));
    await p.getByText('clientes: 1 activos ($1,500.10), 1 en buró ($3,200.50) y 1 liquidados.', { exact: false }).waitFor();
    await p.getByText(`pagos y 2 faltas hasta el cobro del ${diasAntes(2)}.`, { exact: false }).waitFor();
    await p.getByText(`Archivo preparado el ${diasAntes(1)} a las 19:30:05.`).waitFor();
    await mirar(p, 'migracion-v1-resumen-ancha-claro');

    await p.getByRole('button', { name: 'Cargar 3 clientes en Préstamos V1' }).click();
    await p.getByText('Se perdió la respuesta de red. Pulsa reintentar para verificar sin duplicar la operación.').waitFor();
    assert.equal(await p.getByRole('button', { name: 'Elegir carga_v1.json' }).isDisabled(), true);
    await mirar(p, 'migracion-v1-respuesta-perdida-ancha-claro');
    await p.getByRole('button', { name: 'Reintentar la carga' }).click();
    const listo = p.getByRole('status').filter({ hasText: 'Listo:' });
    await listo.waitFor({ timeout: 20_000 });
    assert.equal(await listo.innerText(), 'Listo: 3 clientes (1 activos, 1 en buró, 1 liquidados), 2 pagos y 2 faltas. Saldo total $4,700.60.');
    await p.locator('[data-sonner-toast]').filter({ hasText: 'Datos de la v1 cargados.' }).first().waitFor();
    await mirar(p, 'migracion-v1-listo-ancha-claro');
    assert.equal(cuerpos.length, 2);
    assert.deepEqual(cuerpos[1], cuerpos[0]);

    // The clients screen shows them, and the service holds what the summary promised.
    await irA(p, '/clientes');
    for (const nombre of ['Ana Pérez', 'Carla Díaz', 'Dora Luna']) await p.getByText(nombre, { exact: true }).first().waitFor();
    const token = await entrarDirecto(servicio, correo, nucleo.contrasenaParaServicio(CONTRASENA));
    const r = await fetch(`${servicio.url}/rest/v1/clientes?select=nombre,saldo_actual,estado_credito,origen&order=nombre`, {
      headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
    });
    assert.deepEqual(await r.json(), [
      { nombre: 'Ana Pérez', saldo_actual: 1500.1, estado_credito: 'Activo', origen: 'v1' },
      { nombre: 'Carla Díaz', saldo_actual: 3200.5, estado_credito: 'Buro', origen: 'v1' },
      { nombre: 'Dora Luna', saldo_actual: 0, estado_credito: 'Liquidado', origen: 'v1' },
    ]);
    await mirar(p, 'migracion-v1-clientes-ancha-claro');
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  for (const [vista, nombreVista] of [
    [ANCHA, 'ancha'],
    [ANGOSTA, 'angosta'],
  ])
    for (const tema of ['light', 'dark'])
      test(`capturas ${nombreVista} ${tema}`, async () => {
        const correo = `v1-${nombreVista}-${tema}@ejemplo.mx`;
        await negocioNuevo(correo, 'Préstamos Hermanos Núñez del Sureste');
        const { p, contexto, errores } = await entrar(correo, vista, tema);
        await irA(p, '/importar');
        await p.getByRole('heading', { name: 'Cargar datos de la v1' }).waitFor();
        await p.getByLabel('Archivo de la v1').setInputFiles(archivo(cargaV1()));
        await p.getByRole('button', { name: /^Cargar 3 clientes en / }).waitFor();
        await mirar(p, `migracion-v1-${nombreVista}-${tema}`);
        assert.deepEqual(errores, []);
        await contexto.close();
      });
});

