// Starts build/bin/tandara-nube on a free loopback port with a fresh data folder, and gives
// supabase-js clients for it.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, existsSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';

export const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');

function puertoLibre() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

export async function iniciarServicio(ajustes = {}) {
  const datos = mkdtempSync(join(tmpdir(), 'tandara-nube-node-'));
  const puerto = await puertoLibre();
  const env = { ...process.env };
  for (const [k, v] of Object.entries(ajustes)) env[`TANDARA_NUBE_${k.toUpperCase()}`] = String(v);
  const proceso = spawn(join(raiz, 'build', 'bin', 'tandara-nube'), ['--datos', datos, '--puerto', String(puerto)], {
    env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let salida = '';
  proceso.stdout.on('data', (d) => (salida += d));
  proceso.stderr.on('data', (d) => (salida += d));
  const limite = Date.now() + 20000;
  while (!salida.includes('escuchando')) {
    if (proceso.exitCode !== null) throw new Error(`tandara-nube terminó: ${salida}`);
    if (Date.now() > limite) throw new Error(`tandara-nube no arrancó: ${salida}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  const clave = JSON.parse(readFileSync(join(datos, 'ajustes.json'), 'utf8')).clave_publica;
  const url = `http://127.0.0.1:${puerto}`;
  return {
    url,
    clave,
    datos,
    salida: () => salida,
    // A client like the interface's: no persisted session shared between tests.
    cliente(opciones = {}) {
      return createClient(url, clave, {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false, ...opciones },
        realtime: { transport: WebSocket },
      });
    },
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
        // Idle keep-alive connections hold the stop for up to 3 s; it must not outlive the file.
        const plazo = setTimeout(() => proceso.kill('SIGKILL'), 10_000);
        await fin;
        clearTimeout(plazo);
      }
      rmSync(datos, { recursive: true, force: true });
    },
  };
}

// The shared rules module (the same synthetic address and password suffix as the interface).
export async function nucleo() {
  const m = await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'));
  return m.default();
}
