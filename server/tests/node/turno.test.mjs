// The shift close and the cash box through supabase-js, as the screens call them: a
// cashier collects and spends, closes the shift with a shortage, retries the cut after a
// lost answer, reads the cut list; the administrator corrects the payment and voids the
// expense afterwards, and the finance summary and the cash list follow.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { iniciarServicio } from './servicio.mjs';

const ADMIN_DEMO = { email: 'admin@demo.example', password: 'demo1234' };
const COBRADOR_DEMO = { email: 'cobrador+demo@acceso.tandara.invalid', password: 'demo1234' };

let servicio, admin, cobrador, empresa, hoy;

async function entrar(acceso) {
  const c = servicio.cliente();
  const { error } = await c.auth.signInWithPassword(acceso);
  if (error) throw error;
  return c;
}

const haceDias = (n) => new Date(Date.parse(hoy + 'T12:00:00Z') - n * 86400000).toISOString().slice(0, 10);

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

test('cobrar, gastar, cortar con faltante, reintentar el corte y marcarlo al corregir después', async () => {
  const alta = await admin.rpc('clientes_crear', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_datos: { nombre: 'Node Turno' }, p_clasificacion: null,
    p_credito: {
      fecha: haceDias(14), frecuencia_pago: 'Semanal', capital: 1000, pago_minimo: 0, interes_tipo: 'Sin interes',
      interes_valor: 0, interes_frecuencia: 'Mensual', mora_tipo: 'Sin mora', mora_valor: 0, plazo: null, entrega: 'Efectivo',
    },
  });
  assert.equal(alta.error, null);
  const cliente = alta.data.cliente_id;
  const plan = await cobrador.rpc('cobranza_preparar', { p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago' });
  const cobro = await cobrador.rpc('cobranza_registrar', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago',
    p_revision: plan.data.revision, p_monto: 300, p_confirmar_menor: true, p_forma_pago: 'Efectivo',
  });
  assert.equal(cobro.error, null);

  const tipos = await cobrador.from('empresas').select('tipos_gasto').eq('id', empresa).single();
  assert.ok(tipos.data.tipos_gasto.includes('Gasolina'));
  const gasto = await cobrador.rpc('caja_registrar', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_tipo: 'Gasto', p_forma: 'Efectivo', p_monto: 50,
    p_categoria: 'Gasolina', p_motivo: null,
  });
  assert.equal(gasto.error, null);
  const sinMotivo = await cobrador.rpc('caja_registrar', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_tipo: 'Fondo', p_forma: 'Efectivo', p_monto: 50,
    p_categoria: null, p_motivo: '  ',
  });
  assert.equal(sinMotivo.error.message, 'Escribe el motivo.');

  const resumen = await cobrador.rpc('turno_resumen', { p_empresa: empresa });
  assert.equal(resumen.error, null);
  assert.equal(resumen.data.cobrado_total, 300);
  const efectivo = resumen.data.por_forma.find((f) => f.forma === 'Efectivo');
  assert.deepEqual(efectivo, { forma: 'Efectivo', registrado: 250, movimientos: 2, cobrado: 300, entradas: 0, salidas: 50 });
  assert.equal(resumen.data.caja[0].categoria, 'Gasolina');

  const pedido = { p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_contado: { Efectivo: 240 }, p_razon: 'Se dio cambio' };
  const corte = await cobrador.rpc('turno_cerrar', pedido);
  assert.equal(corte.error, null);
  assert.equal(corte.data.diferencia_total, -10);
  assert.deepEqual(corte.data.por_forma, [{ forma: 'Efectivo', registrado: 250, contado: 240, diferencia: -10 }]);
  // The answer was lost: the same request again is the same cut, not a second one.
  const otra = await cobrador.rpc('turno_cerrar', pedido);
  assert.deepEqual(otra.data, corte.data);
  const vacio = await cobrador.rpc('turno_resumen', { p_empresa: empresa });
  assert.equal(vacio.data.desde, null);
  assert.equal(vacio.data.cobrado_total, 0);

  const leerCortes = () => admin.from('cortes_turno')
    .select('id, usuario, fecha, desde, hora_cierre, cobrado_total, clientes_cobrados, clientes_falta, por_forma, diferencia_total, razon, cambios_posteriores, detalle')
    .eq('empresa_id', empresa).gte('fecha', hoy).lte('fecha', hoy).order('hora_cierre', { ascending: false });
  let cortes = await leerCortes();
  assert.equal(cortes.error, null);
  const mio = cortes.data.filter((c) => c.id === corte.data.corte_id);
  assert.equal(mio.length, 1);
  assert.equal(mio[0].usuario, 'cobrador');
  assert.equal(mio[0].cobrado_total, 300);
  assert.equal(mio[0].clientes_cobrados, 1);
  assert.equal(mio[0].razon, 'Se dio cambio');
  assert.equal(mio[0].cambios_posteriores, false);
  assert.equal(mio[0].detalle[0].cliente, 'Node Turno');

  // The administrator corrects the payment after the cut.
  const pago = await admin.from('pagos').select('id').eq('empresa_id', empresa).eq('cliente_id', cliente).single();
  const sim = await admin.rpc('historial_preparar', { p_empresa: empresa, p_pago: pago.data.id, p_accion: 'corregir', p_estado: 'Pago', p_monto: 280 });
  const guardado = await admin.rpc('historial_guardar', {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_pago: pago.data.id, p_accion: 'corregir', p_estado: 'Pago',
    p_monto: 280, p_confirmar_menor: true, p_motivo: 'Eran 280', p_revision: sim.data.revision,
  });
  assert.equal(guardado.error, null);
  cortes = await leerCortes();
  assert.equal(cortes.data.find((c) => c.id === corte.data.corte_id).cambios_posteriores, true);

  // Only the administrator voids; the finance summary leaves the voided expense out.
  const noPuede = await cobrador.rpc('caja_anular', { p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_id: gasto.data.id, p_motivo: 'x' });
  assert.equal(noPuede.error.code, '42501');
  const antes = await admin.rpc('finanzas_resumen', { p_empresa: empresa, p_desde: hoy, p_hasta: hoy });
  const anulado = await admin.rpc('caja_anular', { p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_id: gasto.data.id, p_motivo: 'Duplicado' });
  assert.equal(anulado.error, null);
  const despues = await admin.rpc('finanzas_resumen', { p_empresa: empresa, p_desde: hoy, p_hasta: hoy });
  assert.equal(Math.round((antes.data.salidas - despues.data.salidas) * 100), 5000);
  assert.equal(despues.data.cortes.con_diferencia >= 1, true);
  assert.ok(despues.data.cortes.faltantes <= -10);
  const lista = await cobrador.rpc('caja_lista', { p_empresa: empresa, p_desde: hoy, p_hasta: hoy });
  const fila = lista.data.find((m) => m.id === gasto.data.id);
  assert.equal(fila.anulado, true);
  assert.equal(fila.motivo_anulacion, 'Duplicado');
  assert.equal(fila.usuario, 'cobrador');
});

test('los tipos de gasto se guardan completos y sin repetir', async () => {
  const repetido = await admin.rpc('caja_tipos_gasto_guardar', { p_empresa: empresa, p_tipos: ['Renta', 'renta'] });
  assert.equal(repetido.error.message, 'Ese tipo ya está.');
  const guardado = await admin.rpc('caja_tipos_gasto_guardar', { p_empresa: empresa, p_tipos: [' Renta ', 'Luz'] });
  assert.deepEqual(guardado.data, ['Renta', 'Luz']);
  const leido = await admin.from('empresas').select('tipos_gasto').eq('id', empresa).single();
  assert.deepEqual(leido.data.tipos_gasto, ['Renta', 'Luz']);
  const cajero = await cobrador.rpc('caja_tipos_gasto_guardar', { p_empresa: empresa, p_tipos: ['X'] });
  assert.equal(cajero.error.code, '42501');
});

test('la lista de cortes de otra empresa llega vacía y el pendiente anterior es nulo en la demo', async () => {
  const ajena = await admin.from('cortes_turno').select('id').eq('empresa_id', crypto.randomUUID());
  assert.deepEqual(ajena.data, []);
  const pendiente = await cobrador.rpc('turno_pendiente_anterior', { p_empresa: empresa });
  assert.equal(pendiente.error, null);
  assert.equal(pendiente.data, null);
});
