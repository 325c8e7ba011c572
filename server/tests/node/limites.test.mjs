// The limits on callers (failed sign-ins per address and per IP, mails, join attempts) with two
// service instances over one database, as behind a reverse proxy: attempts spread over both
// meet the same limit, at the same count, as attempts sent to one of them.
//
// Both instances trust the loopback as their proxy, so each test comes from an address of its
// own (X-Forwarded-For) and no counter of one test reaches another.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { basePostgresNueva, borrarBasePostgres, lanzarServicio, servidorPostgres } from './lanzador.mjs';

const AJUSTES = {
  intentos_ingreso: 4,
  intentos_ingreso_ip: 6,
  correos_por_hora: 3,
  correos_por_hora_ip: 4,
  proxies_confiables: '127.0.0.1',
  argon2_memoria_kib: 8192,
  argon2_pasadas: 1,
};

let carpeta, base, a, b, clave, duena;
let siguienteIp = 1;
const nuevaIp = () => `203.0.113.${siguienteIp++}`;

async function llamar(instancia, ruta, cuerpo, ip) {
  const r = await fetch(`${instancia.url}${ruta}`, {
    method: 'POST',
    headers: { apikey: clave, 'content-type': 'application/json', 'x-forwarded-for': ip },
    body: JSON.stringify(cuerpo),
  });
  const texto = await r.text();
  return { estado: r.status, cuerpo: texto ? JSON.parse(texto) : null };
}

const entrar = (instancia, email, password, ip) => llamar(instancia, '/auth/v1/token?grant_type=password', { email, password }, ip);
const pedirCodigo = (instancia, email, ip) => llamar(instancia, '/auth/v1/otp', { email, create_user: true }, ip);

// The mailed code of an address, verified on an instance.
async function verificar(instancia, email, ip) {
  const token = instancia.ultimoCorreo(email).texto.match(/\b(\d{6})\b/)[1];
  const r = await llamar(instancia, '/auth/v1/verify', { email, token, type: 'email' }, ip);
  assert.equal(r.estado, 200, JSON.stringify(r.cuerpo));
  return r.cuerpo;
}

// The answers to the same attempts, all sent to `a`, or alternated between `a` and `b`.
async function enUnaYAlternadas(intentos, enviar) {
  const una = [], alternadas = [];
  for (let i = 0; i < intentos; i++) una.push((await enviar(a, 'una', i)).estado);
  for (let i = 0; i < intentos; i++) alternadas.push((await enviar(i % 2 ? b : a, 'alternadas', i)).estado);
  return { una, alternadas };
}

async function lanzar() {
  return lanzarServicio({ ajustes: AJUSTES, datos: carpeta, base: base?.direccion });
}

before(async () => {
  carpeta = mkdtempSync(join(tmpdir(), 'tandara-limites-'));
  if (servidorPostgres) base = basePostgresNueva();
  // Both started together; one that came up is still stopped by after() when the other failed.
  const lanzadas = await Promise.allSettled([lanzar(), lanzar()]);
  [a, b] = lanzadas.map((l) => (l.status === 'fulfilled' ? l.value : undefined));
  const falla = lanzadas.find((l) => l.status === 'rejected');
  if (falla) throw falla.reason;
  clave = a.clave;
  // An owner with a password, to sign in for real.
  const ip = nuevaIp();
  duena = `duena-${Date.now()}@limites.example`;
  assert.equal((await pedirCodigo(a, duena, ip)).estado, 200);
  const sesion = await verificar(b, duena, ip);
  const creada = await fetch(`${a.url}/functions/v1/usuarios`, {
    method: 'POST',
    headers: { apikey: clave, authorization: `Bearer ${sesion.access_token}`, 'content-type': 'application/json' },
    body: JSON.stringify({ accion: 'crear_empresa', nombre_dueno: 'Lía Topes', nombre_empresa: 'Préstamos Topes', contrasena: 'secreto-1234' }),
  });
  assert.equal(creada.status, 200, await creada.clone().text());
});

after(async () => {
  await a?.detener();
  await b?.detener();
  if (carpeta) rmSync(carpeta, { recursive: true, force: true });
  if (base) borrarBasePostgres(base.nombre);
});

const malo = (grupo, i) => `${grupo}-${i}@limites.example`;

test('los ingresos fallidos de una dirección se cuentan juntos en las dos instancias', async () => {
  const { una, alternadas } = await enUnaYAlternadas(6, (s, grupo) => entrar(s, `${grupo}@limites.example`, 'mala-clave', nuevaIp()));
  assert.deepEqual(una, [400, 400, 400, 400, 429, 429]);
  assert.deepEqual(alternadas, una);
  const r = await entrar(b, 'alternadas@limites.example', 'mala-clave', nuevaIp());
  assert.equal(r.cuerpo.error_code, 'over_request_rate_limit');
});

test('el tope por IP es uno para las dos instancias, y un ingreso bueno no lo gasta', async () => {
  const ips = { una: nuevaIp(), alternadas: nuevaIp() };
  const { una, alternadas } = await enUnaYAlternadas(9, (s, grupo, i) =>
    i === 3 ? entrar(s, duena, 'secreto-1234', ips[grupo]) : entrar(s, malo(grupo, i), 'mala-clave', ips[grupo]));
  assert.deepEqual(una, [400, 400, 400, 200, 400, 400, 400, 429, 429]);
  assert.deepEqual(alternadas, una);
});

test('un ingreso bueno en una instancia borra los fallidos de la dirección en la otra', async () => {
  const ip = nuevaIp();
  const estados = [];
  for (let vuelta = 0; vuelta < 2; vuelta++) {
    for (let i = 0; i < 3; i++) estados.push((await entrar(i % 2 ? b : a, duena, 'mala-clave', ip)).estado);
    // Six failures in all by the second success: it passes only if the first three were forgotten.
    estados.push((await entrar(vuelta ? a : b, duena, 'secreto-1234', nuevaIp())).estado);
  }
  assert.deepEqual(estados, [400, 400, 400, 200, 400, 400, 400, 200]);
});

test('intentos en paralelo repartidos entre las dos instancias no pasan del tope', async () => {
  const ip = nuevaIp();
  const estados = await Promise.all(
    Array.from({ length: 16 }, (_, i) => entrar(i % 2 ? b : a, 'paralelo@limites.example', 'mala-clave', ip).then((r) => r.estado)),
  );
  assert.equal(estados.filter((e) => e === 400).length, 4, String(estados));
  assert.equal(estados.filter((e) => e === 429).length, 12, String(estados));
});

test('la espera entre correos y el tope por hora de una dirección valen en las dos instancias', async () => {
  const ip = nuevaIp();
  const correo = 'buzon@limites.example';
  assert.equal((await pedirCodigo(a, correo, ip)).estado, 200);
  const pronto = await pedirCodigo(b, correo, ip);
  assert.equal(pronto.estado, 429);
  assert.match(pronto.cuerpo.msg, /only request this after \d+ seconds/);
  // A code used on one instance ends the wait on the other; the hour still counts it.
  await verificar(b, correo, ip);
  assert.equal((await pedirCodigo(b, correo, ip)).estado, 200);
  await verificar(a, correo, ip);
  assert.equal((await pedirCodigo(a, correo, ip)).estado, 200);
  await verificar(b, correo, ip);
  const tope = await pedirCodigo(b, correo, ip);
  assert.equal(tope.estado, 429);
  assert.equal(tope.cuerpo.msg, 'email rate limit exceeded');
});

test('el tope de correos por IP es uno para las dos instancias', async () => {
  const ips = { una: nuevaIp(), alternadas: nuevaIp() };
  const { una, alternadas } = await enUnaYAlternadas(6, (s, grupo, i) => pedirCodigo(s, malo(`correo-${grupo}`, i), ips[grupo]));
  assert.deepEqual(una, [200, 200, 200, 200, 429, 429]);
  assert.deepEqual(alternadas, una);
});

test('los códigos de invitación equivocados se cuentan juntos en las dos instancias', async () => {
  const ips = { una: nuevaIp(), alternadas: nuevaIp() };
  const { una, alternadas } = await enUnaYAlternadas(12, (s, grupo, i) =>
    llamar(s, '/functions/v1/usuarios', { accion: 'unirse', codigo: `ZZZZ-ZZ${String(i).padStart(2, '0')}`, nombre: 'Rita Prueba', usuario: `rita${i}`, contrasena: 'clave-rita-1' }, ips[grupo]));
  assert.deepEqual(una, [...Array(10).fill(400), 429, 429]);
  assert.deepEqual(alternadas, una);
});
