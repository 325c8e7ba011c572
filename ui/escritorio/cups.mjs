// A private CUPS scheduler for a test (its own folders and local socket, never the system's),
// and a TCP listener standing in for a receipt printer: a raw queue whose device is the
// listener delivers each job's bytes unchanged. cupsd needs root.
import { spawn, spawnSync } from 'node:child_process';
import { chownSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, chmodSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function hayCups() {
  return process.getuid?.() === 0 && spawnSync('sh', ['-c', 'command -v cupsd && command -v lpadmin']).status === 0;
}

function usuarioLp() {
  const linea = readFileSync('/etc/passwd', 'utf8').split('\n').find((l) => l.startsWith('lp:'));
  if (!linea) return null;
  const [, , uid, gid] = linea.split(':');
  return { uid: Number(uid), gid: Number(gid) };
}

export async function iniciarCups() {
  const dir = mkdtempSync(join(tmpdir(), 'tandara-cups-'));
  chmodSync(dir, 0o755);
  for (const sub of ['run', 'spool', 'spool/tmp', 'cache', 'state', 'log', 'ppd']) mkdirSync(join(dir, sub), { recursive: true });
  const socket = join(dir, 'run', 'cups.sock');
  writeFileSync(
    join(dir, 'cupsd.conf'),
    `Listen ${socket}\nDefaultAuthType None\nWebInterface No\nBrowsing No\nLogLevel warn\n` +
      '<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n',
  );
  writeFileSync(
    join(dir, 'cups-files.conf'),
    [
      `ServerRoot ${dir}`,
      `RequestRoot ${join(dir, 'spool')}`,
      `CacheDir ${join(dir, 'cache')}`,
      `StateDir ${join(dir, 'state')}`,
      `TempDir ${join(dir, 'spool/tmp')}`,
      `ErrorLog ${join(dir, 'log/error_log')}`,
      `AccessLog ${join(dir, 'log/access_log')}`,
      `PageLog ${join(dir, 'log/page_log')}`,
      'User lp',
      'Group lp',
      'SystemGroup root',
      '',
    ].join('\n'),
  );
  for (const f of ['raw.types', 'raw.convs']) copyFileSync(join('/etc/cups', f), join(dir, f));
  const lp = usuarioLp();
  if (lp) for (const sub of ['spool', 'spool/tmp', 'cache', 'state']) chownSync(join(dir, sub), lp.uid, lp.gid);
  const proceso = spawn('cupsd', ['-f', '-c', join(dir, 'cupsd.conf'), '-s', join(dir, 'cups-files.conf')], { stdio: 'ignore' });
  const entorno = { ...process.env, CUPS_SERVER: socket };
  const ejecutar = (programa, args) => spawnSync(programa, args, { env: entorno, encoding: 'utf8', timeout: 20_000 });
  const limite = Date.now() + 20_000;
  while (!(existsSync(socket) && ejecutar('lpstat', ['-r']).status === 0)) {
    if (proceso.exitCode !== null) throw new Error('cupsd terminó al arrancar');
    if (Date.now() > limite) throw new Error(`cupsd no respondió: ${leerLog(dir)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    socket,
    log: () => leerLog(dir),
    // A raw queue that sends its jobs to 127.0.0.1:puerto.
    cola(nombre, puerto) {
      const r = ejecutar('lpadmin', ['-p', nombre, '-E', '-v', `socket://127.0.0.1:${puerto}`, '-m', 'raw']);
      if (r.status !== 0) throw new Error(`lpadmin: ${r.stderr}`);
    },
    predeterminada(nombre) {
      const r = ejecutar('lpadmin', ['-d', nombre]);
      if (r.status !== 0) throw new Error(`lpadmin -d: ${r.stderr}`);
    },
    async detener() {
      if (proceso.exitCode === null) {
        const fin = new Promise((r) => proceso.once('exit', r));
        proceso.kill('SIGTERM');
        await fin;
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

function leerLog(dir) {
  const f = join(dir, 'log/error_log');
  return existsSync(f) ? readFileSync(f, 'utf8') : '';
}

// Keeps what each connection sent, in arrival order.
export async function iniciarReceptor() {
  const recibidos = [];
  const esperas = [];
  const servidor = createServer((conexion) => {
    const partes = [];
    conexion.on('data', (d) => partes.push(d));
    conexion.on('end', () => {
      recibidos.push(Buffer.concat(partes));
      for (const e of esperas.splice(0)) e();
    });
  });
  await new Promise((r) => servidor.listen(0, '127.0.0.1', r));
  return {
    puerto: servidor.address().port,
    async esperar(indice, plazo = 60_000) {
      const limite = Date.now() + plazo;
      while (recibidos.length <= indice) {
        if (Date.now() > limite) throw new Error(`no llegó el trabajo ${indice}`);
        await new Promise((r) => {
          esperas.push(r);
          setTimeout(r, 200);
        });
      }
      return recibidos[indice];
    },
    cuantos: () => recibidos.length,
    cerrar: () => new Promise((r) => servidor.close(r)),
  };
}
