// The client analysis read through supabase-js on the demo business, as the dialog calls it:
// every record of the client (voided ones included) and its credits, the same rows the tables
// hold; a client of no business and a caller without a session are refused.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { iniciarServicio } from './servicio.mjs';

const ADMIN_DEMO = { email: 'admin@demo.example', password: 'demo1234' };
const COBRADOR_DEMO = { email: 'cobrador+demo@acceso.tandara.invalid', password: 'demo1234' };

let servicio, admin, cobrador, empresa;

async function entrar(acceso) {
  const c = servicio.cliente();
  const { error } = await c.auth.signInWithPassword(acceso);
  if (error) throw error;
  return c;
}

before(async () => {
  servicio = await iniciarServicio({ demo: 1 });
  admin = await entrar(ADMIN_DEMO);
  cobrador = await entrar(COBRADOR_DEMO);
  const { data } = await admin.from('miembros').select('empresa_id');
  empresa = data[0].empresa_id;
});

after(async () => {
  await servicio?.detener();
});

test('el análisis de un cliente trae toda su historia tal como la guardan las tablas', async () => {
  const pagos = await admin.from('pagos').select('cliente_id').eq('empresa_id', empresa).limit(1);
  assert.equal(pagos.error, null);
  const cliente = pagos.data[0].cliente_id;
  const { data, error } = await cobrador.rpc('analisis_cliente_datos', { p_empresa: empresa, p_cliente: cliente });
  assert.equal(error, null);
  assert.equal(data.cliente.id, cliente);
  assert.match(data.hoy, /^\d{4}-\d{2}-\d{2}$/);
  assert.ok(data.generado_en > '2026');
  for (const k of ['dia_cobro', 'periodo_inicio', 'periodo_inicio_anterior', 'periodo_cambio_desde', 'zona_horaria'])
    assert.ok(k in data.empresa, k);

  const filas = await admin.from('pagos').select('id, estado, monto_abonado, anulado_en').eq('empresa_id', empresa).eq('cliente_id', cliente).order('id');
  assert.deepEqual(
    data.pagos.map((p) => [p.id, p.estado, p.monto_abonado, p.anulado_en]).sort((a, b) => a[0] - b[0]),
    filas.data.map((p) => [p.id, p.estado, p.monto_abonado, p.anulado_en]),
  );
  const creditos = await admin.from('disposiciones').select('id, monto_total').eq('empresa_id', empresa).eq('cliente_id', cliente).order('id');
  assert.deepEqual(
    data.prestamos.map((p) => [p.id, p.monto_total]).sort((a, b) => a[0] - b[0]),
    creditos.data.map((p) => [p.id, p.monto_total]),
  );
  // A second read is a new read, never a stored answer.
  const otra = await cobrador.rpc('analisis_cliente_datos', { p_empresa: empresa, p_cliente: cliente });
  assert.notEqual(otra.data.generado_en, data.generado_en);
});

test('un cliente que no existe o una llamada sin sesión se rechazan', async () => {
  const nadie = await admin.rpc('analisis_cliente_datos', { p_empresa: empresa, p_cliente: 987654 });
  assert.equal(nadie.error.message, 'El cliente ya no existe.');
  const anonimo = servicio.cliente();
  const sin = await anonimo.rpc('analisis_cliente_datos', { p_empresa: empresa, p_cliente: 1 });
  assert.match(sin.error.message, /permission denied/);
  const ajena = await admin.rpc('analisis_cliente_datos', { p_empresa: crypto.randomUUID(), p_cliente: 1 });
  assert.equal(ajena.error.message, 'No perteneces a esta empresa o tu acceso está desactivado.');
});
