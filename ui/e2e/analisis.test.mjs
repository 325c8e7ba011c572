// The client analysis dialog end to end against the real service: opened from a demo client's
// file, the summary, three questions (one of them a renewal proposal and its follow-up), a
// report answer that moves the report range, and the workbook read back by openpyxl.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { abrirNavegador, capturar, paginaConSesion } from './navegador.mjs';
import { entrarDirecto, iniciarServicio } from './servicio.mjs';

let servicio;
let navegador;
let cliente;

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const h = { apikey: servicio.clave, authorization: `Bearer ${token}` };
  // The active client with the most records.
  const pagos = await (await fetch(`${servicio.url}/rest/v1/pagos?select=cliente_id`, { headers: h })).json();
  const cuantos = new Map();
  for (const p of pagos) cuantos.set(p.cliente_id, (cuantos.get(p.cliente_id) ?? 0) + 1);
  const activos = await (await fetch(`${servicio.url}/rest/v1/clientes?select=id,nombre&estado_credito=eq.Activo`, { headers: h })).json();
  activos.sort((a, b) => (cuantos.get(b.id) ?? 0) - (cuantos.get(a.id) ?? 0));
  cliente = activos[0];
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

async function abrirAnalisis({ vista, tema = 'light' }) {
  const { p, errores, contexto } = await paginaConSesion(navegador, servicio.url, { vista, tema, opciones: { acceptDownloads: true } });
  await p.evaluate((id) => (location.hash = `#/clientes/${id}`), cliente.id);
  await p.getByRole('button', { name: 'Analizar cliente' }).click();
  const dialogo = p.getByRole('dialog', { name: `Análisis del cliente ${cliente.nombre} · Folio ${cliente.id}` });
  await dialogo.getByText('Lectura del historial').waitFor({ timeout: 15_000 });
  return { p, dialogo, errores, contexto };
}

async function preguntar(dialogo, texto) {
  const antes = await dialogo.getByText('Análisis del historial').count();
  await dialogo.getByLabel('Pregunta sobre el cliente').fill(texto);
  await dialogo.getByRole('button', { name: 'Enviar pregunta' }).click();
  await dialogo.getByText('Análisis del historial').nth(antes).waitFor();
  return dialogo.getByRole('article').nth(antes);
}

describe('análisis del cliente', { concurrency: false }, () => {
  test('resumen, tres preguntas con una propuesta de renovación, reporte y Excel', async () => {
    const { p, dialogo, errores, contexto } = await abrirAnalisis({ vista: ANCHA });
    await dialogo.getByText('Constancia registrada').waitFor();
    await dialogo.getByText(/^Datos del servidor al /).waitFor();
    await capturar(p, 'analisis-resumen-ancho-claro');

    await dialogo.getByRole('tab', { name: 'Preguntas' }).click();
    await dialogo.getByText('¿Qué quieres revisar?').waitFor();
    const faltas = await preguntar(dialogo, '¿Cuántas faltas tiene?');
    await faltas.getByRole('heading', { name: 'Faltas registradas' }).waitFor();
    const calificacion = await preguntar(dialogo, '¿Cuál es su calificación?');
    await calificacion.getByRole('heading', { name: 'Calificación del cliente' }).waitFor();
    await calificacion.getByText(/^Ver \d+ movimiento\(s\) de respaldo$/).click();
    await calificacion.getByText(/^\d+ de \d+ movimientos$/).first().waitFor();

    const propuesta = await preguntar(dialogo, 'Pide 2000, total 2800 en 14 semanas');
    await propuesta.getByRole('heading', { name: 'Elementos para decidir' }).waitFor();
    await propuesta.getByText('Propuesta entendida').waitFor();
    // A follow-up resumes the remembered proposal with the new term.
    const seguimiento = await preguntar(dialogo, '¿y en 10 semanas?');
    await seguimiento.getByText(/^Retomo la propuesta anterior/).waitFor();
    await capturar(p, 'analisis-preguntas-ancho-claro');

    // A report answer moves the report range and opens its tab.
    const reporte = await preguntar(dialogo, 'Reporte de este mes');
    await reporte.getByRole('button', { name: 'Ver este reporte' }).click();
    await dialogo.getByText('Reporte del cliente').waitFor();
    await dialogo.getByText(/^Movimientos del periodo \(\d+\)$/).waitFor();
    await dialogo.getByRole('button', { name: 'Ver toda la historia' }).click();
    await capturar(p, 'analisis-reporte-ancho-claro');

    const carpeta = mkdtempSync(join(tmpdir(), 'analisis-'));
    try {
      const [descarga] = await Promise.all([p.waitForEvent('download'), dialogo.getByRole('button', { name: 'Excel' }).click()]);
      assert.match(descarga.suggestedFilename(), new RegExp(`^Analisis_cliente_${cliente.id}_\\d{4}-\\d{2}-\\d{2}_\\d{4}-\\d{2}-\\d{2}\\.xlsx$`));
      const ruta = join(carpeta, descarga.suggestedFilename());
      await descarga.saveAs(ruta);
      const leido = JSON.parse(
        execFileSync('/usr/bin/python3', [
          '-c',
          `import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({n: [[c for c in r] for r in wb[n].iter_rows(values_only=True)] for n in wb.sheetnames}, default=str))`,
          ruta,
        ]).toString(),
      );
      assert.deepEqual(Object.keys(leido), ['Resumen', 'Movimientos', 'Plan actual', 'Préstamos']);
      assert.deepEqual(leido.Resumen[0], ['Concepto', 'Dato']);
      assert.deepEqual(leido.Resumen[1], ['Cliente', cliente.nombre]);
      assert.equal(leido.Movimientos[0][0], 'ID');
      assert.ok(leido.Movimientos.length > 1);
    } finally {
      rmSync(carpeta, { recursive: true, force: true });
    }
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  for (const [vista, tema, nombre] of [
    [ANCHA, 'dark', 'ancho-oscuro'],
    [ANGOSTA, 'light', 'angosto-claro'],
    [ANGOSTA, 'dark', 'angosto-oscuro'],
  ]) {
    test(`pestañas en ventana ${nombre}`, async () => {
      const { p, dialogo, errores, contexto } = await abrirAnalisis({ vista, tema });
      await capturar(p, `analisis-resumen-${nombre}`);
      await dialogo.getByRole('tab', { name: 'Preguntas' }).click();
      await dialogo.getByRole('button', { name: 'Atrasos' }).click();
      await dialogo.getByRole('heading', { name: 'Monto atrasado y saldo' }).waitFor();
      await capturar(p, `analisis-preguntas-${nombre}`);
      await dialogo.getByRole('tab', { name: 'Reporte' }).click();
      await dialogo.getByText('Reporte del cliente').waitFor();
      await capturar(p, `analisis-reporte-${nombre}`);
      assert.deepEqual(errores, []);
      await contexto.close();
    });
  }
});
