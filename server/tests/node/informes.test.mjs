// The late list, the follow-up notes, the dashboard and the weekly report through
// supabase-js on the demo business, as the screens call them: a note shows at once in the
// late list and is written once per request, the cashier gets the limited dashboard, and
// the day dialog's read adds up to the dashboard's day.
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

test('una gestión anotada aparece en seguida en la lista de atrasados y se escribe una vez', async () => {
  const antes = await admin.rpc('atrasados_lista', { p_empresa: empresa });
  assert.equal(antes.error, null);
  assert.ok(antes.data.clientes.length > 0);
  assert.equal(antes.data.vista_completa, true);
  const cliente = antes.data.clientes[0];
  const peticion = {
    p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: cliente.id, p_cobro: '', p_tipo: 'Llamada',
    p_nota: 'Desde node', p_compromiso: antes.data.hoy,
  };
  const primera = await admin.rpc('gestion_cobro_anotar', peticion);
  assert.equal(primera.error, null);
  const repetida = await admin.rpc('gestion_cobro_anotar', peticion);
  assert.deepEqual(repetida.data, primera.data);
  const notas = await admin.from('gestiones').select('id, tipo, nota').eq('empresa_id', empresa).eq('nota', 'Desde node');
  assert.equal(notas.error, null);
  assert.equal(notas.data.length, 1);

  const despues = await admin.rpc('atrasados_lista', { p_empresa: empresa });
  const ahora = despues.data.clientes.find((c) => c.id === cliente.id);
  assert.equal(ahora.gestion.tipo, 'Llamada');
  assert.equal(ahora.gestion.nota, 'Desde node');
  assert.equal(ahora.gestion.fecha, despues.data.hoy);
  assert.equal(ahora.atendido_hoy, true);

  const mala = await admin.rpc('gestion_cobro_anotar', { ...peticion, p_solicitud: crypto.randomUUID(), p_tipo: 'Nota', p_nota: '  ' });
  assert.equal(mala.error.message, 'Escribe la nota.');
});

test('el cajero ve el resumen limitado y el administrador el completo, con las mismas cifras de la semana', async () => {
  const completo = await admin.rpc('dashboard_resumen', { p_empresa: empresa, p_fecha: null });
  assert.equal(completo.error, null);
  assert.equal(completo.data.vista_completa, true);
  assert.ok(completo.data.cartera);
  assert.equal(completo.data.semanas.length, 12);
  assert.equal(completo.data.meses.length, 6);
  const limitado = await cobrador.rpc('dashboard_resumen', { p_empresa: empresa, p_fecha: null });
  assert.equal(limitado.error, null);
  assert.equal(limitado.data.vista_completa, false);
  assert.equal(limitado.data.cartera, undefined);
  assert.deepEqual(limitado.data.riesgo, []);
  assert.deepEqual(limitado.data.semana, completo.data.semana);

  const semana = await cobrador.rpc('informes_semana', { p_empresa: empresa, p_fecha: null });
  assert.equal(semana.error, null);
  assert.equal(semana.data.esperado, completo.data.semana.esperado);
  assert.equal(semana.data.cobrado, completo.data.semana.cobrado);
  assert.equal(semana.data.fecha, completo.data.semana.fecha_cobro);
  // The week before, as "Semana anterior" asks for it.
  const dia = new Date(Date.parse(semana.data.desde + 'T12:00:00Z') - 86400000).toISOString().slice(0, 10);
  const anterior = await cobrador.rpc('informes_semana', { p_empresa: empresa, p_fecha: dia });
  assert.equal(anterior.data.hasta, dia);
  assert.equal(anterior.data.abierta, false);
});

test('los cobros de un día leídos como el diálogo del día suman lo del resumen', async () => {
  const { data } = await admin.rpc('dashboard_resumen', { p_empresa: empresa, p_fecha: null });
  const anterior = await admin.rpc('dashboard_resumen', {
    p_empresa: empresa,
    p_fecha: new Date(Date.parse(data.semana.desde + 'T12:00:00Z') - 86400000).toISOString().slice(0, 10),
  });
  const dias = [...data.dias, ...anterior.data.dias].filter((d) => d.cobrado > 0);
  assert.ok(dias.length > 0);
  for (const d of dias) {
    const pagos = await admin
      .from('pagos')
      .select('id, monto_abonado, cliente:clientes(nombre)')
      .eq('empresa_id', empresa)
      .is('anulado_en', null)
      .gt('monto_abonado', 0)
      .or(`fecha_recepcion.eq.${d.fecha},and(fecha_recepcion.is.null,fecha.eq.${d.fecha})`)
      .order('capturado_en', { ascending: false });
    assert.equal(pagos.error, null);
    const suma = Math.round(pagos.data.reduce((s, p) => s + p.monto_abonado * 100, 0));
    assert.equal(suma, Math.round(d.cobrado * 100), d.fecha);
  }
});
