// The one launcher of build/bin/tandara-nube for every node test suite (the service's own in
// server/tests/node and the interface's journeys in ui/e2e): a free loopback port, a fresh
// data folder, start-up awaited on the service's own line, and a stop that never leaves the
// process or the folder behind. It needs no packages, so any suite can import it.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const binarioNube = process.env.TANDARA_NUBE ?? join(raiz, 'build', 'bin', 'tandara-nube');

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
// `interfaz`: also serve ui/dist (and /configuracion.json); `prefijo`: the data folder's name;
// `datos`: a data folder shared with other instances (created by the caller, kept on stop).
export async function lanzarServicio({ ajustes = {}, demo = false, interfaz = false, prefijo = 'tandara-nube-', datos: compartida } = {}) {
  const datos = compartida ?? mkdtempSync(join(tmpdir(), prefijo));
  const borrar = () => compartida || rmSync(datos, { recursive: true, force: true });
  const puerto = await puertoLibre();
  const env = { ...process.env };
  for (const [k, v] of Object.entries(ajustes)) env[`TANDARA_NUBE_${k.toUpperCase()}`] = String(v);
  const args = ['--datos', datos, '--puerto', String(puerto)];
  if (interfaz) args.push('--interfaz', join(raiz, 'ui', 'dist'));
  if (demo) args.push('--demo');
  const proceso = spawn(binarioNube, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let salida = '';
  proceso.stdout.on('data', (d) => (salida += d));
  proceso.stderr.on('data', (d) => (salida += d));
  const limite = Date.now() + 20_000;
  while (!salida.includes('escuchando')) {
    if (proceso.exitCode !== null) {
      borrar();
      throw new Error(`tandara-nube terminó: ${salida}`);
    }
    if (Date.now() > limite) {
      proceso.kill('SIGKILL');
      borrar();
      throw new Error(`tandara-nube no arrancó: ${salida}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  const clave = JSON.parse(readFileSync(join(datos, 'ajustes.json'), 'utf8')).clave_publica;
  return {
    url: `http://127.0.0.1:${puerto}`,
    clave,
    datos,
    proceso,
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
    async detener() {
      // A process already ended by a signal has no exit code and emits no further 'exit'.
      if (proceso.exitCode === null && proceso.signalCode === null) {
        const fin = new Promise((r) => proceso.once('exit', r));
        proceso.kill('SIGTERM');
        // Idle keep-alive connections may hold the stop; it must not outlive the test.
        const plazo = setTimeout(() => proceso.kill('SIGKILL'), 10_000);
        await fin;
        clearTimeout(plazo);
      }
      borrar();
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
