// A tandara-nube started for a test file on a free loopback port with its own data folder
// and the demo business, and supabase-js clients signed in as its members.
import { createClient } from '@supabase/supabase-js';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import WebSocket from 'ws';

const raiz = new URL('../../..', import.meta.url).pathname;

const puertoLibre = () =>
  new Promise((ok) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(port));
    });
  });

export async function arrancarServicio() {
  const datos = mkdtempSync(join(tmpdir(), 'nube-node-'));
  const puerto = await puertoLibre();
  const proceso = spawn(join(raiz, 'build/bin/tandara-nube'), ['--datos', datos, '--puerto', String(puerto), '--demo'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  await new Promise((ok, mal) => {
    proceso.stdout.on('data', (d) => d.toString().includes('escuchando') && ok());
    proceso.on('exit', (c) => mal(new Error('tandara-nube terminó: ' + c)));
  });
  const url = `http://127.0.0.1:${puerto}`;
  const clave = JSON.parse(readFileSync(join(datos, 'ajustes.json'), 'utf8')).clave_publica;
  return {
    url,
    clave,
    async detener() {
      proceso.kill('SIGTERM');
      await new Promise((ok) => proceso.on('exit', ok));
      rmSync(datos, { recursive: true, force: true });
    },
  };
}

export const ADMIN_DEMO = { email: 'admin@demo.example', password: 'demo1234' };
export const COBRADOR_DEMO = { email: 'cobrador+demo@acceso.tandara.invalid', password: 'demo1234' };

export async function clienteDe(servicio, acceso) {
  const c = createClient(servicio.url, servicio.clave, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: WebSocket },
  });
  const { error } = await c.auth.signInWithPassword(acceso);
  if (error) throw error;
  return c;
}
