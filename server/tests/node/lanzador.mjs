// The one launcher of build/bin/tandara-nube for every node test suite (the service's own in
// server/tests/node and the interface's journeys in ui/e2e): a free loopback port, a fresh
// data folder, start-up awaited on the service's own line, and a stop that never leaves the
// process or the folder behind. It needs no packages, so any suite can import it.
//
// With TANDARA_PRUEBAS_POSTGRES (the socket folder of a test PostgreSQL server, as
// scripts/postgres-temporal.sh starts it) each service gets a database of its own there.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const binarioNube = process.env.TANDARA_NUBE ?? join(raiz, 'build', 'bin', 'tandara-nube');

export const servidorPostgres = process.env.TANDARA_PRUEBAS_POSTGRES || null;

function binarioPostgres(nombre) {
  let carpeta = '/usr/lib/postgresql/15/bin';
  try {
    carpeta = execFileSync('pg_config', ['--bindir'], { encoding: 'utf8' }).trim();
  } catch {}
  return join(carpeta, nombre);
}

// A fresh database on the test server: its name and the service's address for it.
export function basePostgresNueva() {
  const nombre = `prueba_${process.pid}_${Date.now()}_${Math.floor(Math.random() * 1e9)}`;
  execFileSync(binarioPostgres('createdb'), ['-h', servidorPostgres, '-U', 'tandara', nombre], { stdio: 'pipe' });
  return { nombre, direccion: `postgresql:///${nombre}?host=${encodeURIComponent(servidorPostgres)}&user=tandara` };
}

export function borrarBasePostgres(nombre) {
  try {
    execFileSync(binarioPostgres('dropdb'), ['-h', servidorPostgres, '-U', 'tandara', '--force', nombre], { stdio: 'pipe' });
  } catch {}
}

export function puertoLibre() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// `ajustes`: service settings as TANDARA_NUBE_<NOMBRE> variables; `demo`: the demo business;
// `interfaz`: also serve ui/dist (and /configuracion.json); `prefijo`: the data folder's name.
// Several instances over one database share `datos` (a data folder made by the caller) and,
// on PostgreSQL, `base` (an address from basePostgresNueva); both are kept on stop.
export async function lanzarServicio({ ajustes = {}, demo = false, interfaz = false, prefijo = 'tandara-nube-', datos: compartida, base: baseCompartida } = {}) {
  const datos = compartida ?? mkdtempSync(join(tmpdir(), prefijo));
  const puerto = await puertoLibre();
  const env = { ...process.env };
  for (const [k, v] of Object.entries(ajustes)) env[`TANDARA_NUBE_${k.toUpperCase()}`] = String(v);
  const args = ['--datos', datos, '--puerto', String(puerto)];
  if (interfaz) args.push('--interfaz', join(raiz, 'ui', 'dist'));
  if (demo) args.push('--demo');
  const base = baseCompartida ? { direccion: baseCompartida } : servidorPostgres && !compartida ? basePostgresNueva() : null;
  if (base) args.push('--base', base.direccion);
  const limpiar = () => {
    if (!compartida) rmSync(datos, { recursive: true, force: true });
    if (base?.nombre) borrarBasePostgres(base.nombre);
  };
  let proceso;
  let salida = '';
  // One start of the program on this folder and port, awaited on its own line.
  const arrancar = async () => {
    proceso = spawn(binarioNube, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    const desde = salida.length;
    proceso.stdout.on('data', (d) => (salida += d));
    proceso.stderr.on('data', (d) => (salida += d));
    const limite = Date.now() + 20_000;
    while (!salida.slice(desde).includes('escuchando')) {
      if (proceso.exitCode !== null) throw new Error(`tandara-nube terminó: ${salida}`);
      if (Date.now() > limite) {
        proceso.kill('SIGKILL');
        throw new Error(`tandara-nube no arrancó: ${salida}`);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  // Ends the running process (SIGTERM, SIGKILL past the grace; or SIGKILL at once) and keeps the folder.
  const parar = async (senal = 'SIGTERM') => {
    // A process already ended by a signal has no exit code and emits no further 'exit'.
    if (proceso.exitCode !== null || proceso.signalCode !== null) return;
    const fin = new Promise((r) => proceso.once('exit', r));
    proceso.kill(senal);
    // Idle keep-alive connections may hold the stop; it must not outlive the test.
    const plazo = setTimeout(() => proceso.kill('SIGKILL'), 10_000);
    await fin;
    clearTimeout(plazo);
  };
  try {
    await arrancar();
  } catch (e) {
    limpiar();
    throw e;
  }
  const clave = JSON.parse(readFileSync(join(datos, 'ajustes.json'), 'utf8')).clave_publica;
  return {
    url: `http://127.0.0.1:${puerto}`,
    clave,
    datos,
    base: base?.direccion ?? null,
    // Runs one SQL statement on the service's database, as an operator would (sqlite3 or psql).
    sql(texto) {
      if (base) return execFileSync(binarioPostgres('psql'), ['-X', '-q', '-v', 'ON_ERROR_STOP=1', '-d', base.direccion, '-c', texto], { encoding: 'utf8' });
      return execFileSync('sqlite3', [join(datos, 'nube.db'), texto], { encoding: 'utf8' });
    },
    get proceso() {
      return proceso;
    },
    salida: () => salida,
    // Mail written to the local outbox, oldest first.
    correos() {
      const carpeta = join(datos, 'correo');
      if (!existsSync(carpeta)) return [];
      return readdirSync(carpeta)
        .filter((n) => n.endsWith('.json'))
        .sort()
        .map((n) => JSON.parse(readFileSync(join(carpeta, n), 'utf8')));
    },
    ultimoCorreo(para) {
      const m = this.correos().filter((c) => c.para === para);
      if (!m.length) throw new Error(`sin correo para ${para}`);
      return m[m.length - 1];
    },
    // The service out of reach and back on the same data and address, as when the PC that
    // runs it is switched off, or its process dies ('SIGKILL'), and it starts again.
    parar,
    reanudar: arrancar,
    async detener() {
      await parar();
      limpiar();
    },
    // Ends the process at once, as a crash would: nothing is finished or flushed.
    async matar() {
      if (proceso.exitCode === null && proceso.signalCode === null) {
        const fin = new Promise((r) => proceso.once('exit', r));
        proceso.kill('SIGKILL');
        await fin;
      }
    },
  };
}
