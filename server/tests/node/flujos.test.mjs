// The service driven by the real supabase-js client, as the interface drives it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { iniciarServicio, nucleo } from './servicio.mjs';

let s;
let reglas;

before(async () => {
  s = await iniciarServicio({
    gracia_renovacion_segundos: 0,
    intentos_ingreso: 4,
    argon2_memoria_kib: 8192,
    argon2_pasadas: 1,
  });
  reglas = await nucleo();
});
after(async () => s?.detener());

const ana = { correo: 'ana@ejemplo.mx', contrasena: 'secreta-ana-1', empresa: 'Créditos Ána López' };

// Creates a business the way the interface does: e-mail code on a registration client,
// crear_empresa under that session, then a password sign-in.
async function crearEmpresa({ correo, contrasena, empresa }) {
  const registro = s.cliente();
  const pedido = await registro.auth.signInWithOtp({ email: correo, options: { shouldCreateUser: true } });
  assert.equal(pedido.error, null);
  const codigo = /\b(\d{6})\b/.exec(s.ultimoCorreo(correo).texto)[1];
  const verificado = await registro.auth.verifyOtp({ email: correo, token: codigo, type: 'email' });
  assert.equal(verificado.error, null);
  const { data, error } = await registro.functions.invoke('usuarios', {
    body: { accion: 'crear_empresa', nombre_dueno: 'Ana López', nombre_empresa: empresa, contrasena },
  });
  assert.equal(error, null);
  await registro.auth.signOut({ scope: 'local' });
  return data;
}

async function entrar(correo, contrasena) {
  const c = s.cliente();
  const r = await c.auth.signInWithPassword({ email: correo, password: reglas.contrasenaParaServicio(contrasena) });
  return { c, ...r };
}

describe('cuentas y sesiones', () => {
  let empresa;

  test('crear una cuenta con el código del correo y su empresa', async () => {
    empresa = await crearEmpresa(ana);
    assert.equal(empresa.correo, ana.correo);
    assert.equal(empresa.empresa_codigo, 'creditos-ana-lopez');
    assert.equal(empresa.usuario, 'ana');
    // The subject never carries the code.
    assert.doesNotMatch(s.ultimoCorreo(ana.correo).asunto, /\d{6}/);
    assert.doesNotMatch(s.salida(), /\b\d{6}\b/);
  });

  test('entrar, leer sus membresías con la empresa incrustada, renovar y salir', async () => {
    const { c, data, error } = await entrar(ana.correo, ana.contrasena);
    assert.equal(error, null);
    const { data: miembros, error: e2 } = await c
      .from('miembros')
      .select('rol,usuario,nombre_completo,permisos,empresa:empresas(id,nombre,codigo,negocio_nombre,dia_cobro,zona_horaria,moneda,formas_pago,periodo_inicio,periodo_inicio_anterior,periodo_cambio_desde,pago_sugerido,negocio_logo_url)')
      .eq('user_id', data.user.id)
      .eq('estado', 'activo');
    assert.equal(e2, null);
    assert.equal(miembros.length, 1);
    assert.equal(miembros[0].rol, 'administrador');
    assert.deepEqual(miembros[0].empresa.formas_pago, ['Efectivo']);
    assert.equal(miembros[0].empresa.pago_sugerido, 250);
    assert.equal(miembros[0].empresa.zona_horaria, 'America/Mexico_City');
    assert.equal(miembros[0].empresa.nombre, ana.empresa);

    const viejo = data.session.refresh_token;
    const renovada = await c.auth.refreshSession();
    assert.equal(renovada.error, null);
    assert.notEqual(renovada.data.session.refresh_token, viejo);
    // Reusing a spent refresh token (past the grace window) ends the session.
    const robado = s.cliente();
    const reuso = await robado.auth.refreshSession({ refresh_token: viejo });
    assert.equal(reuso.error?.code, 'refresh_token_already_used');
    const despues = await c.rpc('equipo_registrar', { p_empresa: empresa.empresa_id, p_equipo: null, p_plataforma: null, p_nombre: null });
    assert.match(despues.error?.message ?? '', /JWT/);

    const otra = await entrar(ana.correo, ana.contrasena);
    const token = otra.data.session.access_token;
    assert.equal((await otra.c.auth.signOut()).error, null);
    const r = await fetch(`${s.url}/rest/v1/rpc/equipo_registrar`, {
      method: 'POST',
      headers: { apikey: s.clave, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
      body: JSON.stringify({ p_empresa: empresa.empresa_id, p_equipo: null, p_plataforma: null, p_nombre: null }),
    });
    assert.equal(r.status, 401);
  });

  test('contraseña equivocada, dirección desconocida y el bloqueo por intentos', async () => {
    const mala = await entrar(ana.correo, 'no-es-esta');
    assert.equal(mala.error?.code, 'invalid_credentials');
    const nadie = await entrar('nadie@ejemplo.mx', 'no-es-esta');
    // The same answer whether or not the account exists.
    assert.equal(nadie.error?.code, 'invalid_credentials');
    assert.equal(nadie.error?.message, mala.error?.message);
    for (let i = 0; i < 4; i++) assert.equal((await entrar('bloqueo@ejemplo.mx', 'mala-clave')).error?.code, 'invalid_credentials');
    const bloqueada = await entrar('bloqueo@ejemplo.mx', 'mala-clave');
    assert.equal(bloqueada.error?.status, 429);
    // Another address is not blocked by it.
    assert.equal((await entrar(ana.correo, ana.contrasena)).error, null);
  });

  test('demasiados correos a la misma dirección dan 429', async () => {
    const c = s.cliente();
    const primero = await c.auth.signInWithOtp({ email: 'luis@ejemplo.mx' });
    assert.equal(primero.error, null);
    const segundo = await c.auth.signInWithOtp({ email: 'luis@ejemplo.mx' });
    assert.equal(segundo.error?.status, 429);
    const sintetica = await c.auth.signInWithOtp({ email: reglas.correoDeAcceso('demo', 'juan') });
    assert.equal(sintetica.error?.code, 'email_address_invalid');
  });

  test('recuperar la contraseña con el enlace del correo', async () => {
    const c = s.cliente();
    const pedido = await c.auth.resetPasswordForEmail(ana.correo, { redirectTo: 'http://127.0.0.1:5173/?recuperar=1' });
    assert.equal(pedido.error, null);
    const enlace = /(http\S+token_hash=[^\s&]+&type=recovery)/.exec(s.ultimoCorreo(ana.correo).texto)[1];
    const direccion = new URL(enlace);
    assert.equal(direccion.origin, 'http://127.0.0.1:5173');
    assert.equal(direccion.searchParams.get('recuperar'), '1');
    const verificado = await c.auth.verifyOtp({ token_hash: direccion.searchParams.get('token_hash'), type: 'recovery' });
    assert.equal(verificado.error, null);
    assert.equal((await c.auth.updateUser({ password: reglas.contrasenaParaServicio('recuperada-99') })).error, null);
    assert.equal((await entrar(ana.correo, 'recuperada-99')).error, null);
    // A link works once.
    const otraVez = await s.cliente().auth.verifyOtp({ token_hash: direccion.searchParams.get('token_hash'), type: 'recovery' });
    assert.equal(otraVez.error?.code, 'otp_expired');
    ana.contrasena = 'recuperada-99';
    // An unknown address gets the same answer and no mail.
    const antes = s.correos().length;
    assert.equal((await c.auth.resetPasswordForEmail('nadie@ejemplo.mx')).error, null);
    assert.equal(s.correos().length, antes);
  });

  test('errores al cambiar la contraseña', async () => {
    const { c } = await entrar(ana.correo, ana.contrasena);
    const igual = await c.auth.updateUser({ password: reglas.contrasenaParaServicio(ana.contrasena) });
    assert.equal(igual.error?.code, 'same_password');
    const debil = await c.auth.updateUser({ password: 'corta' });
    assert.equal(debil.error?.code, 'weak_password');
    const { data } = await c.auth.getUser();
    assert.equal(data.user.email, ana.correo);
  });
});

describe('equipo, procedimientos y almacén', () => {
  let admin;
  let empresa;
  let colaborador;

  before(async () => {
    empresa = await crearEmpresa({ correo: 'beto@ejemplo.mx', contrasena: 'clave-beto-1', empresa: 'Préstamos Beto' });
    admin = (await entrar('beto@ejemplo.mx', 'clave-beto-1')).c;
  });

  test('unirse con una invitación y entrar con código y usuario', async () => {
    const { data: inv, error } = await admin.rpc('invitacion_crear', { p_empresa: empresa.empresa_id, p_rol: 'cajero' });
    assert.equal(error, null);
    assert.match(inv.codigo, /^[A-HJ-NP-Z2-9]{4}-[A-HJ-NP-Z2-9]{4}$/);
    const { data: lista } = await admin.rpc('invitaciones_lista', { p_empresa: empresa.empresa_id });
    assert.deepEqual(lista.map((i) => i.codigo), [inv.codigo]);

    const anonimo = s.cliente();
    const unido = await anonimo.functions.invoke('usuarios', {
      body: { accion: 'unirse', codigo: inv.codigo.toLowerCase(), nombre: 'Juan Pérez', usuario: 'juan.p', contrasena: 'clave-juan-1' },
    });
    assert.equal(unido.error, null);
    assert.equal(unido.data.empresa_codigo, empresa.empresa_codigo);
    // The code is spent: anyone else gets the function's own message.
    const otra = await anonimo.functions.invoke('usuarios', {
      body: { accion: 'unirse', codigo: inv.codigo, nombre: 'Otra Persona', usuario: 'otra', contrasena: 'clave-otra-1' },
    });
    assert.equal(await otra.error.context.json().then((j) => j.error), 'Ese código ya se usó. Pide uno nuevo al administrador.');

    const correo = reglas.correoDeAcceso(`  ${empresa.empresa_codigo.toUpperCase()} `, 'Juan.P');
    const r = await entrar(correo, 'clave-juan-1');
    assert.equal(r.error, null);
    colaborador = r.c;
    const { data: m } = await colaborador.from('miembros').select('rol,usuario,permisos,empresa:empresas(codigo)').eq('estado', 'activo');
    assert.equal(m[0].rol, 'cajero');
    assert.equal(m[0].usuario, 'juan.p');
    assert.deepEqual(m[0].permisos, ['cobranza_registrar', 'clientes_editar', 'atrasados_gestionar', 'caja_movimientos']);
    assert.equal(m[0].empresa.codigo, empresa.empresa_codigo);
  });

  test('un procedimiento que no existe da PGRST202 con su nombre', async () => {
    const { error } = await admin.rpc('equipo_registrar_vieja', { p_empresa: empresa.empresa_id });
    assert.equal(error.code, 'PGRST202');
    assert.match(error.message, /equipo_registrar_vieja/);
  });

  test('no se leen ni se tocan datos de otra empresa', async () => {
    const ajena = await crearEmpresa({ correo: 'carla@ejemplo.mx', contrasena: 'clave-carla-1', empresa: 'Cobros Carla' });
    const { data } = await colaborador.from('empresas').select('id,nombre').eq('id', ajena.empresa_id);
    assert.deepEqual(data, []);
    const { data: aud } = await colaborador.from('auditoria').select('id').eq('empresa_id', ajena.empresa_id);
    assert.deepEqual(aud, []);
    const r = await colaborador.rpc('equipo_registrar', { p_empresa: ajena.empresa_id, p_equipo: null, p_plataforma: null, p_nombre: null });
    assert.equal(r.error?.message, 'No perteneces a esta empresa o tu acceso está desactivado.');
    const inv = await colaborador.rpc('invitacion_crear', { p_empresa: empresa.empresa_id, p_rol: 'cajero' });
    assert.equal(inv.error?.message, 'Solo el administrador del negocio puede hacer esto.');
  });

  test('subir un logo, leerlo por su enlace firmado y borrarlo', async () => {
    const png = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da63f8ffff3f0005fe02fea7d6a4b40000000049454e44ae426082', 'hex');
    const ruta = `${empresa.empresa_id}/logo-${Date.now()}.png`;
    const subida = await admin.storage.from('logos').upload(ruta, new Blob([png], { type: 'image/png' }), { contentType: 'image/png', upsert: false });
    assert.equal(subida.error, null);
    const repetida = await admin.storage.from('logos').upload(ruta, new Blob([png], { type: 'image/png' }), { upsert: false });
    assert.notEqual(repetida.error, null);
    // A cashier may not upload a logo, and no path leaves its bucket's folder.
    const cajero = await colaborador.storage.from('logos').upload(`${empresa.empresa_id}/logo-1.png`, new Blob([png], { type: 'image/png' }));
    assert.notEqual(cajero.error, null);
    const fuera = await admin.storage.from('logos').upload(`${empresa.empresa_id}/../../ajustes.json`, new Blob([png], { type: 'image/png' }));
    assert.notEqual(fuera.error, null);

    const firmado = await colaborador.storage.from('logos').createSignedUrl(ruta, 3600);
    assert.equal(firmado.error, null);
    const bajada = await fetch(firmado.data.signedUrl);
    assert.equal(bajada.status, 200);
    assert.equal(bajada.headers.get('content-type'), 'image/png');
    assert.deepEqual(Buffer.from(await bajada.arrayBuffer()), png);
    const alterado = firmado.data.signedUrl.replace(ruta, `${empresa.empresa_id}/logo-2.png`);
    assert.equal((await fetch(alterado)).status, 400);

    const borrado = await admin.storage.from('logos').remove([ruta]);
    assert.equal(borrado.error, null);
    assert.equal(borrado.data.length, 1);
    assert.equal((await fetch(firmado.data.signedUrl)).status, 404);
  });

  test('el bucket público versiones se lee sin cabeceras', async () => {
    mkdirSync(join(s.datos, 'versiones', 'windows'), { recursive: true });
    const ultima = { version: '2.0.17', build: 2000017, instalador: 'windows/tandara-2.0.17.exe', notas: 'Mejoras', bytes: 123 };
    writeFileSync(join(s.datos, 'versiones', 'windows', 'ultima.json'), JSON.stringify(ultima));
    const r = await fetch(`${s.url}/storage/v1/object/public/versiones/windows/ultima.json?t=${Date.now()}`, { cache: 'no-store' });
    assert.equal(r.status, 200);
    assert.equal(r.headers.get('cache-control'), 'no-cache');
    assert.deepEqual(await r.json(), ultima);
    const escape = await fetch(`${s.url}/storage/v1/object/public/versiones/..%2Fajustes.json`);
    assert.notEqual(escape.status, 200);
    const privado = await fetch(`${s.url}/storage/v1/object/public/logos/x.png`);
    assert.equal(privado.status, 400);
  });
});
