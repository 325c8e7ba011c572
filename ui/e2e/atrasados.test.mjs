// Late collection and the dashboard end to end on the demo business: the summary adds up to
// the service's list, a follow-up noted from the weekly management shows at once on the
// client's card (when the week's management is open; otherwise its closed banner), the
// cashier gets the limited dashboard, and the period navigator goes back and forth; wide and
// narrow windows, light and dark themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { abrirNavegador, capturar } from './navegador.mjs';
import { entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

let servicio;
let navegador;
let lista;
let empresa;

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const r = await fetch(`${servicio.url}/rest/v1/miembros?select=empresa_id`, {
    headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
  });
  empresa = (await r.json())[0].empresa_id;
  lista = await procedimiento(servicio, token, 'atrasados_lista', { p_empresa: empresa });
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

// Every page a frame of the interface sends to print(), as the frame held it then.
function vigilarImpresion() {
  window.__impresos = [];
  const descriptor = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow');
  Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
    configurable: true,
    get() {
      const ventana = descriptor.get.call(this);
      if (ventana && !ventana.__vigilada) {
        ventana.__vigilada = true;
        const imprimir = ventana.print.bind(ventana);
        ventana.print = () => {
          window.__impresos.push(ventana.document.documentElement.outerHTML);
          imprimir();
        };
      }
      return ventana;
    },
  });
}

async function entrar({ vista, tema = 'light', cajero = false, hash = '#/atrasados' }) {
  const contexto = await navegador.newContext({ viewport: vista });
  await contexto.addInitScript((t) => localStorage.setItem('tandara-tema', t), tema);
  await contexto.addInitScript(vigilarImpresion);
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  if (cajero) {
    await p.getByRole('tab', { name: 'Colaborador' }).click();
    await p.getByLabel('Código del negocio').fill('demo');
    await p.getByLabel('Usuario').fill('cobrador');
  } else {
    await p.getByRole('tab', { name: 'Administrador' }).click();
    await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  }
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
  await p.evaluate((h) => (location.hash = h), hash);
  return { p, errores, contexto };
}

async function mirar(p, nombre) {
  await p.waitForTimeout(300);
  await capturar(p, nombre);
}

describe('atrasados y tablero', { concurrency: false }, () => {
  test('resumen y gestión semanal: una llamada anotada se ve en seguida', async () => {
    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    await p.getByText('Clientes atrasados', { exact: true }).waitFor();
    const cifra = p.getByText('Clientes atrasados', { exact: true }).locator('..');
    assert.match(await cifra.innerText(), new RegExp(`\\b${lista.clientes.length}\\b`));
    await mirar(p, 'atrasados-resumen-ancho-claro');
    // The workbook: one sheet per lateness bucket, every late client on "Todos".
    const carpeta = mkdtempSync(join(tmpdir(), 'atrasados-'));
    try {
      const [descarga] = await Promise.all([p.waitForEvent('download'), p.getByRole('button', { name: 'Excel' }).click()]);
      assert.match(descarga.suggestedFilename(), /^atrasados_\d{4}-\d{2}-\d{2}\.xlsx$/);
      const ruta = join(carpeta, descarga.suggestedFilename());
      await descarga.saveAs(ruta);
      const libro = JSON.parse(
        execFileSync('/usr/bin/python3', [
          '-c',
          `import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({"hojas": wb.sheetnames, "todos": [list(r) for r in wb["Todos"].iter_rows(values_only=True)]}, default=str))`,
          ruta,
        ]).toString(),
      );
      assert.deepEqual(libro.hojas, ['Todos', '1 semana', '2 semanas', '3 semanas', '4 semanas', '5 o más semanas']);
      const celdas = new Set(libro.todos.flat());
      for (const c of lista.clientes) assert.ok(celdas.has(c.nombre), `${c.nombre} falta en la hoja Todos`);
    } finally {
      rmSync(carpeta, { recursive: true, force: true });
    }

    const gestion = lista.gestion_cobro;
    const pendientes = gestion.abierta ? gestion.clientes.length : 0;
    await p.getByRole('button', { name: `Gestión (${pendientes})` }).click();
    await p.getByRole('heading', { name: 'Gestión del cobro' }).waitFor();
    if (!gestion.abierta) {
      await p.getByText('Gestión semanal cerrada').waitFor();
      await p.getByText('No hay gestión activa en este momento.').waitFor();
      await mirar(p, 'atrasados-gestion-cerrada-ancho-claro');
    } else {
      await p.getByText(`Cobro del`, { exact: false }).first().waitFor();
      // A client not attended yet today: note a call and watch it move to "Atendidos hoy".
      await p.getByRole('tab', { name: /^Pendientes hoy/ }).click();
      const tarjeta = p.getByRole('list', { name: 'Pendientes del cobro' }).getByRole('listitem').first();
      const nombre = (await tarjeta.getByRole('button').first().innerText()).trim();
      await mirar(p, 'atrasados-gestion-ancho-claro');
      await tarjeta.getByRole('button', { name: 'Anotar' }).click();
      const dialogo = p.getByRole('dialog', { name: `Anotar · ${nombre}` });
      await dialogo.getByRole('radio', { name: 'Llamada' }).click();
      await dialogo.getByLabel(/¿Qué dijo\?/).fill('Promete pasar a pagar el sábado');
      await mirar(p, 'atrasados-anotar-ancho-claro');
      await dialogo.getByRole('button', { name: 'Guardar' }).click();
      await p.getByText('Anotado').first().waitFor();
      await dialogo.waitFor({ state: 'detached' });
      await p.getByRole('tab', { name: /^Atendidos hoy/ }).click();
      const atendida = p.getByRole('list', { name: 'Pendientes del cobro' }).getByRole('listitem').filter({ hasText: nombre });
      await atendida.getByText('Atendido hoy').waitFor();
      await atendida.getByText(/^Llamada .* · Promete pasar a pagar el sábado$/).waitFor();
    }
    await p.getByRole('button', { name: 'Resumen' }).click();
    await p.getByText('Atraso acumulado por cliente').waitFor();
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('imprimir la lista de visitas y el reporte de atrasados', async () => {
    // Read again: the previous journey may have attended someone today.
    const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
    const lista = await procedimiento(servicio, token, 'atrasados_lista', { p_empresa: empresa });
    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    await p.getByText('Atraso acumulado por cliente').waitFor();
    const atendidos = lista.clientes.filter((c) => c.atendido_hoy).length;
    await p.getByRole('button', { name: 'Visitas', exact: true }).click();
    const visitas = p.getByRole('dialog', { name: /^Lista de visitas \(\d+\)$/ });
    await visitas.waitFor();
    // Attended clients are left out while the box is ticked.
    await visitas.getByText(new RegExp(`^Lista de visitas \\(${lista.clientes.length - atendidos}\\)$`)).waitFor();
    const ticket = await visitas.getByLabel('Vista del ticket').innerText();
    const primero = lista.clientes.find((c) => !c.atendido_hoy);
    assert.ok(ticket.includes(primero.nombre.slice(0, 20)), ticket);
    await mirar(p, 'atrasados-visitas-ancho-claro');
    await visitas.getByRole('button', { name: 'Imprimir o PDF' }).click();
    await p.waitForFunction(() => window.__impresos.length === 1);
    const impreso = await p.evaluate(() => window.__impresos[0]);
    assert.ok(impreso.includes(primero.nombre.slice(0, 20)));
    await visitas.getByRole('button', { name: 'Cerrar' }).click();

    await p.getByRole('button', { name: 'PDF', exact: true }).click();
    const reporte = p.getByRole('dialog', { name: /^Reporte PDF/ });
    await reporte.getByRole('checkbox').uncheck();
    await reporte.getByText(new RegExp(`^Reporte PDF \\(${lista.clientes.length}\\)$`)).waitFor();
    await reporte.getByRole('button', { name: 'Imprimir o PDF' }).click();
    await p.waitForFunction(() => window.__impresos.length === 2);
    const pagina = await p.evaluate(() => window.__impresos[1]);
    assert.ok(pagina.includes('Clientes atrasados · Todos'));
    assert.ok(pagina.includes(`${lista.clientes.length} cliente(s)`));
    for (const c of lista.clientes) assert.ok(pagina.includes(c.nombre), c.nombre);
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('recordatorios diarios: más avisos guardados en este equipo', async () => {
    const { p, errores, contexto } = await entrar({ vista: ANCHA });
    await p.getByText('Atraso acumulado por cliente').waitFor();
    await p.getByRole('button', { name: 'Recordatorios diarios' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Recordatorios diarios' });
    await dialogo.getByText(/^Hoy pendientes: \d+ de \d+$/).waitFor();
    assert.equal(await dialogo.getByRole('switch', { name: 'Activar avisos de atrasados' }).getAttribute('aria-checked'), 'true');
    await dialogo.getByLabel('Avisos al día').selectOption('5');
    await dialogo.getByLabel('Hora del aviso 5').waitFor();
    await mirar(p, 'atrasados-recordatorios-ancho-claro');
    await dialogo.getByRole('button', { name: 'Guardar horarios y sonido' }).click();
    await p.getByText('Horarios y sonido guardados en este dispositivo.').waitFor();
    await dialogo.getByRole('switch', { name: 'Activar avisos de atrasados' }).click();
    await p.getByText('Recordatorios desactivados.').waitFor();
    await dialogo.getByRole('button', { name: 'Listo' }).click();
    const guardado = await p.evaluate(() => [localStorage.getItem('tandara.recordatorios.preferencias'), localStorage.getItem('tandara.recordatorios.atrasados')]);
    assert.deepEqual(JSON.parse(guardado[0]), { horarios: ['09:00', '09:30', '10:00', '13:30', '18:00'], sonido: 'llamada' });
    assert.equal(guardado[1], '0');
    await p.getByRole('button', { name: 'Recordatorios diarios' }).click();
    assert.equal(await p.getByRole('dialog', { name: 'Recordatorios diarios' }).getByRole('switch').getAttribute('aria-checked'), 'false');
    assert.equal(await p.getByRole('dialog', { name: 'Recordatorios diarios' }).getByLabel(/^Hora del aviso \d+$/).count(), 5);
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('tablero completo, navegación de periodos y día elegido', async () => {
    const { p, errores, contexto } = await entrar({ vista: ANCHA, hash: '#/' });
    await p.getByText('La semana de cobro').waitFor();
    await p.getByText('Salud de la cartera').waitFor();
    await mirar(p, 'tablero-ancho-claro');
    await p.getByRole('button', { name: 'Periodo anterior' }).click();
    await p.getByRole('button', { name: 'Actual' }).waitFor();
    await p.getByText('Operación del periodo').waitFor();
    // A past period's collection day: the day dialog lists who paid, adding up to the bar.
    const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
    const actualR = await procedimiento(servicio, token, 'dashboard_resumen', { p_empresa: empresa, p_fecha: null });
    const previo = new Date(Date.parse(`${actualR.semana.desde}T12:00:00Z`) - 86400000).toISOString().slice(0, 10);
    const pasado = await procedimiento(servicio, token, 'dashboard_resumen', { p_empresa: empresa, p_fecha: previo });
    const dia = pasado.dias.find((d) => d.cobrado > 0);
    const barras = p.getByRole('img', { name: 'Cobrado por día' }).getByRole('button');
    await barras.nth(pasado.dias.indexOf(dia)).click();
    const dialogo = p.getByRole('dialog');
    await dialogo.getByText(/pago\(s\) registrado\(s\) ese día\.$/).waitFor();
    const filas = await dialogo.getByRole('list', { name: 'Pagos del día' }).getByRole('listitem').count();
    assert.ok(filas > 0);
    const formato = new Intl.NumberFormat('es-MX', { style: 'currency', currency: 'MXN' }).format(dia.cobrado);
    await dialogo.getByText(formato, { exact: true }).waitFor();
    await mirar(p, 'tablero-dia-ancho-claro');
    await dialogo.getByRole('button', { name: 'Cerrar' }).click();
    await p.getByRole('button', { name: 'Periodo siguiente' }).click();
    await p.getByText('Operación actual').waitFor();
    assert.equal(await p.getByRole('button', { name: 'Actual' }).count(), 0);
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('la semana de cobro: cambiar de semana, filtrar y ver el reporte', async () => {
    const token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
    const actual = await procedimiento(servicio, token, 'informes_semana', { p_empresa: empresa, p_fecha: null });
    const { p, errores, contexto } = await entrar({ vista: ANCHA, hash: '#/informes?ver=semana' });
    const cobroDel = (s) => p.getByText(`Cobro del ${s}`, { exact: true });
    const corta = (f) => new Intl.DateTimeFormat('es-MX', { day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' }).format(new Date(`${f}T12:00:00Z`)).replace('.', '');
    await p.getByRole('group', { name: 'Filtrar la semana' }).waitFor();
    await p.getByRole('button', { name: new RegExp(`^${actual.filas.length}\\s*Todos$`) }).waitFor();
    await mirar(p, 'semana-ancho-claro');
    // The week before: "Actual" shows up and the next week can be asked for.
    await p.getByRole('button', { name: 'Semana anterior' }).click();
    await p.getByRole('button', { name: 'Actual' }).waitFor();
    assert.equal(await p.getByRole('button', { name: 'Semana siguiente' }).isEnabled(), true);
    assert.equal(await cobroDel(corta(actual.fecha)).count(), 0);
    // A closed week's payments carry their form and collector.
    await p.getByRole('cell', { name: 'Efectivo' }).first().waitFor();
    const faltas = p.getByRole('button', { name: /Faltas$/ });
    await faltas.click();
    assert.equal(await faltas.getAttribute('aria-pressed'), 'true');
    await p.getByRole('button', { name: 'Semana siguiente' }).click();
    await p.getByRole('button', { name: 'Actual' }).waitFor({ state: 'detached' });
    assert.equal(await p.getByRole('button', { name: /Todos$/ }).getAttribute('aria-pressed'), 'true');
    await p.getByRole('tab', { name: 'Reporte sem.' }).click();
    await p.getByText('Resumen financiero').waitFor();
    await p.getByText('Comportamiento de clientes').waitFor();
    await mirar(p, 'reporte-ancho-claro');
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  test('el cajero ve el tablero limitado', async () => {
    const { p, errores, contexto } = await entrar({ vista: ANCHA, cajero: true, hash: '#/' });
    await p.getByText('Mis cobros de hoy').waitFor();
    await p.getByText('clientes con cobro registrado').waitFor();
    assert.equal(await p.getByText('Salud de la cartera').count(), 0);
    assert.equal(await p.getByText('Tendencias').count(), 0);
    await mirar(p, 'tablero-cajero-ancho-claro');
    // Without the full view the late list is the weekly management alone.
    await p.evaluate(() => (location.hash = '#/atrasados'));
    await p.getByRole('heading', { name: 'Gestión del cobro' }).waitFor();
    assert.equal(await p.getByRole('button', { name: 'Resumen' }).count(), 0);
    assert.equal(await p.getByText('Atraso acumulado por cliente').count(), 0);
    assert.deepEqual(errores, []);
    await contexto.close();
  });

  for (const tema of ['light', 'dark']) {
    test(`capturas angostas y anchas en tema ${tema}`, async () => {
      for (const [vista, nombre] of [[ANGOSTA, 'angosto'], [ANCHA, 'ancho']]) {
        const { p, errores, contexto } = await entrar({ vista, tema });
        await p.getByText('Atraso acumulado por cliente').waitFor();
        await mirar(p, `atrasados-${nombre}-${tema}`);
        await p.getByRole('button', { name: /^Gestión \(\d+\)$/ }).click();
        await p.getByRole('heading', { name: 'Gestión del cobro' }).waitFor();
        await mirar(p, `atrasados-gestion-${nombre}-${tema}`);
        await p.evaluate(() => (location.hash = '#/'));
        await p.getByText('La semana de cobro').waitFor();
        await mirar(p, `tablero-${nombre}-${tema}`);
        await p.evaluate(() => (location.hash = '#/informes?ver=semana'));
        await p.getByRole('group', { name: 'Filtrar la semana' }).waitFor();
        await mirar(p, `semana-${nombre}-${tema}`);
        await p.evaluate(() => (location.hash = '#/informes?ver=reporte'));
        await p.getByText('Resumen financiero').waitFor();
        await mirar(p, `reporte-${nombre}-${tema}`);
        assert.deepEqual(errores, []);
        await contexto.close();
      }
    });
  }
});
