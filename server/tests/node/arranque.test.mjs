// A service started before its PostgreSQL server: it waits (and says so in its log, without
// the password), answers /salud 503 and refuses calls with 503 while the server is away,
// and serves again once it is back. The test runs a PostgreSQL server of its own, since it
// stops and starts it.
// Fuera de Windows: el programa de Windows se compila sin PostgreSQL (libpq).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { lanzarServicio, raiz } from './lanzador.mjs';

const guion = join(raiz, 'scripts', 'postgres-temporal.sh');
const pg = (accion, carpeta) => execFileSync('bash', [guion, accion, carpeta], { stdio: 'pipe' });
const CLAVE = 'clave-que-no-se-registra';

let servidor, servicio;

after(async () => {
  await servicio?.detener();
  if (servidor) {
    pg('detener', servidor);
    rmSync(join(servidor, '..'), { recursive: true, force: true });
  }
});

async function salud() {
  const r = await fetch(`${servicio.url}/salud`);
  return { estado: r.status, cuerpo: await r.json() };
}

async function esperar(condicion, que) {
  for (const limite = Date.now() + 30_000; Date.now() < limite; await new Promise((r) => setTimeout(r, 100)))
    if (await condicion()) return;
  assert.fail(`no llegó: ${que}`);
}

test('el servicio espera a su base al arrancar y sobrevive a que se vaya y vuelva', async () => {
  const carpeta = mkdtempSync(join(tmpdir(), 'tandara-arranque-'));
  chmodSync(carpeta, 0o755);  // the server runs as another user when the tests run as root
  servidor = join(carpeta, 'pg');
  const base = `postgresql:///postgres?host=${encodeURIComponent(servidor)}&user=tandara&password=${CLAVE}`;
  // Started first: there is no server yet, not even its folder.
  const lanzado = lanzarServicio({ ajustes: { espera_base_segundos: 60 }, base });
  await new Promise((r) => setTimeout(r, 1500));
  pg('iniciar', servidor);
  servicio = await lanzado;
  const registro = servicio.salida();
  assert.match(registro, /esperando la base de datos \(intento 1, postgresql:\/\/\/postgres\?host=.*password=\*\*\*\)/);
  assert.match(registro, /base de datos: postgresql .*esquema \d+/);
  assert.equal(registro.includes(CLAVE), false, 'la contraseña llegó al registro');

  let s = await salud();
  assert.equal(s.estado, 200);
  assert.equal(s.cuerpo.motor, 'postgresql');
  assert.equal(s.cuerpo.esquema, s.cuerpo.esquema_programa);

  // The server goes away: health and calls answer 503, nothing hangs.
  pg('pausar', servidor);
  s = await salud();
  assert.equal(s.estado, 503);
  assert.equal(s.cuerpo.estado, 'sin_base');
  for (let i = 0; i < 3; i++) {
    const ingreso = await fetch(`${servicio.url}/auth/v1/token?grant_type=password`, {
      method: 'POST', headers: { apikey: servicio.clave, 'content-type': 'application/json' },
      body: JSON.stringify({ email: 'nadie@arranque.example', password: 'secreto-1234' }),
    });
    assert.equal(ingreso.status, 503, servicio.salida().slice(-800));
    assert.equal(ingreso.headers.get('retry-after'), '5');
    assert.match((await ingreso.json()).message, /^Sin conexión con la base de datos/);
  }

  // Back again: the broken connections are dropped and new ones serve.
  pg('reanudar', servidor);
  await esperar(async () => (await salud()).estado === 200, '/salud 200 tras volver la base');
  const otp = await fetch(`${servicio.url}/auth/v1/otp`, {
    method: 'POST', headers: { apikey: servicio.clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'vuelta@arranque.example', create_user: true }),
  });
  assert.equal(otp.status, 200, await otp.clone().text());
  assert.equal(servicio.salida().includes(CLAVE), false, 'la contraseña llegó al registro');
});

test('sin base en el plazo de espera el servicio termina con un mensaje claro', async () => {
  const nadie = mkdtempSync(join(tmpdir(), 'tandara-sin-base-'));
  const base = `postgresql://tandara:${CLAVE}@localhost/tandara?host=${encodeURIComponent(nadie)}`;
  try {
    await assert.rejects(lanzarServicio({ ajustes: { espera_base_segundos: 1 }, base }), (e) => {
      assert.match(e.message, /tandara-nube terminó: [^]*La base de datos no respondió en 1 s \(postgresql:\/\/tandara:\*\*\*@localhost/);
      assert.equal(e.message.includes(CLAVE), false, 'la contraseña llegó al registro');
      return true;
    });
  } finally {
    rmSync(nadie, { recursive: true, force: true });
  }
});
