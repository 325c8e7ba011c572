// Starts the real cloud service (build/bin/tandara-nube) serving ui/dist on a free loopback
// port, with its own data folder, and stops it at the end of the test file.
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

export const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const binarioNube = process.env.TANDARA_NUBE ?? join(raiz, 'build', 'bin', 'tandara-nube');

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

export async function iniciarServicio({ demo = false } = {}) {
  const datos = mkdtempSync(join(tmpdir(), 'tandara-e2e-'));
  const puerto = await puertoLibre();
  const args = ['--datos', datos, '--puerto', String(puerto), '--interfaz', join(raiz, 'ui', 'dist')];
  if (demo) args.push('--demo');
  const proceso = spawn(binarioNube, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let salida = '';
  proceso.stdout.on('data', (d) => (salida += d));
  proceso.stderr.on('data', (d) => (salida += d));
  const url = `http://127.0.0.1:${puerto}`;
  const limite = Date.now() + 20_000;
  for (;;) {
    if (proceso.exitCode !== null) throw new Error(`tandara-nube terminó: ${salida}`);
    try {
      const r = await fetch(`${url}/configuracion.json`);
      if (r.ok) break;
    } catch {
      // not listening yet
    }
    if (Date.now() > limite) throw new Error(`tandara-nube no respondió: ${salida}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  const { clave } = await (await fetch(`${url}/configuracion.json`)).json();
  return {
    url,
    clave,
    datos,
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
    async detener() {
      if (proceso.exitCode === null && proceso.signalCode === null) {
        const fin = new Promise((r) => proceso.once('exit', r));
        proceso.kill('SIGTERM');
        // Open keep-alive connections may hold it; it must not outlive the test.
        const plazo = setTimeout(() => proceso.kill('SIGKILL'), 3000);
        await fin;
        clearTimeout(plazo);
      }
      rmSync(datos, { recursive: true, force: true });
    },
  };
}

// Waits for a mail to this address and returns the first run of 6 digits in it.
export async function codigoDelCorreo(servicio, para, despuesDe = 0) {
  const limite = Date.now() + 10_000;
  for (;;) {
    const mensajes = servicio.correos().filter((m) => m.para === para);
    if (mensajes.length > despuesDe) {
      const codigo = /\b(\d{6})\b/.exec(mensajes[mensajes.length - 1].texto);
      if (codigo) return codigo[1];
    }
    if (Date.now() > limite) throw new Error(`no llegó el correo para ${para}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Direct calls to the service, as an administrator's client would make them.
export async function entrarDirecto(servicio, correo, contrasena) {
  const r = await fetch(`${servicio.url}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: servicio.clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: correo, password: contrasena }),
  });
  if (!r.ok) throw new Error(`no se pudo entrar como ${correo}: ${r.status} ${await r.text()}`);
  return (await r.json()).access_token;
}

export async function procedimiento(servicio, token, nombre, args) {
  const r = await fetch(`${servicio.url}/rest/v1/rpc/${nombre}`, {
    method: 'POST',
    headers: { apikey: servicio.clave, authorization: `Bearer ${token}`, 'content-type': 'application/json' },
    body: JSON.stringify(args),
  });
  const texto = await r.text();
  if (!r.ok) throw new Error(`${nombre}: ${r.status} ${texto}`);
  return texto ? JSON.parse(texto) : null;
}
