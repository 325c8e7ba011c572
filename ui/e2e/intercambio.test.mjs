// Import and export end to end in Debian's Chromium against the real service with the demo
// business: the template, a Windows-1252 CSV with bad rows reviewed row by row, the clean
// file imported with its balances, the business workbook and the backup archive downloaded;
// wide and narrow windows, light and dark themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { abrirNavegador, capturar, paginaConSesion } from './navegador.mjs';
import { codigoDelCorreo, entrarDirecto, iniciarServicio, raiz } from './servicio.mjs';

let servicio;
let navegador;
let nucleo;
let respaldoZip;

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

async function entrarAdministrador(vista = ANCHA, tema = 'light', correo = 'admin@demo.example', contrasena = 'demo1234') {
  const { p, errores, contexto } = await paginaConSesion(navegador, servicio.url, { vista, tema, opciones: { locale: 'es-MX', acceptDownloads: true }, correo, contrasena });
  return { p, errores, contexto };
}

const irA = (p, destino) => p.evaluate((d) => (location.hash = d), `#${destino}`);

async function mirar(p, nombre) {
  await p.waitForTimeout(300);
  await capturar(p, nombre);
}

async function clientesDelServicio(nombres) {
  const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const r = await fetch(`${servicio.url}/rest/v1/clientes?select=nombre,saldo_actual,frecuencia_pago,origen&nombre=in.(${nombres.map((n) => `"${n}"`).join(',')})&order=nombre`, {
    headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
  });
  return r.json();
}

// A CSV saved by a spreadsheet program on Windows: semicolons and Windows-1252.
const csv1252 = (texto) => Buffer.from(texto.replace(/\n/g, '\r\n'), 'latin1');

describe('intercambio', { concurrency: false }, () => {
  test('importar: plantilla, revisión de un CSV con renglones malos y la importación del archivo limpio', async () => {
    const { p, errores, contexto } = await entrarAdministrador();
    await irA(p, '/importar');
    await p.getByRole('heading', { name: '1. Llena la plantilla' }).waitFor();

    const [plantilla] = await Promise.all([p.waitForEvent('download'), p.getByRole('button', { name: 'Descargar plantilla' }).click()]);
    assert.equal(plantilla.suggestedFilename(), 'plantilla_clientes.xlsx');
    const bytes = readFileSync(await plantilla.path());
    assert.equal(bytes.subarray(0, 2).toString(), 'PK');

    const elegir = p.getByRole('button', { name: 'Elegir archivo' });
    await elegir.waitFor();
    await p.waitForFunction(() => !document.querySelector('button[aria-busy]') && [...document.querySelectorAll('button')].some((b) => b.textContent?.includes('Elegir archivo') && !b.disabled));
    const entrada = p.getByLabel('Archivo de clientes');
    await entrada.setInputFiles({
      name: 'clientes.csv',
      mimeType: 'text/csv',
      buffer: csv1252('Cliente;Debe;Cel;Mínimo;Zona\nJosé Núñez;1,500.00;9991234567;200;\n;300;;;\n\nMaría Peña;abc;;;\nRocío Díaz;450;;;Norte\n'),
    });
    await p.getByRole('heading', { name: '3. Revisa y confirma' }).waitFor();
    await p.getByText('1 se darán de alta ($1,500.00)').waitFor();
    await p.getByText('3 con errores').waitFor();
    const tabla = p.getByRole('table');
    await tabla.getByRole('row', { name: /José Núñez/ }).getByText('Se dará de alta').waitFor();
    await tabla.getByRole('row', { name: /^3 / }).getByText('Falta el nombre.').waitFor();
    // The blank line keeps its place: María is on line 5 of the file.
    await tabla.getByRole('row', { name: /^5 María Peña/ }).getByText('Saldo que debe hoy: "abc" no es un número.').waitFor();
    await tabla.getByRole('row', { name: /Rocío Díaz/ }).getByText('La clasificación "Norte" no existe (agrégala en Administración).').waitFor();
    await p.getByText('Corrige en tu archivo los renglones marcados y vuelve a subirlo.').waitFor();
    assert.equal(await p.getByRole('button', { name: 'Dar de alta 1 cliente(s)' }).isDisabled(), true);
    await mirar(p, 'intercambio-importar-errores-ancha-claro');

    await entrada.setInputFiles({
      name: 'clientes.csv',
      mimeType: 'text/csv',
      buffer: csv1252('Cliente;Debe;Cel;Frecuencia\nJosé Núñez;1,500.00;9991234567;Semanal\nMaría Peña;820.50;;quincenal\n'),
    });
    await p.getByText('2 se darán de alta ($2,320.50)').waitFor();
    const dar = p.getByRole('button', { name: 'Dar de alta 2 cliente(s)' });
    assert.equal(await dar.isDisabled(), false);
    await dar.click();
    await p.getByText('Listo: se dieron de alta 2 cliente(s).').waitFor();
    await p.locator('[data-sonner-toast]').filter({ hasText: 'Se dieron de alta 2 cliente(s).' }).first().waitFor();
    assert.deepEqual(await clientesDelServicio(['José Núñez', 'María Peña']), [
      { nombre: 'José Núñez', saldo_actual: 1500, frecuencia_pago: 'Semanal', origen: 'importacion' },
      { nombre: 'María Peña', saldo_actual: 820.5, frecuencia_pago: 'Quincenal', origen: 'importacion' },
    ]);
    await mirar(p, 'intercambio-importar-listo-ancha-claro');

    // The same file again: both names exist now and are skipped.
    await entrada.setInputFiles({ name: 'clientes.csv', mimeType: 'text/csv', buffer: csv1252('Cliente;Debe\nJosé Núñez;1500\n') });
    await p.getByText('1 ya existen (se saltan)').waitFor();
    await p.getByRole('table').getByText('Ya existe: se salta').waitFor();
    assert.equal(await p.getByRole('button', { name: 'Dar de alta 0 cliente(s)' }).isDisabled(), true);
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('exportar: el libro del negocio y el respaldo .zip que se lee de vuelta', async () => {
    const { p, errores, contexto } = await entrarAdministrador();
    await irA(p, '/exportar');
    await p.getByRole('heading', { name: 'Respaldo completo en Excel' }).waitFor();
    const [libro] = await Promise.all([p.waitForEvent('download'), p.getByRole('button', { name: 'Descargar respaldo', exact: true }).click()]);
    assert.match(libro.suggestedFilename(), /^respaldo_demo_\d{4}-\d{2}-\d{2}\.xlsx$/);
    const aviso = await p.getByRole('status').filter({ hasText: 'Descargado' }).innerText();
    assert.match(aviso, /^Descargado respaldo_demo_\d{4}-\d{2}-\d{2}\.xlsx: Clientes \(\d+\) · Créditos \(\d+\) · Movimientos \(\d+\) · Ajustes \(\d+\) · Cortes \(\d+\) · Gestiones \(\d+\) · Usuarios \(\d+\)\.$/);

    await p.getByRole('heading', { name: 'Respaldo diario en esta PC' }).waitFor();
    const [zip] = await Promise.all([p.waitForEvent('download'), p.getByRole('button', { name: 'Descargar respaldo (.zip)' }).click()]);
    assert.match(zip.suggestedFilename(), /^respaldo_demo_\d{4}-\d{2}-\d{2}\.zip$/);
    const bytes = readFileSync(await zip.path());
    assert.equal(bytes.subarray(0, 2).toString(), 'PK');
    respaldoZip = { nombre: zip.suggestedFilename(), bytes };
    // The archive names its manifest and every table.
    const texto = bytes.toString('latin1');
    for (const t of nucleo.tablasRespaldo) assert.ok(texto.includes(`tablas/${t}.json`), t);
    assert.ok(texto.includes('manifiesto.json'));
    await mirar(p, 'intercambio-exportar-ancha-claro');
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('restaurar: el respaldo .zip de la demostración en un negocio nuevo, todo a la vez', async () => {
    assert.ok(respaldoZip, 'el recorrido de exportar descargó el respaldo');
    // A new business, made the way the sign-up makes it.
    const correo = 'nuevo@ejemplo.mx';
    const contrasena = 'secreta-nueva-1';
    const h = { apikey: servicio.clave, 'content-type': 'application/json' };
    await fetch(`${servicio.url}/auth/v1/otp`, { method: 'POST', headers: h, body: JSON.stringify({ email: correo, create_user: true }) });
    const codigo = await codigoDelCorreo(servicio, correo);
    const v = await (await fetch(`${servicio.url}/auth/v1/verify`, { method: 'POST', headers: h, body: JSON.stringify({ type: 'email', email: correo, token: codigo }) })).json();
    const creada = await fetch(`${servicio.url}/functions/v1/usuarios`, {
      method: 'POST',
      headers: { ...h, authorization: `Bearer ${v.access_token}` },
      body: JSON.stringify({ accion: 'crear_empresa', nombre_dueno: 'Dueña Nueva', nombre_empresa: 'Préstamos Nuevos', contrasena }),
    });
    assert.equal(creada.status, 200, await creada.clone().text());

    const { p, errores, contexto } = await entrarAdministrador(ANCHA, 'light', correo, contrasena);
    await irA(p, '/importar');
    const tarjeta = p.getByRole('heading', { name: 'Restaurar un respaldo' });
    await tarjeta.waitFor();
    await p.getByLabel('Archivo de respaldo').setInputFiles({ name: respaldoZip.nombre, mimeType: 'application/zip', buffer: respaldoZip.bytes });
    await p.getByText(`(${respaldoZip.nombre}).`, { exact: false }).waitFor();
    await mirar(p, 'intercambio-restaurar-ancha-claro');
    await p.getByRole('button', { name: 'Restaurar en Préstamos Nuevos' }).click();
    const listo = p.getByRole('status').filter({ hasText: 'Listo: se restauraron' });
    await listo.waitFor({ timeout: 20_000 });

    const demo = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
    const nuevo = await entrarDirecto(servicio, correo, nucleo.contrasenaParaServicio(contrasena));
    const saldos = async (token) => {
      const r = await fetch(`${servicio.url}/rest/v1/clientes?select=id,nombre,saldo_actual,estado_credito&order=id`, { headers: { apikey: servicio.clave, authorization: `Bearer ${token}` } });
      return r.json();
    };
    const antes = await saldos(demo);
    assert.deepEqual(await saldos(nuevo), antes);
    assert.match(await listo.innerText(), new RegExp(`^Listo: se restauraron ${antes.length} clientes y \\d+ pagos y faltas de "[^"]+"\\. Saldo total \\$[\\d,]+\\.\\d{2}\\.$`));
    await p.locator('[data-sonner-toast]').filter({ hasText: 'Respaldo restaurado.' }).first().waitFor();
    await mirar(p, 'intercambio-restaurar-listo-ancha-claro');
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  for (const [vista, nombreVista] of [
    [ANCHA, 'ancha'],
    [ANGOSTA, 'angosta'],
  ])
    for (const tema of ['light', 'dark'])
      test(`capturas ${nombreVista} ${tema}`, async () => {
        const { p, errores, contexto } = await entrarAdministrador(vista, tema);
        await irA(p, '/exportar');
        await p.getByRole('heading', { name: 'Respaldo diario en esta PC' }).waitFor();
        await mirar(p, `intercambio-exportar-${nombreVista}-${tema}`);
        await irA(p, '/importar');
        await p.getByRole('heading', { name: '2. Sube el archivo' }).waitFor();
        await p.waitForFunction(() => [...document.querySelectorAll('button')].some((b) => b.textContent?.includes('Elegir archivo') && !b.disabled));
        await p.getByLabel('Archivo de clientes').setInputFiles({
          name: 'clientes.csv',
          mimeType: 'text/csv',
          buffer: csv1252('Cliente;Debe;Cel;Mínimo;Notas extra\nJosé Núñez;1,500.00;9991234567;200;x\n;300;;;\nRocío Díaz;450;;;\n'),
        });
        await p.getByRole('heading', { name: '3. Revisa y confirma' }).waitFor();
        await p.getByText('Falta el nombre.').filter({ visible: true }).first().waitFor();
        await p.getByRole('button', { name: 'Dar de alta 1 cliente(s)' }).scrollIntoViewIfNeeded();
        await mirar(p, `intercambio-importar-${nombreVista}-${tema}`);
        assert.deepEqual(errores, []);
        await contexto.close();
      });
});
