// The ledger through supabase-js, as the interface calls it: registration, the reads of a
// client file, a collection and its repetition, the queue sharing its key space, and the
// refusals (permissions, another business, a stale plan, a reused identifier).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { iniciarServicio } from './servicio.mjs';

const ADMIN_DEMO = { email: 'admin@demo.example', password: 'demo1234' };
const COBRADOR_DEMO = { email: 'cobrador+demo@acceso.tandara.invalid', password: 'demo1234' };

async function entrar(acceso) {
  const c = servicio.cliente();
  const { error } = await c.auth.signInWithPassword(acceso);
  if (error) throw error;
  return c;
}

let servicio, admin, cobrador, empresa, hoy;

const haceDias = (n) => new Date(Date.parse(hoy + 'T12:00:00Z') - n * 86400000).toISOString().slice(0, 10);
const credito = (extra = {}) => ({
  fecha: haceDias(14), frecuencia_pago: 'Semanal', capital: 1000, pago_minimo: 0, interes_tipo: 'Sin interes',
  interes_valor: 0, interes_frecuencia: 'Mensual', mora_tipo: 'Sin mora', mora_valor: 0, plazo: null, entrega: 'Efectivo',
  ...extra,
});

async function alta(nombre, extra) {
  const { data, error } = await admin.rpc('clientes_crear', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_datos: { nombre }, p_credito: credito(extra), p_clasificacion: null,
  });
  assert.equal(error, null);
  return data.cliente_id;
}

before(async () => {
  servicio = await iniciarServicio({ demo: 1 });
  admin = await entrar(ADMIN_DEMO);
  cobrador = await entrar(COBRADOR_DEMO);
  const { data } = await admin.from('miembros').select('empresa_id');
  empresa = data[0].empresa_id;
  hoy = new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Mexico_City' }).format(new Date());
});

after(async () => {
  await servicio?.detener();
});

test('un cliente nuevo se lee como lo piden la lista y el expediente', async () => {
  const id = await alta('Node Lectura');
  const lista = await admin
    .from('clientes')
    .select('id, nombre, estado_credito, saldo_actual, proxima_fecha, clasificacion_id, telefono, frecuencia_pago, fecha_inicio_credito, monto_inicial, cobros_pausados_hasta')
    .eq('empresa_id', empresa)
    .order('nombre', { ascending: true })
    .limit(5000);
  assert.equal(lista.error, null);
  const fila = lista.data.find((c) => c.id === id);
  assert.equal(fila.saldo_actual, 1000);
  assert.equal(fila.estado_credito, 'Activo');
  assert.equal(fila.monto_inicial, 1000);
  const [cliente, creditos, movimientos] = await Promise.all([
    admin.from('clientes').select('*').eq('empresa_id', empresa).eq('id', id).maybeSingle(),
    admin.from('disposiciones').select('*').eq('empresa_id', empresa).eq('cliente_id', id).order('fecha').order('id'),
    admin.from('movimientos_cuenta').select('id, fecha, tipo, monto, naturaleza, afecta_caja, motivo, capturado_por')
      .eq('empresa_id', empresa).eq('cliente_id', id).order('fecha', { ascending: false }).order('id', { ascending: false }),
  ]);
  assert.equal(cliente.data.version, 1);
  assert.equal(creditos.data[0].monto_total, 1000);
  assert.equal(creditos.data[0].estado, 'Activa');
  assert.equal(movimientos.data[0].tipo, 'Crédito inicial');
});

test('cobrar, repetir la misma solicitud y subirla por la cola la registra una vez', async () => {
  const id = await alta('Node Cobro');
  const plan = await cobrador.rpc('cobranza_preparar', { p_empresa: empresa, p_cliente: id, p_estado: 'Pago' });
  assert.equal(plan.error, null);
  assert.equal(plan.data.total, 1000);
  const solicitud = crypto.randomUUID();
  const pedido = {
    p_solicitud: solicitud, p_empresa: empresa, p_cliente: id, p_estado: 'Pago', p_revision: plan.data.revision,
    p_monto: 300, p_confirmar_menor: false, p_forma_pago: 'Efectivo',
  };
  const primero = await cobrador.rpc('cobranza_registrar', pedido);
  assert.equal(primero.error, null);
  assert.equal(primero.data.saldo_actual, 700);
  const otra = await cobrador.rpc('cobranza_registrar', pedido);
  assert.deepEqual(otra.data, primero.data);
  const distinta = await cobrador.rpc('cobranza_registrar', { ...pedido, p_monto: 400 });
  assert.equal(distinta.error.message, 'Esta solicitud ya se usó con otros datos. Cierra la ventana e inténtalo de nuevo.');
  const cola = await cobrador.rpc('cola_aplicar', {
    p_solicitud: solicitud, p_empresa: empresa, p_forzar: false,
    p_op: { tipo: 'cobro', cliente_id: id, estado: 'Pago', monto: 300, forma_pago: 'Efectivo', confirmar_menor: false,
      capturado_en: new Date().toISOString(), fecha: plan.data.fecha, saldo_visto: 1000, estado_visto: 'Activo' },
  });
  assert.equal(cola.data.estado, 'aplicado');
  assert.equal(cola.data.ya_aplicado, true);
  const pagos = await admin.from('pagos').select('*,asignaciones_abono(disposicion_id,monto)')
    .eq('empresa_id', empresa).eq('cliente_id', id).order('fecha', { ascending: false }).order('id', { ascending: false });
  assert.equal(pagos.data.length, 1);
  assert.equal(pagos.data[0].monto_abonado, 300);
  assert.equal(pagos.data[0].asignaciones_abono[0].monto, 300);
  const ya = await cobrador.rpc('cobranza_preparar', { p_empresa: empresa, p_cliente: id, p_estado: 'Pago' });
  assert.match(ya.error.message, /^Cobro ya registrado para el cobro del /);
});

test('el expediente por páginas, leído hasta el final, es la lectura completa', async () => {
  // The demo client with the longest history, and the whole-file reads the interface makes.
  const todos = await admin.from('pagos').select('cliente_id').eq('empresa_id', empresa);
  const cuenta = new Map();
  for (const p of todos.data) cuenta.set(p.cliente_id, (cuenta.get(p.cliente_id) ?? 0) + 1);
  const [id, n] = [...cuenta].sort((a, b) => b[1] - a[1])[0];
  assert.ok(n > 4, `el cliente más largo de la demo tiene ${n} registros`);
  const completa = await admin.from('pagos').select('*,asignaciones_abono(disposicion_id,monto)')
    .eq('empresa_id', empresa).eq('cliente_id', id).order('fecha', { ascending: false }).order('id', { ascending: false });
  const primera = await cobrador.rpc('clientes_expediente', { p_empresa: empresa, p_cliente: id, p_limite: 3 });
  assert.equal(primera.error, null);
  assert.equal(primera.data.cliente.id, id);
  assert.equal(primera.data.pagos.length, 3);
  const juntas = [...primera.data.pagos];
  for (let antes = primera.data.pagos_antes; antes; ) {
    const otra = await cobrador.rpc('clientes_expediente', { p_empresa: empresa, p_cliente: id, p_limite: 3, p_pagos_antes: antes });
    assert.equal(otra.error, null);
    juntas.push(...otra.data.pagos);
    antes = otra.data.pagos_antes;
  }
  assert.deepEqual(juntas, completa.data);
});

test('un plan viejo se rechaza después de otro cambio del cliente', async () => {
  const id = await alta('Node Revisión');
  const plan = await admin.rpc('cobranza_preparar', { p_empresa: empresa, p_cliente: id, p_estado: 'Pago' });
  const ajuste = await admin.rpc('clientes_ajustar_saldo', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: id, p_importe: -100, p_motivo: 'Bonificación', p_categoria: 'Bonificación',
  });
  assert.equal(ajuste.data.saldo_actual, 900);
  const r = await admin.rpc('cobranza_registrar', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: id, p_estado: 'Pago', p_revision: plan.data.revision,
    p_monto: 100, p_confirmar_menor: false, p_forma_pago: 'Efectivo',
  });
  assert.match(r.error.message, /^El cliente cambió desde que se preparó el cobro/);
});

test('sin el permiso o en otra empresa el servicio se niega', async () => {
  const id = await alta('Node Permisos');
  const sinPermiso = await cobrador.rpc('clientes_mandar_a_buro', { p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: id });
  assert.equal(sinPermiso.error.code, '42501');
  assert.match(sinPermiso.error.message, /^No tienes permiso/);
  const otra = crypto.randomUUID();
  const ajena = await admin.rpc('cobranza_preparar', { p_empresa: otra, p_cliente: id, p_estado: 'Pago' });
  assert.equal(ajena.error.code, '42501');
  const lectura = await admin.from('clientes').select('id').eq('empresa_id', otra);
  assert.deepEqual(lectura.data, []);
  const cliente = await admin.from('clientes').select('estado_credito').eq('empresa_id', empresa).eq('id', id).single();
  assert.equal(cliente.data.estado_credito, 'Activo');
});

test('las listas especiales traen a los clientes de buró y liquidados de la demo', async () => {
  const { data, error } = await admin.rpc('clientes_listas_especiales', { p_empresa: empresa });
  assert.equal(error, null);
  const buro = data.filter((f) => f.estado_credito === 'Buro');
  assert.equal(buro.length, 1);
  const f = buro[0];
  const cliente = await admin.from('clientes').select('monto_buro').eq('empresa_id', empresa).eq('id', f.cliente_id).single();
  // What the client owed when sent to the bureau, rebuilt from the list's figures.
  assert.ok(Math.abs(f.saldo_actual + f.abonado_buro - f.interes_buro - cliente.data.monto_buro) < 0.005);
  assert.ok(data.some((x) => x.estado_credito === 'Liquidado'));
  for (const x of data) assert.ok(x.buenos_historial <= x.total_historial);
});

test('las lecturas de cobros de un día y de la semana filtran como las pide la interfaz', async () => {
  const { data: cobrosDelDia, error } = await admin
    .from('pagos')
    .select('id, monto_abonado, cliente:clientes(nombre)')
    .eq('empresa_id', empresa)
    .is('anulado_en', null)
    .gt('monto_abonado', 0)
    .or(`fecha_recepcion.eq.${haceDias(7)},and(fecha_recepcion.is.null,fecha.eq.${haceDias(7)})`)
    .order('capturado_en', { ascending: false });
  assert.equal(error, null);
  for (const p of cobrosDelDia) assert.equal(typeof p.cliente.nombre, 'string');
  const semana = await admin
    .from('pagos')
    .select('id, cliente_id, estado')
    .eq('empresa_id', empresa)
    .is('anulado_en', null)
    .in('estado', ['Pago', 'Falta'])
    .or('abono_inicial.eq.false,cubre_primer_cobro.eq.true')
    .order('id', { ascending: true });
  assert.equal(semana.error, null);
  assert.ok(semana.data.length > 100);
});
