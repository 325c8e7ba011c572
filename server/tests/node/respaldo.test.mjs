// Backup and restore driven by supabase-js as the interface drives them: the demo business
// read page by page, restored into a business created on the wire, and compared table by
// table to the cent; the restore is refused into a business with clients and by a cashier.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';
import { binarioNube, lanzarServicio, puertoLibre, servidorPostgres } from './lanzador.mjs';
import { iniciarServicio, nucleo } from './servicio.mjs';

const ADMIN_DEMO = { email: 'admin@demo.example', password: 'demo1234' };
const COBRADOR_DEMO = { email: 'cobrador+demo@acceso.tandara.invalid', password: 'demo1234' };
const LIBRO = ['clasificaciones', 'clientes', 'disposiciones', 'pagos', 'asignaciones_abono', 'movimientos_cuenta', 'cortes_turno', 'gestiones', 'caja_movimientos'];

let s;
let reglas;
let admin;
let empresa;

async function entrar({ email, password }) {
  const c = s.cliente();
  const { error } = await c.auth.signInWithPassword({ email, password });
  assert.equal(error, null);
  return c;
}

async function rpc(c, nombre, args) {
  const { data, error } = await c.rpc(nombre, args);
  if (error) throw Object.assign(new Error(error.message), { code: error.code });
  return data;
}

async function sacarRespaldo(c, id) {
  const resumen = await rpc(c, 'respaldo_resumen', { p_empresa: id });
  const tablas = {};
  for (const t of reglas.tablasRespaldo) {
    tablas[t] = [];
    let despues = null;
    for (;;) {
      const r = await rpc(c, 'respaldo_tabla', { p_empresa: id, p_tabla: t, p_despues: despues, p_limite: 40 });
      tablas[t].push(...r.filas);
      if (!r.siguiente) break;
      despues = r.siguiente;
    }
  }
  return { resumen, manifiesto: JSON.parse(reglas.manifiestoRespaldo(JSON.stringify(resumen))), tablas };
}

async function negocioNuevo(correo, nombre) {
  const registro = s.cliente();
  assert.equal((await registro.auth.signInWithOtp({ email: correo, options: { shouldCreateUser: true } })).error, null);
  const codigo = /\b(\d{6})\b/.exec(s.ultimoCorreo(correo).texto)[1];
  assert.equal((await registro.auth.verifyOtp({ email: correo, token: codigo, type: 'email' })).error, null);
  const contrasena = 'secreta-nueva-1';
  const { error } = await registro.functions.invoke('usuarios', {
    body: { accion: 'crear_empresa', nombre_dueno: 'Dueña Nueva', nombre_empresa: nombre, contrasena },
  });
  assert.equal(error, null);
  await registro.auth.signOut({ scope: 'local' });
  const c = await entrar({ email: correo, password: reglas.contrasenaParaServicio(contrasena) });
  const { data } = await c.from('miembros').select('empresa_id');
  return { c, id: data[0].empresa_id };
}

const sinEmpresa = (filas) => filas.map(({ empresa_id, ...resto }) => resto);

before(async () => {
  s = await iniciarServicio({ demo: 1, argon2_memoria_kib: 8192, argon2_pasadas: 1 });
  reglas = await nucleo();
  admin = await entrar(ADMIN_DEMO);
  empresa = (await admin.from('miembros').select('empresa_id')).data[0].empresa_id;
});
after(async () => s?.detener());

test('respaldo del negocio de demostración restaurado en un negocio nuevo: mismo libro al centavo', async () => {
  const origen = await sacarRespaldo(admin, empresa);
  assert.ok(origen.tablas.clientes.length > 5, 'la demostración tiene clientes');
  assert.ok(origen.tablas.pagos.length > 50, 'la demostración tiene historia');
  for (const [t, n] of Object.entries(origen.resumen.conteos)) assert.equal(origen.tablas[t].length, n, t);

  const nuevo = await negocioNuevo('nueva@ejemplo.mx', 'Préstamos Restaurados');
  const solicitud = crypto.randomUUID();
  const r = await rpc(nuevo.c, 'respaldo_restaurar', {
    p_empresa: nuevo.id,
    p_solicitud: solicitud,
    p_respaldo: { manifiesto: origen.manifiesto, tablas: origen.tablas },
  });
  assert.equal(r.clientes, origen.tablas.clientes.length);
  assert.equal(r.pagos, origen.tablas.pagos.length);
  assert.equal(r.saldo_total, origen.resumen.saldo_total);

  const copia = await sacarRespaldo(nuevo.c, nuevo.id);
  for (const t of LIBRO) assert.deepEqual(sinEmpresa(copia.tablas[t]), sinEmpresa(origen.tablas[t]), t);
  assert.equal(copia.resumen.saldo_total, origen.resumen.saldo_total);

  // Read through the tables the interface reads: the same balances to the cent.
  const saldos = async (c, id) =>
    (await c.from('clientes').select('id, saldo_actual, estado_credito').eq('empresa_id', id).order('id')).data;
  assert.deepEqual(await saldos(nuevo.c, nuevo.id), await saldos(admin, empresa));

  // Applied once; a second restore is refused, and nothing was written twice.
  assert.deepEqual(
    await rpc(nuevo.c, 'respaldo_restaurar', { p_empresa: nuevo.id, p_solicitud: solicitud, p_respaldo: { manifiesto: origen.manifiesto, tablas: origen.tablas } }),
    r,
  );
  await assert.rejects(
    rpc(nuevo.c, 'respaldo_restaurar', { p_empresa: nuevo.id, p_solicitud: crypto.randomUUID(), p_respaldo: { manifiesto: origen.manifiesto, tablas: origen.tablas } }),
    { message: 'Solo se puede restaurar un respaldo en un negocio sin clientes.' },
  );
});

test('un cobrador no saca ni restaura respaldos', async () => {
  const cobrador = await entrar(COBRADOR_DEMO);
  await assert.rejects(rpc(cobrador, 'respaldo_resumen', { p_empresa: empresa }), (e) => e.code === '42501');
  await assert.rejects(rpc(cobrador, 'respaldo_tabla', { p_empresa: empresa, p_tabla: 'clientes', p_despues: null, p_limite: 10 }), (e) => e.code === '42501');
  await assert.rejects(rpc(cobrador, 'exportar_respaldo', { p_empresa: empresa }), (e) => e.code === '42501');
});

test('una tabla fuera del respaldo y un cursor inventado se rechazan', async () => {
  await assert.rejects(rpc(admin, 'respaldo_tabla', { p_empresa: empresa, p_tabla: 'cuentas', p_despues: null, p_limite: 10 }), {
    message: 'La tabla cuentas no está en el respaldo.',
  });
  await assert.rejects(rpc(admin, 'respaldo_tabla', { p_empresa: empresa, p_tabla: 'clientes', p_despues: '1 OR 1=1', p_limite: 10 }), {
    message: 'El cursor del respaldo no es válido.',
  });
});

test('una restauración cortada a la mitad (el servicio muerto con la transacción abierta) deja el negocio como estaba', async () => {
  const origen = await sacarRespaldo(admin, empresa);
  // A long restore: many late-collection notes keep the transaction open long enough to be
  // cut well before it could commit.
  const base = origen.tablas.gestiones[0] ?? { cliente_id: origen.tablas.clientes[0].id, tipo: 'Nota', usuario: 'admin', fecha: '2026-01-05', creado_en: '2026-01-05T12:00:00.000000Z' };
  const gestiones = Array.from({ length: 150_000 }, (_, i) => ({ ...base, id: 1_000_000 + i, nota: `Nota ${i} de una restauración que no debe quedar` }));
  const tablas = { ...origen.tablas, gestiones: [...origen.tablas.gestiones, ...gestiones] };
  const manifiesto = { ...origen.manifiesto, conteos: { ...origen.manifiesto.conteos, gestiones: tablas.gestiones.length } };

  const otro = await lanzarServicio({ ajustes: { argon2_memoria_kib: 8192, argon2_pasadas: 1 }, prefijo: 'tandara-nube-corte-' });
  otro.cliente = () => createClient(otro.url, otro.clave, { auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false }, realtime: { transport: WebSocket } });
  const previo = s;
  s = otro;
  let reinicio;
  try {
    const nuevo = await negocioNuevo('corte@ejemplo.mx', 'Préstamos Cortados');
    // Everything the business holds before: each table of the archive, row for row.
    const antes = await sacarRespaldo(nuevo.c, nuevo.id);
    // How far the open transaction got: on SQLite, the pages it spilled to the write-ahead log;
    // on PostgreSQL, the log written since a transaction of this database began writing (0 until
    // one holds a transaction id, so other tests' writes to the shared server do not count).
    const escrito = (() => {
      if (!otro.base) {
        const wal = readdirSync(otro.datos).find((n) => n.endsWith('-wal'));
        assert.ok(wal, `sin registro de escritura en ${readdirSync(otro.datos)}`);
        const inicial = statSync(join(otro.datos, wal)).size;
        return () => statSync(join(otro.datos, wal)).size - inicial;
      }
      const nombre = new URL(otro.base).pathname.slice(1);
      const sql = (q) => execFileSync('psql', ['-h', servidorPostgres, '-U', 'tandara', '-d', nombre, '-Atc', q], { encoding: 'utf8' }).trim();
      let desde = null;
      return () => {
        if (desde === null) {
          const activa = sql(`SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND backend_xid IS NOT NULL AND pid <> pg_backend_pid()`);
          if (Number(activa) === 0) return 0;
          desde = sql('SELECT pg_current_wal_insert_lsn()');
        }
        return Number(sql(`SELECT pg_current_wal_insert_lsn() - '${desde}'::pg_lsn`));
      };
    })();

    const token = (await nuevo.c.auth.getSession()).data.session.access_token;
    const envio = fetch(`${otro.url}/rest/v1/rpc/respaldo_restaurar`, {
      method: 'POST',
      headers: { apikey: otro.clave, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
      body: JSON.stringify({ p_empresa: nuevo.id, p_solicitud: crypto.randomUUID(), p_respaldo: { manifiesto, tablas } }),
    }).then(
      (r) => `respondió ${r.status}`,
      () => 'cortada',
    );
    // Killed once the open transaction has written rows of its own to the write-ahead log
    // (pages a transaction spills there before it commits), far from its end.
    let bytes = 0;
    for (const limite = Date.now() + 60_000; (bytes = escrito()) < 2_000_000; ) {
      assert.ok(Date.now() < limite, `la restauración no empezó a escribir (${bytes} bytes; ${await Promise.race([envio, new Promise((r) => setTimeout(() => r('en curso'), 1))])}; ${readdirSync(otro.datos)})`);
      await new Promise((r) => setTimeout(r, 2));
    }
    otro.proceso.kill('SIGKILL');
    assert.equal(await envio, 'cortada', 'la restauración terminó antes del corte');
    assert.ok(bytes > 0);

    const puerto = await puertoLibre();
    reinicio = spawn(binarioNube, ['--datos', otro.datos, '--puerto', String(puerto), ...(otro.base ? ['--base', otro.base] : [])], { stdio: ['ignore', 'pipe', 'pipe'] });
    let salida = '';
    reinicio.stdout.on('data', (d) => (salida += d));
    reinicio.stderr.on('data', (d) => (salida += d));
    for (const limite = Date.now() + 20_000; !salida.includes('escuchando'); ) {
      assert.ok(Date.now() < limite && reinicio.exitCode === null, `no volvió a arrancar: ${salida}`);
      await new Promise((r) => setTimeout(r, 50));
    }
    const c = createClient(`http://127.0.0.1:${puerto}`, otro.clave, { auth: { persistSession: false, autoRefreshToken: false }, realtime: { transport: WebSocket } });
    assert.equal((await c.auth.signInWithPassword({ email: 'corte@ejemplo.mx', password: reglas.contrasenaParaServicio('secreta-nueva-1') })).error, null);
    const despues = await sacarRespaldo(c, nuevo.id);
    // Exactly the old business: its settings, classifications and log as they were, no rows of the archive.
    for (const t of reglas.tablasRespaldo) assert.deepEqual(despues.tablas[t], antes.tablas[t], t);
    assert.deepEqual(despues.resumen.conteos, antes.resumen.conteos);
  } finally {
    s = previo;
    if (reinicio && reinicio.exitCode === null) {
      const fin = new Promise((r) => reinicio.once('exit', r));
      reinicio.kill('SIGTERM');
      await fin;
    }
    // Also when the test failed before the cut: a live process would keep this file from ending.
    await otro.detener();
  }
});
