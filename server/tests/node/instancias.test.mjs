// Two service instances over one database, as behind a reverse proxy: payments to the same
// clients from 8 concurrent callers, each one prepared on one instance and registered on the
// other; one instance killed in the middle of a burst; and both period-close timers firing
// together. Every answered payment must be applied exactly once and every balance must equal
// the sum kept by the test itself.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { basePostgresNueva, borrarBasePostgres, lanzarServicio, servidorPostgres } from './lanzador.mjs';

const CAPITAL = 1000;
const ABONO = 10;
const CONCURRENTES = 8;
const AJUSTES = { cierres_cada_segundos: 1, argon2_memoria_kib: 8192, argon2_pasadas: 1 };

let carpeta, base, a, b, clave, cab, empresa, hoy, duena;

const haceDias = (n) => new Date(Date.parse(hoy + 'T12:00:00Z') - n * 86400000).toISOString().slice(0, 10);

// One call to one instance. A lost connection is answered { perdida: true }, never thrown:
// the caller decides what to send again.
async function rpc(instancia, nombre, cuerpo) {
  let r;
  try {
    r = await fetch(`${instancia.url}/rest/v1/rpc/${nombre}`, { method: 'POST', headers: cab, body: JSON.stringify(cuerpo) });
  } catch (e) {
    return { perdida: true, motivo: String(e) };
  }
  const texto = await r.text();
  const datos = texto ? JSON.parse(texto) : null;
  return r.ok ? { datos } : { error: datos?.message ?? texto, estado: r.status };
}

async function leer(instancia, ruta) {
  const r = await fetch(`${instancia.url}/rest/v1/${ruta}`, { headers: cab });
  assert.equal(r.status, 200, ruta);
  return r.json();
}

async function alta(nombre, desdeDias) {
  const r = await rpc(a, 'clientes_crear', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_datos: { nombre },
    p_credito: { fecha: haceDias(desdeDias), frecuencia_pago: 'Semanal', capital: CAPITAL, pago_minimo: 0, interes_tipo: 'Sin interes',
      interes_valor: 0, interes_frecuencia: 'Mensual', mora_tipo: 'Sin mora', mora_valor: 0, plazo: null, entrega: 'Efectivo' },
    p_clasificacion: null,
  });
  assert.equal(r.error, undefined, r.error);
  return r.datos.cliente_id;
}

// The earlier collection dates of a client, oldest first, as the service accepts them.
async function cobrosAnteriores(cliente, dias) {
  const fechas = [];
  for (let n = dias; n >= 1; n--) {
    const r = await rpc(a, 'cobranza_atrasada_preparar', {
      p_empresa: empresa, p_cliente: cliente, p_fecha: haceDias(n), p_recepcion: haceDias(n), p_monto: ABONO,
    });
    if (!r.error) fechas.push(haceDias(n));
    else assert.match(r.error, /no es un cobro anterior|entre el inicio del crédito/, r.error);
  }
  return fechas;
}

// An earlier payment: the plan from one instance, the registration on the other. A stale
// plan (another payment to the client landed in between) is prepared again under a new
// request identifier; a lost answer goes to `perdidas` with the exact request, to be sent
// again later under the same identifier.
async function pagar({ cliente, fecha }, prepara, registra, perdidas, duplicar = false) {
  for (let intento = 0; intento < 200; intento++) {
    const plan = await rpc(prepara(), 'cobranza_atrasada_preparar', {
      p_empresa: empresa, p_cliente: cliente, p_fecha: fecha, p_recepcion: fecha, p_monto: ABONO,
    });
    if (plan.perdida) continue;
    assert.equal(plan.error, undefined, plan.error);
    const pedido = {
      p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: cliente, p_fecha: fecha, p_recepcion: fecha,
      p_monto: ABONO, p_confirmar_menor: true, p_forma_pago: 'Efectivo', p_revision: plan.datos.revision,
    };
    const destinos = duplicar ? [a, b] : [registra()];
    const respuestas = await Promise.all(destinos.map((i) => rpc(i, 'cobranza_atrasada_registrar', pedido)));
    // The same request at both instances at once: one application, the same answer twice.
    if (duplicar) assert.deepEqual(respuestas[0], respuestas[1]);
    const r = respuestas[0];
    if (r.perdida) {
      perdidas.push(pedido);
      return;
    }
    if (r.error && /cambió/.test(r.error)) continue;
    assert.equal(r.error, undefined, `${cliente} ${fecha}: ${r.error}`);
    return;
  }
  assert.fail(`el pago de ${cliente} del ${fecha} no entró en 200 intentos`);
}

// The lost ones, sent again to the surviving instance with the same identifier and payload:
// applied before the crash, they answer what they answered then; else they apply now, or,
// when their plan went stale meanwhile, are refused and paid afresh.
async function reenviar(perdidas, vivo) {
  for (const pedido of perdidas) {
    const r = await rpc(vivo, 'cobranza_atrasada_registrar', pedido);
    assert.equal(r.perdida, undefined);
    if (r.error) {
      assert.match(r.error, /cambió/);
      await pagar({ cliente: pedido.p_cliente, fecha: pedido.p_fecha }, () => vivo, () => vivo, []);
    }
    // Sent once more, it is answered, never applied a second time.
    const otra = await rpc(vivo, 'cobranza_atrasada_registrar', pedido);
    if (!r.error) assert.deepEqual(otra, r);
  }
}

async function comprobarSaldos(clientes, fechasPorCliente) {
  const lista = clientes.join(',');
  const saldos = await leer(a, `clientes?select=id,saldo_actual&empresa_id=eq.${empresa}&id=in.(${lista})`);
  const pagos = await leer(a, `pagos?select=cliente_id,fecha,estado,monto_abonado&empresa_id=eq.${empresa}&cliente_id=in.(${lista})`);
  for (const c of clientes) {
    const suyos = pagos.filter((p) => p.cliente_id === c);
    const fechas = suyos.map((p) => p.fecha).sort();
    assert.deepEqual(fechas, [...fechasPorCliente.get(c)].sort(), `los pagos del cliente ${c}`);
    for (const p of suyos) assert.equal(p.monto_abonado, ABONO);
    const esperado = CAPITAL - ABONO * fechasPorCliente.get(c).length;
    assert.equal(saldos.find((s) => s.id === c).saldo_actual, esperado, `el saldo del cliente ${c}`);
  }
}

// Jobs over a few clients, interleaved so that concurrent callers meet on the same accounts.
function trabajos(clientes, fechas) {
  const lista = [];
  for (const fecha of fechas) for (const cliente of clientes) lista.push({ cliente, fecha });
  return lista;
}

async function rafaga(lista, { alAvanzar = () => {}, duplicarCada = 0 } = {}) {
  const perdidas = [];
  let siguiente = 0, hechos = 0;
  await Promise.all(
    Array.from({ length: CONCURRENTES }, async () => {
      while (siguiente < lista.length) {
        const k = siguiente++;
        const [x, y] = k % 2 ? [a, b] : [b, a];
        const vivo = (i) => (i.vivo ? i : a);
        await pagar(lista[k], () => vivo(x), () => vivo(y), perdidas, duplicarCada > 0 && k % duplicarCada === 0 && b.vivo);
        hechos++;
        await alAvanzar(hechos);
      }
    }),
  );
  return perdidas;
}

async function lanzar(nombre) {
  const s = await lanzarServicio({ ajustes: AJUSTES, datos: carpeta, base: base?.direccion });
  s.vivo = true;
  s.nombre = nombre;
  return s;
}

before(async () => {
  carpeta = mkdtempSync(join(tmpdir(), 'tandara-instancias-'));
  // On the PostgreSQL layer both instances share one fresh database of the test server.
  if (servidorPostgres) base = basePostgresNueva();
  // Both start at once on an empty database: one applies the migrations, the other waits.
  [a, b] = await Promise.all([lanzar('a'), lanzar('b')]);
  clave = a.clave;
  assert.equal(b.clave, clave);
  for (const s of [a, b]) {
    const salud = await (await fetch(`${s.url}/salud`)).json();
    assert.equal(salud.estado, 'ok');
    assert.equal(salud.motor, servidorPostgres ? 'postgresql' : 'sqlite');
    assert.equal(salud.esquema, salud.esquema_programa);
  }
  // An owner signs up on one instance and is signed in on the other: sessions are shared.
  const correo = (duena = `duena-${Date.now()}@instancias.example`);
  const otp = await fetch(`${a.url}/auth/v1/otp`, {
    method: 'POST', headers: { apikey: clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: correo, create_user: true }),
  });
  assert.equal(otp.status, 200);
  const codigo = a.ultimoCorreo(correo).texto.match(/\b(\d{6})\b/)[1];
  const sesion = await (await fetch(`${b.url}/auth/v1/verify`, {
    method: 'POST', headers: { apikey: clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: correo, token: codigo, type: 'email' }),
  })).json();
  assert.ok(sesion.access_token, JSON.stringify(sesion));
  cab = { apikey: clave, authorization: `Bearer ${sesion.access_token}`, 'content-type': 'application/json' };
  const creada = await fetch(`${a.url}/functions/v1/usuarios`, {
    method: 'POST', headers: cab, body: JSON.stringify({ accion: 'crear_empresa', nombre_dueno: 'Dora Sedes', nombre_empresa: 'Préstamos Dos Sedes', contrasena: 'secreto-1234' }),
  });
  assert.equal(creada.status, 200, await creada.clone().text());
  const miembros = await leer(b, 'miembros?select=empresa_id,empresas(zona_horaria)');
  empresa = miembros[0].empresa_id;
  hoy = new Intl.DateTimeFormat('en-CA', { timeZone: miembros[0].empresas.zona_horaria }).format(new Date());
});

after(async () => {
  await a?.detener();
  await b?.detener();
  if (carpeta) rmSync(carpeta, { recursive: true, force: true });
  if (base) borrarBasePostgres(base.nombre);
});

test('pagos a los mismos clientes por las dos instancias se aplican una vez y cuadran', async () => {
  const clientes = [];
  // Two accounts for 8 callers: four writers at a time on each.
  for (let i = 0; i < 2; i++) clientes.push(await alta(`Dos Sedes ${i}`, 7 * 30));
  const fechas = await cobrosAnteriores(clientes[0], 7 * 30);
  assert.ok(fechas.length >= 28, `cobros anteriores: ${fechas}`);
  const perdidas = await rafaga(trabajos(clientes, fechas), { duplicarCada: 5 });
  assert.deepEqual(perdidas, []);
  await comprobarSaldos(clientes, new Map(clientes.map((c) => [c, fechas])));
});

test('una instancia que muere a mitad de la ráfaga no pierde ni duplica pagos', async () => {
  const clientes = [];
  for (let i = 0; i < 2; i++) clientes.push(await alta(`Caída ${i}`, 7 * 30));
  const fechas = await cobrosAnteriores(clientes[0], 7 * 30);
  const lista = trabajos(clientes, fechas);
  let muerta;
  const perdidas = await rafaga(lista, {
    alAvanzar: async (hechos) => {
      if (hechos === Math.floor(lista.length / 2) && !muerta) {
        b.vivo = false;
        muerta = b.matar();
        await muerta;
      }
    },
  });
  assert.ok(muerta, 'la instancia b no se detuvo');
  await reenviar(perdidas, a);
  await comprobarSaldos(clientes, new Map(clientes.map((c) => [c, fechas])));
  // The killed instance comes back on the same database and sees the same balances.
  b = await lanzar('b');
  const saldos = await leer(b, `clientes?select=id,saldo_actual&empresa_id=eq.${empresa}&id=in.(${clientes.join(',')})`);
  for (const s of saldos) assert.equal(s.saldo_actual, CAPITAL - ABONO * fechas.length);
});

test('con los dos temporizadores encendidos cada periodo vencido se cierra una vez', async () => {
  const clientes = [];
  for (let i = 0; i < 3; i++) clientes.push(await alta(`Cierre ${i}`, 7 * 6));
  const fechas = await cobrosAnteriores(clientes[0], 7 * 6);
  assert.ok(fechas.length >= 4);
  // As if both instances had been off for weeks: the periods after the first collection
  // date are open again, and both timers (every second) find them due at the same moment.
  const hasta = haceDias(7 * 6 + 1);
  ejecutarSql(`UPDATE libro_empresas SET cerrado_hasta = '${hasta}' WHERE empresa_id = '${empresa}'`);
  const lista = clientes.join(',');
  let faltas = [];
  for (const limite = Date.now() + 30_000; Date.now() < limite; await new Promise((r) => setTimeout(r, 200))) {
    faltas = await leer(a, `pagos?select=cliente_id,fecha,estado&empresa_id=eq.${empresa}&cliente_id=in.(${lista})`);
    if (faltas.length >= clientes.length * fechas.length) break;
  }
  // A second close, had there been one, would write its misses within a few more ticks.
  await new Promise((r) => setTimeout(r, 3000));
  faltas = await leer(b, `pagos?select=cliente_id,fecha,estado&empresa_id=eq.${empresa}&cliente_id=in.(${lista})`);
  for (const c of clientes) {
    const suyas = faltas.filter((f) => f.cliente_id === c);
    assert.deepEqual(suyas.map((f) => f.fecha).sort(), fechas, `las faltas del cliente ${c}`);
    for (const f of suyas) assert.equal(f.estado, 'Falta');
  }
});

test('una renovación repetida en las dos instancias a la vez rota el token una sola vez', async () => {
  const entrar = await (await fetch(`${a.url}/auth/v1/token?grant_type=password`, {
    method: 'POST', headers: { apikey: clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: duena, password: 'secreto-1234' }),
  })).json();
  assert.ok(entrar.refresh_token, JSON.stringify(entrar));
  const renovar = (s, token) => fetch(`${s.url}/auth/v1/token?grant_type=refresh_token`, {
    method: 'POST', headers: { apikey: clave, 'content-type': 'application/json' }, body: JSON.stringify({ refresh_token: token }),
  }).then(async (r) => ({ estado: r.status, cuerpo: await r.json() }));
  let token = entrar.refresh_token;
  for (let vuelta = 0; vuelta < 10; vuelta++) {
    // A PC whose answer was slow asks again through the other instance at the same moment.
    const [x, y] = await Promise.all([renovar(a, token), renovar(b, token)]);
    assert.equal(x.estado, 200, JSON.stringify(x.cuerpo));
    assert.equal(y.estado, 200, JSON.stringify(y.cuerpo));
    assert.equal(x.cuerpo.refresh_token, y.cuerpo.refresh_token, 'una sola cadena de tokens');
    token = x.cuerpo.refresh_token;
    // The session lives on in both instances.
    for (const s of [a, b]) {
      const r = await fetch(`${s.url}/auth/v1/user`, { headers: { apikey: clave, authorization: `Bearer ${y.cuerpo.access_token}` } });
      assert.equal(r.status, 200);
    }
  }
});

// A statement on the shared database, outside the service (what an operator's tool would do).
function ejecutarSql(sql) {
  if (base) return execFileSync('psql', ['-X', '-q', '-v', 'ON_ERROR_STOP=1', '-h', servidorPostgres, '-U', 'tandara', '-d', base.nombre, '-c', sql], { encoding: 'utf8' });
  return execFileSync('sqlite3', [join(carpeta, 'nube.db'), '.timeout 30000', sql], { encoding: 'utf8' });
}
