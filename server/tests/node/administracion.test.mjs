// The administration calls driven by supabase-js, as the administration screen drives them:
// settings with a new collection day, a collaborator invited and limited, classifications
// and the activity log that shows who did what.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { iniciarServicio, nucleo } from './servicio.mjs';

let s;
let reglas;

before(async () => {
  s = await iniciarServicio({ argon2_memoria_kib: 8192, argon2_pasadas: 1 });
  reglas = await nucleo();
});
after(async () => s?.detener());

async function crearEmpresa(correo, contrasena, empresa) {
  const registro = s.cliente();
  assert.equal((await registro.auth.signInWithOtp({ email: correo, options: { shouldCreateUser: true } })).error, null);
  const codigo = /\b(\d{6})\b/.exec(s.ultimoCorreo(correo).texto)[1];
  assert.equal((await registro.auth.verifyOtp({ email: correo, token: codigo, type: 'email' })).error, null);
  const { data, error } = await registro.functions.invoke('usuarios', {
    body: { accion: 'crear_empresa', nombre_dueno: 'Dora Ruiz', nombre_empresa: empresa, contrasena },
  });
  assert.equal(error, null);
  return data;
}

async function entrar(correo, contrasena) {
  const c = s.cliente();
  const r = await c.auth.signInWithPassword({ email: correo, password: reglas.contrasenaParaServicio(contrasena) });
  assert.equal(r.error, null);
  return c;
}

const credito = {
  fecha: '2026-01-05', frecuencia_pago: 'Semanal', capital: 1000, pago_minimo: 250, interes_tipo: 'Sin interes',
  interes_valor: 0, interes_frecuencia: 'Mensual', mora_tipo: 'Sin mora', mora_valor: 0, plazo: null, entrega: 'Efectivo',
};

test('un administrador ajusta el negocio, invita, limita permisos y lo encuentra en la bitácora', async () => {
  const empresa = await crearEmpresa('dora@ejemplo.mx', 'clave-dora-1', 'Créditos Dora');
  const admin = await entrar('dora@ejemplo.mx', 'clave-dora-1');
  const p_empresa = empresa.empresa_id;

  const { data: cargado, error: e1 } = await admin.rpc('administracion_ajustes', { p_empresa });
  assert.equal(e1, null);
  assert.equal(cargado.codigo, empresa.empresa_codigo);

  // A client credited today, to be moved by the new collection day.
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: cargado.zona_horaria }).format(new Date());
  const alta = await admin.rpc('clientes_crear', {
    p_empresa, p_solicitud: randomUUID(), p_datos: { nombre: 'Eva Soto' }, p_credito: { ...credito, fecha: hoy },
  });
  assert.equal(alta.error, null);
  const clienteId = alta.data.cliente_id;
  const nuevoDia = (cargado.dia_cobro + 3) % 7;
  const cambios = reglas.cambiosDeAjustes(cargado, {
    ...cargado, moneda: 'COP', dia_cobro: nuevoDia, formas_pago: ['Efectivo', 'Nequi'], pago_sugerido: 20000,
  });
  assert.deepEqual(Object.keys(cambios).sort(), ['dia_cobro', 'formas_pago', 'moneda', 'pago_sugerido']);
  const { data: guardado, error: e2 } = await admin.rpc('administracion_guardar', { p_empresa, p_ajustes: cambios });
  assert.equal(e2, null);
  assert.equal(guardado.moneda, 'COP');
  assert.equal(guardado.clientes_reacomodados, 1);
  const { data: eva } = await admin.from('clientes').select('proxima_fecha,saldo_actual').eq('id', clienteId).single();
  assert.equal(reglas.diaSemana(eva.proxima_fecha), nuevoDia);
  assert.equal(Number(eva.saldo_actual), 1000);
  // The memberships read the business as saved, so every screen follows.
  const { data: m } = await admin.from('miembros').select('empresa:empresas(moneda,dia_cobro,formas_pago)').eq('estado', 'activo');
  assert.deepEqual(m[0].empresa, { moneda: 'COP', dia_cobro: nuevoDia, formas_pago: ['Efectivo', 'Nequi'] });
  const malo = await admin.rpc('administracion_guardar', { p_empresa, p_ajustes: { formas_pago: ['Nequi', 'NEQUI'] } });
  assert.equal(malo.error.message, 'Hay formas de pago repetidas.');

  // An invited collaborator joins with the code and signs in.
  const { data: inv } = await admin.rpc('invitacion_crear', { p_empresa, p_rol: 'cajero' });
  const unido = await s.cliente().functions.invoke('usuarios', {
    body: { accion: 'unirse', codigo: inv.codigo, nombre: 'Félix Mora', usuario: 'felix', contrasena: 'clave-felix-1' },
  });
  assert.equal(unido.error, null);
  const felix = await entrar(reglas.correoDeAcceso(empresa.empresa_codigo, 'felix'), 'clave-felix-1');
  const { data: lista } = await admin.rpc('usuarios_lista', { p_empresa });
  const fila = lista.usuarios.find((u) => u.usuario === 'felix');
  assert.equal(fila.acceso, 'codigo');
  assert.equal(fila.soy_yo, false);
  assert.deepEqual(lista.usuarios.map((u) => u.soy_yo), [true, false]);
  assert.equal(lista.catalogo.length, 16);

  // Limited to collections, the collaborator is refused by the service itself.
  const limitar = await admin.rpc('usuarios_guardar', {
    p_empresa, p_user: fila.user_id, p_nombre: 'Félix Mora', p_rol: 'cajero', p_estado: 'activo', p_permisos: ['cobranza_registrar'],
  });
  assert.equal(limitar.error, null);
  const intento = await felix.rpc('clientes_crear', {
    p_empresa, p_solicitud: randomUUID(), p_datos: { nombre: 'Gil' }, p_credito: { ...credito, fecha: hoy },
  });
  assert.equal(intento.error.message, 'No tienes permiso para: Dar de alta clientes y editar sus datos.');
  for (const [proc, args] of [['administracion_ajustes', {}], ['usuarios_lista', {}], ['bitacora', { p_saltar: 0 }],
    ['clasificacion_guardar', { p_id: null, p_nombre: 'Mercado' }]]) {
    const r = await felix.rpc(proc, { p_empresa, ...args });
    assert.equal(r.error?.message, 'Solo el administrador del negocio puede hacer esto.', proc);
  }
  // The only administrator stays one.
  const yo = lista.usuarios.find((u) => u.soy_yo);
  const degradar = await admin.rpc('usuarios_guardar', {
    p_empresa, p_user: yo.user_id, p_nombre: null, p_rol: 'cajero', p_estado: 'activo', p_permisos: [],
  });
  assert.equal(degradar.error.message, 'La empresa debe tener al menos un administrador activo.');

  // A classification with a client, deleted: the client is "General" again.
  const { data: k } = await admin.rpc('clasificacion_guardar', { p_empresa, p_id: null, p_nombre: 'Mercado' });
  const { data: ficha } = await admin.from('clientes').select('version').eq('id', clienteId).single();
  const edicion = await admin.rpc('clientes_actualizar_datos', {
    p_empresa, p_solicitud: randomUUID(), p_cliente: clienteId, p_version: ficha.version, p_datos: { nombre: 'Eva Soto', clasificacion_id: k.id },
  });
  assert.equal(edicion.error, null);
  const { data: ks } = await felix.rpc('clasificaciones_lista', { p_empresa });
  assert.deepEqual(ks, [{ id: k.id, nombre: 'Mercado', clientes: 1 }]);
  assert.equal((await admin.rpc('clasificacion_borrar', { p_empresa, p_id: k.id })).error, null);
  const { data: sinK } = await admin.from('clientes').select('clasificacion_id').eq('id', clienteId).single();
  assert.equal(sinK.clasificacion_id, null);

  // The log tells who did each thing and what changed, newest first.
  const { data: log, error: e3 } = await admin.rpc('bitacora', {
    p_empresa, p_desde: null, p_hasta: null, p_usuario: null, p_cliente: null, p_saltar: 0,
  });
  assert.equal(e3, null);
  assert.deepEqual(log.usuarios, [empresa.usuario, 'felix'].sort());
  const acciones = log.filas.map((f) => `${f.entidad}:${f.accion}`);
  assert.equal(acciones[0], 'clasificacion:borrar');
  const ajustes = log.filas.find((f) => f.entidad === 'empresa' && f.accion === 'ajustes');
  assert.equal(ajustes.usuario, empresa.usuario);
  reglas.fijarMoneda('COP');
  const cambiosVistos = reglas.cambiosBitacora(ajustes.antes, ajustes.despues);
  assert.deepEqual(cambiosVistos.find((c) => c.campo === 'Moneda'), { campo: 'Moneda', antes: 'MXN', despues: 'COP' });
  assert.ok(cambiosVistos.some((c) => c.campo === 'Clientes con el cobro movido al nuevo día' && c.despues === '1'));
  const permisos = log.filas.find((f) => f.entidad === 'usuario' && f.accion === 'editar');
  assert.deepEqual(reglas.cambiosBitacora(permisos.antes, permisos.despues).find((c) => c.campo === 'Permisos'), {
    campo: 'Permisos',
    antes: 'Registrar pagos y faltas; Dar de alta clientes y editar sus datos; Anotar visitas, llamadas y compromisos de clientes atrasados; Registrar gastos, retiros y fondos de caja',
    despues: 'Registrar pagos y faltas',
  });
  const deEva = await admin.rpc('bitacora', { p_empresa, p_cliente: clienteId, p_saltar: 0 });
  assert.ok(deEva.data.filas.every((f) => f.cliente === 'Eva Soto'));
});
