// The shift close and the cash box end to end, in Debian's Chromium against the real service
// with the demo business: the collaborator collects (through the service), records an expense
// in the shared dialog, counts short, saves the cut and can only sign out; the administrator
// records and voids a fund on Caja / Finanzas and edits the expense types; the figures on the
// screens are read back from the service. Screenshots at both widths and in both themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar } from './navegador.mjs';
import { entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

let servicio;
let navegador;
let empresa;
let tokenAdmin;
let tokenCobrador;

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };
const hoy = () => new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Mexico_City' }).format(new Date());

async function leer(token, tabla, consulta) {
  const r = await fetch(`${servicio.url}/rest/v1/${tabla}?${consulta}`, {
    headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
  });
  assert.equal(r.status, 200, await r.clone().text());
  return r.json();
}

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  tokenAdmin = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  tokenCobrador = await entrarDirecto(servicio, 'cobrador+demo@acceso.tandara.invalid', 'demo1234');
  empresa = (await leer(tokenAdmin, 'miembros', 'select=empresa_id'))[0].empresa_id;
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

async function entrar({ vista, administrador, tema = 'light' }) {
  const contexto = await navegador.newContext({ viewport: vista });
  await contexto.addInitScript((t) => localStorage.setItem('tandara-tema', t), tema);
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  if (administrador) {
    await p.getByRole('tab', { name: 'Administrador' }).click();
    await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  } else {
    await p.getByRole('tab', { name: 'Colaborador' }).click();
    await p.getByLabel('Código del negocio').fill('demo');
    await p.getByLabel('Usuario', { exact: true }).fill('cobrador');
  }
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
  return { p, contexto, errores };
}

async function irA(p, destino) {
  await p.evaluate((d) => (location.hash = d), `#${destino}`);
}

async function mirar(p, nombre) {
  await p.waitForTimeout(300);
  await capturar(p, nombre);
}

// A client of the administrator's and one payment of the collaborator's, through the service.
async function cobroDelColaborador(nombre, monto) {
  // Signing out from the screens ends every session of the member: sign in afresh.
  tokenCobrador = await entrarDirecto(servicio, 'cobrador+demo@acceso.tandara.invalid', 'demo1234');
  const desde = new Date(Date.parse(hoy() + 'T12:00:00Z') - 14 * 86400000).toISOString().slice(0, 10);
  const alta = await procedimiento(servicio, tokenAdmin, 'clientes_crear', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_datos: { nombre }, p_clasificacion: null,
    p_credito: {
      fecha: desde, frecuencia_pago: 'Semanal', capital: 2000, pago_minimo: 0, interes_tipo: 'Sin interes', interes_valor: 0,
      interes_frecuencia: 'Mensual', mora_tipo: 'Sin mora', mora_valor: 0, plazo: null, entrega: 'Efectivo',
    },
  });
  const plan = await procedimiento(servicio, tokenCobrador, 'cobranza_preparar', { p_empresa: empresa, p_cliente: alta.cliente_id, p_estado: 'Pago' });
  await procedimiento(servicio, tokenCobrador, 'cobranza_registrar', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: alta.cliente_id, p_estado: 'Pago', p_revision: plan.revision,
    p_monto: monto, p_confirmar_menor: true, p_forma_pago: 'Efectivo',
  });
}

describe('cierre de turno', () => {
  test('el colaborador gasta, cuenta de menos, guarda el corte y solo puede cerrar sesión', async () => {
    await cobroDelColaborador('E2E Turno', 300);
    const { p, errores } = await entrar({ vista: ANCHA, administrador: false });
    await irA(p, '/turno');
    await p.getByText('Total cobrado').first().waitFor();
    const tarjeta = p.getByRole('region', { name: 'Efectivo', exact: true });
    await tarjeta.getByText('1 movimiento(s) · esperado $300.00').waitFor();

    // An expense through the shared dialog enters this shift.
    await p.getByRole('button', { name: 'Registrar gasto, retiro o fondo' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Movimiento de caja' });
    // The demo business has one payment form: no form buttons, and that form is sent.
    assert.equal(await dialogo.getByRole('group', { name: 'Forma de pago' }).count(), 0);
    await dialogo.getByLabel('Monto ($)').fill('50');
    await dialogo.getByRole('button', { name: 'Guardar' }).click();
    await dialogo.getByText('Elige el tipo de gasto.').waitFor();
    await dialogo.getByRole('button', { name: 'Gasolina' }).click();
    await dialogo.getByRole('button', { name: 'Guardar' }).click();
    await p.getByText('Gasto de $50.00 registrado.').waitFor();
    await dialogo.waitFor({ state: 'detached' });
    await tarjeta.getByText('2 movimiento(s) · esperado $250.00').waitFor();
    await tarjeta.getByText('Cobrado $300.00 − salidas $50.00 = debe haber $250.00').waitFor();

    // Nothing typed: the save names the form and sends nothing.
    await p.getByRole('button', { name: 'Guardar corte y cerrar turno' }).click();
    await p.getByText('Escribe cuánto hay de Efectivo.').waitFor();
    await p.getByLabel('Efectivo contado en caja').fill('$240');
    await tarjeta.getByText('Faltan $10.00').waitFor();
    await p.getByLabel('Razón de la diferencia (opcional)').fill('Se dio cambio de más');
    await mirar(p, 'turno-ancho-claro');
    await p.getByRole('button', { name: 'Guardar corte y cerrar turno' }).click();

    const guardado = p.getByRole('dialog', { name: /^Corte #\d+ guardado$/ });
    await guardado.waitFor();
    const id = Number((await guardado.getByRole('heading').innerText()).match(/#(\d+)/)[1]);
    const ticket = await guardado.getByLabel('Vista previa del ticket').innerText();
    assert.match(ticket, /CORTE DE CAJA/);
    assert.match(ticket, /\$240\.00/);
    await mirar(p, 'turno-corte-guardado-ancho-claro');
    // Neither Escape nor a click outside closes it.
    await p.keyboard.press('Escape');
    await p.mouse.click(5, 5);
    await p.waitForTimeout(200);
    assert.equal(await guardado.isVisible(), true);

    // What the screen showed is what the service stored.
    const [corte] = await leer(tokenAdmin, 'cortes_turno', `select=id,usuario,cobrado_total,diferencia_total,razon,por_forma,cambios_posteriores&empresa_id=eq.${empresa}&id=eq.${id}`);
    assert.equal(corte.usuario, 'cobrador');
    assert.equal(corte.cobrado_total, 300);
    assert.equal(corte.diferencia_total, -10);
    assert.equal(corte.razon, 'Se dio cambio de más');
    assert.deepEqual(corte.por_forma, [{ forma: 'Efectivo', registrado: 250, contado: 240, diferencia: -10 }]);
    const resumen = await procedimiento(servicio, tokenCobrador, 'turno_resumen', { p_empresa: empresa });
    assert.equal(resumen.desde, null);
    assert.equal(resumen.cobrado_total, 0);

    await guardado.getByRole('button', { name: 'Terminar y cerrar sesión' }).click();
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).or(p.getByRole('button', { name: 'Entrar' })).first().waitFor({ timeout: 15_000 });
    assert.deepEqual(errores, []);
  });

  test('en ventana angosta y tema oscuro la pantalla del turno y la lista de cortes se leen', async () => {
    await cobroDelColaborador('E2E Angosta', 150);
    const { p, errores } = await entrar({ vista: ANGOSTA, administrador: false, tema: 'dark' });
    await irA(p, '/turno');
    await p.getByLabel('Efectivo contado en caja').fill('150');
    await p.getByText('Cuadra').waitFor();
    await mirar(p, 'turno-angosto-oscuro');
    await irA(p, '/informes?ver=cortes');
    await p.getByText(/\d+ corte\(s\)/).waitFor();
    await p.getByRole('button', { name: /^Reimprimir corte #\d+$/ }).first().waitFor();
    await mirar(p, 'cortes-angosto-oscuro');
    assert.deepEqual(errores, []);
  });

  test('tras perder la respuesta del corte, el reintento manda la misma solicitud y hay un solo corte', async () => {
    await cobroDelColaborador('E2E Reintento', 200);
    const { p, contexto, errores } = await entrar({ vista: ANCHA, administrador: false });
    const cuerpos = [];
    let primera = true;
    // The first cut reaches the service, and its answer is lost on the way back.
    await contexto.route('**/rest/v1/rpc/turno_cerrar', async (ruta) => {
      cuerpos.push(ruta.request().postDataJSON());
      const respuesta = await ruta.fetch();
      if (primera) {
        primera = false;
        await ruta.abort('failed');
      } else {
        await ruta.fulfill({ response: respuesta });
      }
    });
    const contar = async () =>
      (await leer(tokenAdmin, 'cortes_turno', `select=id&empresa_id=eq.${empresa}&usuario=eq.cobrador&fecha=eq.${hoy()}`)).length;
    const antes = await contar();
    await irA(p, '/turno');
    const campo = p.getByLabel('Efectivo contado en caja');
    await campo.fill('200');
    await p.getByRole('button', { name: 'Guardar corte y cerrar turno' }).click();
    await p.getByText('Se perdió la respuesta de red. Pulsa reintentar para verificar sin duplicar la operación.').waitFor();
    assert.equal(await campo.isDisabled(), true);
    assert.equal(await contar(), antes + 1);  // it was applied
    await p.getByRole('button', { name: 'Reintentar guardar el corte' }).click();
    const guardado = p.getByRole('dialog', { name: /^Corte #\d+ guardado$/ });
    await guardado.waitFor();
    assert.equal(cuerpos.length, 2);
    assert.equal(cuerpos[1].p_solicitud, cuerpos[0].p_solicitud);
    assert.deepEqual(cuerpos[1], cuerpos[0]);
    assert.equal(await contar(), antes + 1);
    await guardado.getByRole('button', { name: 'Terminar y cerrar sesión' }).click();
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).or(p.getByRole('button', { name: 'Entrar' })).first().waitFor({ timeout: 15_000 });
    assert.deepEqual(errores.filter((e) => !/fetch/i.test(e)), []);
  });

  test('el recordatorio de un corte de un día anterior lleva a Cerrar turno', async () => {
    const { p, contexto } = await entrar({ vista: ANCHA, administrador: false });
    // The service's own answer is tested apart; here the screen's reaction to a pending date.
    await contexto.route('**/rest/v1/rpc/turno_pendiente_anterior', (r) => r.fulfill({ status: 200, contentType: 'application/json', body: '"2026-03-02"' }));
    await p.reload();
    const aviso = p.getByRole('dialog', { name: 'Falta tu corte de caja' });
    await aviso.waitFor({ timeout: 15_000 });
    await aviso.getByText('Tienes cobros desde el 2 mar 2026 que no están en ningún corte. Haz tu corte para cuadrar la caja.').waitFor();
    await mirar(p, 'recordatorio-corte-ancho-claro');
    await aviso.getByRole('button', { name: 'Hacer corte ahora' }).click();
    await p.locator('header h1').filter({ hasText: /^Cerrar turno$/ }).waitFor();
    assert.equal(await aviso.count(), 0);
  });
});

describe('caja y finanzas', () => {
  test('el administrador registra y anula un fondo; las cifras son las del servicio', async () => {
    const { p, errores } = await entrar({ vista: ANCHA, administrador: true });
    await irA(p, '/caja');
    await p.getByText('Entró', { exact: true }).waitFor();
    const rango = { p_empresa: empresa, p_desde: new Date(Date.parse(hoy() + 'T12:00:00Z') - 6 * 86400000).toISOString().slice(0, 10), p_hasta: hoy() };
    const moneda = (n) => '$' + Number(n).toLocaleString('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 }).replace('$-', '-$');
    const comprobarCifras = async () => {
      const f = await procedimiento(servicio, tokenAdmin, 'finanzas_resumen', rango);
      for (const [titulo, valor] of [['Entró', f.entradas], ['Salió', f.salidas], ['Por cobrar hoy', f.cartera.por_cobrar]]) {
        const esperado = valor < 0 ? '-' + moneda(-valor) : moneda(valor);
        await p.waitForFunction(([t, e]) => [...document.querySelectorAll('p')].some((el) => el.textContent === t && el.nextElementSibling?.textContent === e), [titulo, esperado]);
      }
      return f;
    };
    const antes = await comprobarCifras();

    await p.getByRole('button', { name: 'Gasto, retiro o fondo' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Movimiento de caja' });
    await dialogo.getByRole('button', { name: 'Fondo' }).click();
    await dialogo.getByText('Se mete dinero a la caja (por ejemplo, para prestar).').waitFor();
    await dialogo.getByLabel('Monto ($)').fill('1,500');
    await dialogo.getByRole('button', { name: 'Guardar' }).click();
    await dialogo.getByText('Escribe el motivo.').waitFor();
    await dialogo.getByLabel('Motivo').fill('Para prestar mañana');
    await dialogo.getByRole('button', { name: 'Guardar' }).click();
    await p.getByText('Fondo de $1,500.00 registrado.').waitFor();
    const despues = await comprobarCifras();
    assert.equal(Math.round((despues.entradas - antes.entradas) * 100), 150000);
    const fila = p.locator('tr', { hasText: 'Para prestar mañana' });
    await fila.waitFor();
    await mirar(p, 'caja-ancho-claro');

    // Void with a reason given in the prompt.
    p.once('dialog', (d) => d.accept('Se registró de más'));
    await fila.getByRole('button', { name: 'Anular' }).click();
    await p.getByText('Movimiento anulado.').waitFor();
    await fila.getByText('Anulado: Se registró de más').waitFor();
    assert.equal(await fila.getByRole('button', { name: 'Anular' }).count(), 0);
    const anulado = await comprobarCifras();
    assert.equal(anulado.entradas, antes.entradas);
    // Rows other operations wrote (loans) offer no void.
    const prestamo = p.locator('tr', { hasText: 'Préstamo' }).first();
    if (await prestamo.count()) assert.equal(await prestamo.getByRole('button', { name: 'Anular' }).count(), 0);
    assert.deepEqual(errores, []);
  });

  test('en ventana angosta la tabla de caja cabe; los tipos de gasto: repetido sin importar mayúsculas, agregar y guardar', async () => {
    const { p, errores } = await entrar({ vista: ANGOSTA, administrador: true, tema: 'dark' });
    await irA(p, '/caja');
    // The movement table fits the narrow window.
    const tabla = p.getByRole('table');
    await tabla.waitFor();
    await p.getByRole('button', { name: 'Anular' }).first().waitFor();
    const ancho = await tabla.evaluate((t) => ({ tabla: t.scrollWidth, caja: t.parentElement.clientWidth }));
    assert.ok(ancho.tabla <= ancho.caja, `la tabla no cabe: ${JSON.stringify(ancho)}`);
    await tabla.scrollIntoViewIfNeeded();
    await mirar(p, 'caja-movimientos-angosta-oscuro');
    // The expense types live in the administration's "Caja" tab, linked from here.
    await p.getByRole('link', { name: 'Tipos de gasto' }).click();
    await p.getByRole('tab', { name: 'Caja', selected: true }).waitFor();
    const editor = p.getByRole('region', { name: 'Tipos de gasto' });
    await editor.getByRole('button', { name: 'Quitar Gasolina' }).waitFor();
    const guardar = editor.getByRole('button', { name: 'Guardar tipos de gasto' });
    assert.equal(await guardar.isDisabled(), true);
    const campo = editor.getByPlaceholder('Nuevo tipo (ej. Renta)');
    await campo.fill('GASOLINA');
    await campo.press('Enter');
    await editor.getByText('Ese tipo ya está.').waitFor();
    await campo.fill('Luz y agua');
    await editor.getByRole('button', { name: 'Agregar' }).click();
    await editor.getByRole('button', { name: 'Quitar Papelería' }).click();
    await guardar.click();
    await p.getByText('Tipos de gasto guardados.').waitFor();
    const [fila] = await leer(tokenAdmin, 'empresas', `select=tipos_gasto&id=eq.${empresa}`);
    assert.deepEqual(fila.tipos_gasto, ['Gasolina', 'Sueldos', 'Renta', 'Comida', 'Luz y agua']);
    await mirar(p, 'tipos-gasto-angosta-oscuro');
    assert.deepEqual(errores, []);
  });
});
