// The capture queue's banner and replay in Debian's Chromium against the real service: two
// captures waiting on this device survive a reload while the service cannot be reached, the
// banner follows the connection, and once the service answers they go up exactly once (rows
// read back from the service).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { abrirNavegador, capturar } from './navegador.mjs';
import { iniciarServicio, raiz } from './servicio.mjs';

const nucleo = await (await import(pathToFileURL(join(raiz, 'build', 'nucleo', 'nucleo.mjs')).href)).default();

const SIN_CONEXION = 'Sin conexión: los pagos y faltas que captures se guardan en este equipo y se suben solos al volver el internet.';
const ADMIN = { correo: 'admin@demo.example', contrasena: 'demo1234' };

let servicio;
let navegador;
let api;

// The service's REST interface with the administrator's session, from this process.
async function conectarApi() {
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
  return { leer, llamar };
}

// A weekly client whose credit began eight days ago: one of its collection dates is due today.
async function clientePorCobrar(empresa, nombre) {
  const [negocio] = await api.leer(`empresas?select=zona_horaria&id=eq.${empresa}`);
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: negocio.zona_horaria, year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date());
  const alta = await api.llamar('clientes_crear', {
    p_solicitud: crypto.randomUUID(),
    p_empresa: empresa,
    p_datos: { nombre, telefono: '5500000000' },
    p_credito: {
      fecha: nucleo.sumarDias(hoy, -8),
      frecuencia_pago: 'Semanal',
      capital: 1000,
      interes_tipo: 'Sin interes',
      interes_valor: 0,
      interes_frecuencia: 'Semanal',
      mora_tipo: 'Sin mora',
      mora_valor: 0,
      pago_minimo: 100,
      plazo: null,
      entrega: 'Efectivo',
    },
  });
  const id = Number(alta.cliente_id);
  const plan = await api.llamar('cobranza_preparar', { p_empresa: empresa, p_cliente: id, p_estado: 'Pago' });
  const [cliente] = await api.leer(`clientes?select=saldo_actual,estado_credito&id=eq.${id}`);
  return { id, nombre, fecha: plan.fecha, saldo: Number(cliente.saldo_actual), estado: cliente.estado_credito };
}

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  api = await conectarApi();
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

describe('cola de capturas sin conexión', { concurrency: false }, () => {
  test('dos capturas guardadas esperan sin servicio, sobreviven la recarga y suben una vez al volver', async () => {
    const [{ empresa_id: empresa, usuario }] = await api.leer('miembros?select=empresa_id,usuario&rol=eq.administrador');
    const clientes = [await clientePorCobrar(empresa, 'Cola Uno'), await clientePorCobrar(empresa, 'Cola Dos')];
    // The entries the collection dialog hands to the queue when the service cannot be reached.
    const entradas = clientes.map((c, i) => ({
      id: crypto.randomUUID(),
      tipo: 'cobro',
      clienteId: c.id,
      clienteNombre: c.nombre,
      estado: i === 0 ? 'Pago' : 'Falta',
      monto: i === 0 ? 150 : 0,
      formaPago: i === 0 ? 'Efectivo' : null,
      confirmarMenor: false,
      capturadoEn: new Date().toISOString(),
      fecha: c.fecha,
      saldoVisto: c.saldo,
      estadoVisto: c.estado,
      usuario,
    }));
    const clave = nucleo.claveDeCola(empresa, usuario);

    const contexto = await navegador.newContext({ viewport: { width: 1280, height: 800 } });
    const p = await contexto.newPage();
    const errores = [];
    p.on('pageerror', (e) => errores.push(e.message));
    // The service's upload cannot be reached, as when the connection drops on the way.
    let subidasIntentadas = 0;
    const sinServicio = (ruta) => {
      subidasIntentadas++;
      return ruta.abort('internetdisconnected');
    };
    await p.route('**/rest/v1/rpc/cola_aplicar', sinServicio);
    await p.goto(servicio.url);
    await p.evaluate(([k, v]) => localStorage.setItem(k, v), [clave, JSON.stringify(entradas)]);
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
    await p.getByRole('tab', { name: 'Administrador' }).click();
    await p.getByLabel('Correo electrónico').fill(ADMIN.correo);
    await p.getByLabel('Contraseña', { exact: true }).fill(ADMIN.contrasena);
    await p.getByRole('button', { name: 'Entrar' }).click();

    // Online with entries: the driver tries at once, the connection fails quietly, both wait.
    const aviso = p.locator('[data-ranura="aviso"] [role="status"]');
    await aviso.filter({ hasText: 'Hay capturas sin conexión por subir. 2 por subir.' }).waitFor({ timeout: 15_000 });
    await p.waitForFunction(() => !document.querySelector('[data-ranura="aviso"] button[aria-busy]'));
    assert.ok(subidasIntentadas >= 1);
    assert.equal(await aviso.getByRole('button', { name: 'Subir ahora' }).isEnabled(), true);
    await p.waitForTimeout(300);
    await capturar(p, 'cola-aviso-en-linea-ancho-claro');
    await p.setViewportSize({ width: 390, height: 844 });
    const caja = await aviso.getByRole('button', { name: 'Subir ahora' }).boundingBox();
    assert.ok(caja && caja.x + caja.width <= 390, `el botón se sale: ${JSON.stringify(caja)}`);
    await capturar(p, 'cola-aviso-en-linea-angosto-claro');
    await p.setViewportSize({ width: 1280, height: 800 });

    // "Subir ahora" without the service: the notice that there is no connection yet.
    await aviso.getByRole('button', { name: 'Subir ahora' }).click();
    await p.getByText('Todavía no hay conexión con el servidor.').waitFor();

    // A reload keeps them (they live on the device).
    const intentosAntes = subidasIntentadas;
    await p.reload();
    await aviso.filter({ hasText: '2 por subir.' }).waitFor({ timeout: 15_000 });
    // The new run tries at once too; it ends before the device goes offline.
    await p.waitForFunction(() => !document.querySelector('[data-ranura="aviso"] button[aria-busy]'));
    assert.ok(subidasIntentadas > intentosAntes);
    const finDelIntento = Date.now();

    // The device goes offline: the offline text and the count, no button.
    await contexto.setOffline(true);
    await aviso.filter({ hasText: `${SIN_CONEXION} 2 por subir.` }).waitFor();
    assert.equal(await aviso.getByRole('button').count(), 0);
    await p.setViewportSize({ width: 390, height: 844 });
    await p.evaluate(() => document.documentElement.classList.add('dark'));
    await p.waitForTimeout(300);
    await capturar(p, 'cola-aviso-sin-conexion-angosto-oscuro');
    await p.evaluate(() => document.documentElement.classList.remove('dark'));
    await p.setViewportSize({ width: 1280, height: 800 });

    // The connection and the service come back: the queue goes up by itself, once. (A return
    // within 5 s of the last attempt waits for the 60 s round instead; this one comes later.)
    await p.unroute('**/rest/v1/rpc/cola_aplicar', sinServicio);
    await p.waitForTimeout(Math.max(0, finDelIntento + 5_500 - Date.now()));
    await contexto.setOffline(false);
    await p.getByText('Se subieron 2 capturas sin conexión.').waitFor({ timeout: 15_000 });
    await aviso.waitFor({ state: 'detached' });
    assert.equal(await p.evaluate((k) => localStorage.getItem(k), clave), '[]');

    for (const [i, c] of clientes.entries()) {
      const filas = await api.leer(`pagos?select=estado,origen,capturado_por,anulado_en&cliente_id=eq.${c.id}&fecha=eq.${c.fecha}`);
      assert.deepEqual(filas, [{ estado: entradas[i].estado, origen: 'cola', capturado_por: usuario, anulado_en: null }]);
    }

    // Offline with nothing queued: only the offline text.
    await contexto.setOffline(true);
    await aviso.filter({ hasText: SIN_CONEXION }).waitFor();
    assert.equal(await aviso.locator('strong').count(), 0);
    await contexto.setOffline(false);
    await aviso.waitFor({ state: 'detached' });
    assert.deepEqual(errores, []);
    await contexto.close();
  });
});
