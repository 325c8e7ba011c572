// The history workbook when the records take several pages: progress while they are read,
// every page asked for, and a page that fails ending in an error with nothing downloaded.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { abrirNavegador, capturar } from './navegador.mjs';
import { codigoDelCorreo, entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

const PAGINA = 1000;
let servicio;
let navegador;
let desde;
let hasta;
let total;

const CORREO = 'duena.paginas@example.com';
const CONTRASENA = 'secreta-nueva-1';
const hoy = () => new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Merida' }).format(new Date());
const diasAntes = (n) => new Date(Date.parse(`${hoy()}T12:00:00Z`) - n * 86400000).toISOString().slice(0, 10);

// A new business, made the way the sign-up makes it, loaded with more records than one page.
before(async () => {
  servicio = await iniciarServicio();
  navegador = await abrirNavegador();
  const h = { apikey: servicio.clave, 'content-type': 'application/json' };
  await fetch(`${servicio.url}/auth/v1/otp`, { method: 'POST', headers: h, body: JSON.stringify({ email: CORREO, create_user: true }) });
  const codigo = await codigoDelCorreo(servicio, CORREO);
  const v = await (await fetch(`${servicio.url}/auth/v1/verify`, { method: 'POST', headers: h, body: JSON.stringify({ type: 'email', email: CORREO, token: codigo }) })).json();
  const creada = await fetch(`${servicio.url}/functions/v1/usuarios`, {
    method: 'POST',
    headers: { ...h, authorization: `Bearer ${v.access_token}` },
    body: JSON.stringify({ accion: 'crear_empresa', nombre_dueno: 'Dueña Páginas', nombre_empresa: 'Préstamos Páginas', contrasena: CONTRASENA }),
  });
  assert.equal(creada.status, 200, await creada.clone().text());
  const token = await entrarDirecto(servicio, CORREO, CONTRASENA);
  const [{ empresa_id: empresa }] = await (await fetch(`${servicio.url}/rest/v1/miembros?select=empresa_id`, { headers: { apikey: servicio.clave, authorization: `Bearer ${token}` } })).json();
  // Twelve clients with a payment every week for a hundred weeks: 1,200 records.
  const clientes = Array.from({ length: 12 }, (_, i) => ({
    nombre: `Cliente Página ${String(i + 1).padStart(2, '0')}`,
    estado: 'Activo',
    saldo_final: 1000,
    pago_minimo: 100,
    eventos: Array.from({ length: 100 }, (_, s) => ({ t: 'pago', fecha: diasAntes(7 * s), monto: 100 })),
  }));
  await procedimiento(servicio, token, 'migracion_v1_cargar', {
    p_solicitud: crypto.randomUUID(),
    p_empresa: empresa,
    p_carga: { origen: 'AppTandara v1', version: 1, generado: `${hoy()}T08:00:00`, ultimo_cobro: hoy(), sucursal: 'Centro', clientes },
  });
  const hb = { apikey: servicio.clave, authorization: `Bearer ${token}` };
  desde = diasAntes(7 * 99);
  hasta = hoy();
  const r = await fetch(`${servicio.url}/rest/v1/pagos?select=id&anulado_en=is.null&limit=1`, { headers: { ...hb, Prefer: 'count=exact' } });
  total = Number(r.headers.get('content-range').split('/')[1]);
  assert.ok(total > PAGINA, `the business holds ${total} records, fewer than two pages`);
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

async function entrar(vista, alPedirPagina) {
  const contexto = await navegador.newContext({ viewport: vista, acceptDownloads: true });
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  const pedidas = [];
  await p.route(/\/rest\/v1\/pagos\?/, async (ruta) => {
    const offset = Number(new URL(ruta.request().url()).searchParams.get('offset') ?? 0);
    pedidas.push(offset);
    await alPedirPagina(ruta, offset);
  });
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill(CORREO);
  await p.getByLabel('Contraseña', { exact: true }).fill(CONTRASENA);
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
  await p.evaluate(() => (location.hash = '#/historiales'));
  await p.getByRole('combobox', { name: 'Estado' }).selectOption('Todos');
  await p.getByLabel('Desde').fill(desde);
  await p.getByLabel('Hasta').fill(hasta);
  await p.getByRole('button', { name: 'Ver todos' }).click();
  await p.getByText(/\d+ clientes · /).first().waitFor({ timeout: 15_000 });
  pedidas.length = 0;
  return { p, errores, contexto, pedidas };
}

describe('exportar historiales de varias páginas', { concurrency: false }, () => {
  for (const [nombre, vista] of [
    ['ancho', { width: 1280, height: 800 }],
    ['angosto', { width: 390, height: 844 }],
  ]) {
    test(`lee todas las páginas y muestra el avance (${nombre})`, async () => {
      // The pages after the first wait until the progress has been seen.
      let soltar;
      const visto = new Promise((r) => (soltar = r));
      const { p, errores, contexto, pedidas } = await entrar(vista, async (ruta, offset) => {
        if (offset > 0) await visto;
        await ruta.continue();
      });
      const descarga = p.waitForEvent('download', { timeout: 60_000 });
      const avance = p.getByRole('status').filter({ hasText: /Leyendo registros… [\d,]+ de [\d,]+/ });
      // The held pages go on whatever happens, so a failure here ends the test, not the file.
      try {
        await p.getByRole('button', { name: 'Excel' }).click();
        await avance.waitFor({ timeout: 15_000 });
        assert.match(await avance.innerText(), new RegExp(`^Leyendo registros… 1,000 de ${total.toLocaleString('en-US')}`));
        await capturar(p, `historiales-exportar-avance-${nombre}`);
      } finally {
        soltar();
      }
      const carpeta = mkdtempSync(join(tmpdir(), 'historiales-'));
      try {
        const archivo = join(carpeta, 'libro.xlsx');
        await (await descarga).saveAs(archivo);
        // Every record reaches the workbook: each paid cell carries its $100.
        const porHoja = JSON.parse(execFileSync('/usr/bin/python3', [
          '-c',
          `import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({n: sum(1 for r in wb[n].iter_rows(values_only=True) for v in r if v == "$100") for n in wb.sheetnames}))`,
          archivo,
        ]).toString());
        assert.equal(Object.values(porHoja).reduce((a, b) => a + b, 0), total);
      } finally {
        rmSync(carpeta, { recursive: true, force: true });
      }
      // Every page up to the one past the last full page.
      const esperadas = Array.from({ length: Math.floor(total / PAGINA) + 1 }, (_, i) => i * PAGINA);
      assert.deepEqual([...new Set(pedidas)].sort((a, b) => a - b), esperadas);
      await avance.waitFor({ state: 'detached' });
      assert.deepEqual(errores, []);
      await contexto.close();
    });
  }

  test('una página que falla da un error y no descarga nada', async () => {
    const { p, errores, contexto } = await entrar({ width: 1280, height: 800 }, async (ruta, offset) => {
      if (offset === PAGINA) await ruta.fulfill({ status: 503, contentType: 'application/json', body: '{"message":"unavailable"}' });
      else await ruta.continue();
    });
    let descargas = 0;
    p.on('download', () => descargas++);
    await p.getByRole('button', { name: 'Excel' }).click();
    await p.getByText(/^No se generó el archivo Excel\. .*1,000 de /).waitFor({ timeout: 15_000 });
    await p.waitForTimeout(400);  // the toast's entrance, for the picture only
    await capturar(p, 'historiales-exportar-fallo-ancho');
    await p.getByRole('button', { name: 'Excel' }).and(p.locator(':not([disabled])')).waitFor();
    assert.equal(descargas, 0);
    assert.deepEqual(errores, []);
    await contexto.close();
  });
});
