// The payment history screen end to end against the real service: a demo client's calendar
// (each collection date shows what its record says), the joint view paging through more than
// 200 clients, and the screens at wide and narrow sizes in both themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { abrirNavegador, capturar, paginaConSesion } from './navegador.mjs';
import { entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

let servicio;
let navegador;
let cliente;
let pagado;
let total;

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const h = { apikey: servicio.clave, authorization: `Bearer ${token}` };
  const leer = async (ruta) => (await fetch(`${servicio.url}/rest/v1/${ruta}`, { headers: h })).json();
  const [{ empresa_id: empresa }] = await leer('miembros?select=empresa_id');
  // The active client with the most recent plain payment.
  const pagos = await leer('pagos?select=id,cliente_id,fecha,estado,monto_abonado,abono_inicial,anulado_en&estado=eq.Pago&abono_inicial=eq.false&anulado_en=is.null&order=fecha.desc');
  const activos = await leer('clientes?select=id,nombre&estado_credito=eq.Activo');
  pagado = pagos.find((p) => activos.some((c) => c.id === p.cliente_id));
  cliente = activos.find((c) => c.id === pagado.cliente_id);
  // Enough clients for a second page of the joint view.
  const ya = (await leer('clientes?select=id')).length;
  for (let i = ya; i < 205; i++)
    await procedimiento(servicio, token, 'clientes_crear', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_datos: { nombre: `Zulema Prueba ${String(i).padStart(3, '0')}` },
      p_credito: {
        fecha: pagado.fecha, frecuencia_pago: 'Semanal', capital: 1000, pago_minimo: 100, interes_tipo: 'Sin interes',
        interes_valor: 0, interes_frecuencia: 'Mensual', mora_tipo: 'Sin mora', mora_valor: 0, plazo: null, entrega: 'Efectivo',
      },
    });
  total = (await leer('clientes?select=id')).length;
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

async function entrar({ vista, tema = 'light', ruta }) {
  const { p, errores, contexto } = await paginaConSesion(navegador, servicio.url, { vista, tema, opciones: { acceptDownloads: true } });
  await p.evaluate((r) => (location.hash = r), ruta);
  return { p, errores, contexto };
}

const monto = (n) => `$${Math.round(n).toLocaleString('en-US')}`;

describe('historiales', { concurrency: false }, () => {
  test('el historial de un cliente muestra cada fecha de cobro con lo que se registró', async () => {
    const { p, errores, contexto } = await entrar({ vista: ANCHA, ruta: `#/historiales/${cliente.id}` });
    const detalle = p.getByRole('region', { name: 'Historial del cliente' });
    await detalle.getByRole('heading', { name: cliente.nombre }).waitFor({ timeout: 15_000 });
    await detalle.getByRole('region', { name: 'Resumen del periodo' }).waitFor();
    // The latest payment's date shows its amount and opens the record.
    const celda = detalle.getByRole('button', { name: new RegExp(`^${pagado.fecha} · \\$`) });
    await celda.waitFor();
    assert.match(await celda.getAttribute('aria-label'), new RegExp(`^${pagado.fecha} · \\${monto(pagado.monto_abonado)}`));
    await capturar(p, 'historiales-individual-ancho-claro');
    // The workbook of this client, read back by openpyxl.
    const carpeta = mkdtempSync(join(tmpdir(), 'historial-'));
    try {
      const [descarga] = await Promise.all([p.waitForEvent('download'), p.getByRole('button', { name: 'Excel' }).click()]);
      const ruta = join(carpeta, descarga.suggestedFilename());
      assert.match(descarga.suggestedFilename(), /^historial_.+_\d{4}-\d{2}-\d{2}\.xlsx$/);
      await descarga.saveAs(ruta);
      const hoja = JSON.parse(
        execFileSync('/usr/bin/python3', [
          '-c',
          `import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb[wb.sheetnames[0]]
print(json.dumps({"hojas": wb.sheetnames, "filas": [list(r) for r in ws.iter_rows(values_only=True)], "congelado": ws.freeze_panes}, default=str))`,
          ruta,
        ]).toString(),
      );
      assert.equal(hoja.hojas[0], 'Historial_Rango');
      assert.equal(hoja.congelado, 'F4');
      assert.equal(hoja.filas[1][0], 'Nombre');
      assert.equal(hoja.filas[3][0], cliente.nombre);
      assert.ok(hoja.filas[3].includes(monto(pagado.monto_abonado)));
    } finally {
      rmSync(carpeta, { recursive: true, force: true });
    }
    // Remembered: leaving and coming back keeps the chosen period.
    await p.getByRole('button', { name: '6 meses' }).click();
    await p.evaluate(() => (location.hash = '#/clientes'));
    await p.evaluate(() => (location.hash = '#/historiales'));
    await p.getByRole('button', { name: '6 meses', pressed: true }).waitFor();
    // A recorded date opens its movement, where it can be corrected.
    await celda.click();
    await p.getByRole('dialog', { name: 'Detalle del movimiento' }).getByText(cliente.nombre).first().waitFor();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('la vista conjunta pagina de 200 en 200 clientes', async () => {
    const { p, errores, contexto } = await entrar({ vista: ANCHA, ruta: '#/historiales' });
    await p.getByRole('combobox', { name: 'Estado' }).selectOption('Todos');
    await p.getByRole('button', { name: 'Ver todos' }).click();
    await p.getByText(`${total} clientes · `, { exact: false }).waitFor({ timeout: 15_000 });
    await p.getByText(`1–200 de ${total}`).waitFor();
    assert.equal(await p.locator('tbody tr').count(), 200);
    await capturar(p, 'historiales-conjunta-ancho-claro');
    await p.getByRole('button', { name: 'Página siguiente' }).click();
    await p.getByText(`201–${total} de ${total}`).waitFor();
    assert.equal(await p.locator('tbody tr').count(), total - 200);
    // A name opens that client's individual view.
    const nombre = (await p.locator('tbody tr').first().getByRole('button').first().innerText()).trim();
    await p.locator('tbody tr').first().getByRole('button').first().click();
    await p.getByRole('region', { name: 'Historial del cliente' }).getByRole('heading', { name: nombre }).waitFor();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('abono al entregar, marcas de cambio de crédito y el estado que pide otra pantalla', async () => {
    const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
    const h = { apikey: servicio.clave, authorization: `Bearer ${token}` };
    const [{ empresa_id: empresa }] = await (await fetch(`${servicio.url}/rest/v1/miembros?select=empresa_id`, { headers: h })).json();
    const hoy = new Date().toISOString().slice(0, 10);
    const { cliente_id: id } = await procedimiento(servicio, token, 'clientes_crear_con_abono', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_datos: { nombre: 'Aurora Entrega', tiene_aval: false },
      p_credito: {
        fecha: hoy, frecuencia_pago: 'Semanal', capital: 1000, interes_tipo: 'Sin interes', interes_valor: 0,
        interes_frecuencia: 'Semanal', mora_tipo: 'Sin mora', mora_valor: 0, pago_minimo: 0, plazo: null, entrega: 'Efectivo',
      },
      p_abono: { monto: 200, forma_pago: 'Efectivo', cubre_primer_cobro: false },
    });
    const { p, errores, contexto } = await entrar({ vista: ANCHA, ruta: `#/historiales/${id}` });
    const detalle = p.getByRole('region', { name: 'Historial del cliente' });
    await detalle.getByRole('heading', { name: 'Aurora Entrega' }).waitFor({ timeout: 15_000 });
    // The delivery payment of this period, as in the client file, opening its record.
    const abonos = detalle.getByRole('region', { name: 'Abono al entregar el crédito' });
    await abonos.getByText('$200.00').waitFor();
    await abonos.getByText('Incluido en el total de esta semana. No cubre automáticamente el próximo cobro.').waitFor();
    await capturar(p, 'historiales-abono-entrega-ancho-claro');
    await abonos.getByRole('button', { name: 'Ver abono' }).click();
    const movimiento = p.getByRole('dialog', { name: 'Detalle del movimiento' });
    await movimiento.getByText('Aurora Entrega').first().waitFor();
    await movimiento.getByRole('button', { name: 'Cerrar' }).first().click();
    await movimiento.waitFor({ state: 'detached' });

    // In the joint view the new credit is marked in the period it was granted in.
    await p.getByRole('searchbox', { name: 'Buscar cliente o folio' }).fill('Aurora Entrega');
    await p.getByRole('button', { name: 'Ver todos' }).click();
    const marca = p.getByRole('button', { name: /^Aurora Entrega · \d{4}-\d{2}-\d{2} · Crédito nuevo$/ });
    await marca.waitFor({ timeout: 15_000 });
    assert.match(await marca.getAttribute('title'), /^Crédito nuevo · Préstamo \d+ · Fecha real \d{4}-\d{2}-\d{2} · Periodo de cobro \d{4}-\d{2}-\d{2} · Activa$/);
    await capturar(p, 'historiales-conjunta-marca-ancho-claro');
    await marca.click();
    const creditos = p.getByRole('dialog', { name: 'Créditos del cliente' });
    await creditos.getByText('Crédito nuevo', { exact: true }).waitFor();
    await p.keyboard.press('Escape');
    await creditos.waitFor({ state: 'detached' });

    // Another screen may ask for a state: it wins over the one remembered here.
    await p.getByRole('combobox', { name: 'Estado' }).selectOption('Todos');
    await p.evaluate(() => (location.hash = '#/'));
    await p.getByRole('button', { name: /^En buró/ }).click();
    await p.getByRole('button', { name: 'Vista individual' }).waitFor({ timeout: 15_000 });
    assert.equal(await p.getByRole('combobox', { name: 'Estado' }).inputValue(), 'Buro');
    // The rest of what was remembered stays: the search and the joint view.
    assert.equal(await p.getByRole('searchbox', { name: 'Buscar cliente o folio' }).inputValue(), 'Aurora Entrega');
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  for (const [vista, tema, nombre] of [
    [ANCHA, 'dark', 'ancho-oscuro'],
    [ANGOSTA, 'light', 'angosto-claro'],
    [ANGOSTA, 'dark', 'angosto-oscuro'],
  ]) {
    test(`historial en ventana ${nombre}`, async () => {
      const { p, errores, contexto } = await entrar({ vista, tema, ruta: `#/historiales/${cliente.id}` });
      await p.getByRole('region', { name: 'Historial del cliente' }).getByRole('heading', { name: cliente.nombre }).waitFor({ timeout: 15_000 });
      await capturar(p, `historiales-individual-${nombre}`);
      await p.getByRole('button', { name: 'Ver todos' }).click();
      await p.getByText('Desliza para ver las fechas. Toca un nombre para abrir su historial.').waitFor();
      await capturar(p, `historiales-conjunta-${nombre}`);
      assert.deepEqual(errores, []);
      await contexto.close();
    });
  }
});
