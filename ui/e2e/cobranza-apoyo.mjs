// What the collection journeys share: the demo administrator's direct calls to the service,
// clients created with a collection due today, one browser sign-in per file, and the four
// screenshots (two widths, two themes) of a screen.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { capturar } from './navegador.mjs';
import { raiz } from './servicio.mjs';

export const nucleo = await (await import(pathToFileURL(join(raiz, 'build', 'nucleo', 'nucleo.mjs')).href)).default();
export const ADMIN = { correo: 'admin@demo.example', contrasena: 'demo1234' };

// Reads and procedures as the demo administrator; every answer must be a success.
export async function conectarApi(servicio) {
  const base = { apikey: servicio.clave, 'content-type': 'application/json' };
  const token = await fetch(`${servicio.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: base,
    body: JSON.stringify({ email: ADMIN.correo, password: ADMIN.contrasena }),
  }).then((r) => r.json());
  assert.ok(token.access_token, JSON.stringify(token));
  const cabeceras = { ...base, authorization: `Bearer ${token.access_token}` };
  const leer = async (ruta) => {
    const r = await fetch(`${servicio.url}/rest/v1/${ruta}`, { headers: cabeceras });
    assert.equal(r.status, 200, await r.clone().text());
    return r.json();
  };
  const llamar = async (procedimiento, argumentos) => {
    const r = await fetch(`${servicio.url}/rest/v1/rpc/${procedimiento}`, { method: 'POST', headers: cabeceras, body: JSON.stringify(argumentos) });
    const cuerpo = await r.json();
    assert.equal(r.status, 200, JSON.stringify(cuerpo));
    return cuerpo;
  };
  const [{ empresa_id: empresa, usuario }] = await leer('miembros?select=empresa_id,usuario&rol=eq.administrador');
  const [negocio] = await leer(`empresas?select=zona_horaria&id=eq.${empresa}`);
  const hoy = () => new Intl.DateTimeFormat('en-CA', { timeZone: negocio.zona_horaria, year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date());

  // A weekly client whose credit began `dias` days ago (eight: a collection date is due today),
  // with an optional payment at delivery.
  async function clientePorCobrar(nombre, { capital = 1000, dias = 8, abono } = {}) {
    const alta = await llamar(abono ? 'clientes_crear_con_abono' : 'clientes_crear', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_datos: { nombre, telefono: '5500000000' },
      p_credito: {
        fecha: nucleo.sumarDias(hoy(), -dias),
        frecuencia_pago: 'Semanal',
        capital,
        interes_tipo: 'Sin interes',
        interes_valor: 0,
        interes_frecuencia: 'Semanal',
        mora_tipo: 'Sin mora',
        mora_valor: 0,
        pago_minimo: 100,
        plazo: null,
        entrega: 'Efectivo',
      },
      ...(abono ? { p_abono: abono } : {}),
    });
    return Number(alta.cliente_id);
  }
  // What another member's PC does: prepares and records at once.
  async function cobrarComoOtro(cliente, monto, estado = 'Pago') {
    const plan = await llamar('cobranza_preparar', { p_empresa: empresa, p_cliente: cliente, p_estado: estado });
    return llamar('cobranza_registrar', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_cliente: cliente,
      p_estado: estado,
      p_revision: plan.revision,
      p_monto: estado === 'Pago' ? monto : 0,
      p_confirmar_menor: false,
      p_forma_pago: estado === 'Pago' ? 'Efectivo' : null,
    });
  }
  const cliente = async (id) => (await leer(`clientes?select=saldo_actual,estado_credito&id=eq.${id}`))[0];
  const saldo = async (id) => Number((await cliente(id)).saldo_actual);
  // The client's collection records (delivery payments left out), oldest first.
  const cobros = async (id) =>
    (await leer(`pagos?select=estado,monto_abonado,origen&cliente_id=eq.${id}&abono_inicial=eq.false&anulado_en=is.null&order=id`)).map((f) => [
      f.estado,
      Number(f.monto_abonado),
      f.origen,
    ]);
  return { leer, llamar, empresa, usuario, hoy, clientePorCobrar, cobrarComoOtro, cliente, saldo, cobros };
}

// Signs the demo administrator in once (the service limits repeated password sign-ins) and
// returns the session for the file's browser contexts.
export async function sesionDelNavegador(navegador, servicio) {
  const contexto = await navegador.newContext();
  const p = await contexto.newPage();
  await p.goto(servicio.url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill(ADMIN.correo);
  await p.getByLabel('Contraseña', { exact: true }).fill(ADMIN.contrasena);
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('navigation').first().waitFor();
  const estado = await contexto.storageState();
  await contexto.close();
  return estado;
}

// A page at 1280×800 with that session, on /cobranza/<id>; errors of the page are collected.
export async function abrirPanel(navegador, servicio, sesion, id) {
  const contexto = await navegador.newContext({ viewport: { width: 1280, height: 800 }, storageState: sesion });
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(servicio.url);
  await p.getByRole('navigation').first().waitFor();
  await p.goto(`${servicio.url}/#/cobranza/${id}`);
  return { contexto, p, errores };
}

export async function capturarEnTodos(p, nombre) {
  for (const [ancho, alto, medida] of [
    [1280, 800, 'ancho'],
    [390, 844, 'angosto'],
  ]) {
    await p.setViewportSize({ width: ancho, height: alto });
    for (const tema of ['claro', 'oscuro']) {
      await p.evaluate((oscuro) => document.documentElement.classList.toggle('dark', oscuro), tema === 'oscuro');
      await p.waitForTimeout(150);
      await capturar(p, `${nombre}-${medida}-${tema}`);
    }
  }
  await p.evaluate(() => document.documentElement.classList.remove('dark'));
  await p.setViewportSize({ width: 1280, height: 800 });
}
