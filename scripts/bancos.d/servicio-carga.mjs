// Against a started tandara-nube: payments per second with 8 clients, then the same while 500
// idle sockets, 100 slow senders and 200 keep-alive clients stay open, and meanwhile the wait
// of brand-new clients (a fresh connection each). Writes docs/servicio-carga.md.
import { writeFileSync } from 'node:fs';
import http from 'node:http';
import { connect } from 'node:net';
import { cpus } from 'node:os';
import { join } from 'node:path';
import { lanzarServicio } from '../../server/tests/node/lanzador.mjs';

const raiz = new URL('../..', import.meta.url).pathname;
const POR_FASE = Number(process.env.BANCO_PAGOS || 1500);

const servicio = await lanzarServicio({ demo: true, prefijo: 'banco-carga-' });
const puerto = new URL(servicio.url).port;

const percentil = (v, p) => {
  const o = [...v].sort((a, b) => a - b);
  return o[Math.min(o.length - 1, Math.floor((p / 100) * o.length))];
};

// One request on a connection of its own, as a PC that just opened the program.
const clave = servicio.clave;
const nuevo = () =>
  new Promise((ok, mal) => {
    const t = performance.now();
    const r = http.request(
      { host: '127.0.0.1', port: puerto, path: '/rest/v1/rpc/no_existe', method: 'POST', agent: false,
        headers: { apikey: clave, 'content-type': 'application/json', connection: 'close' } },
      (res) => {
        res.resume();
        res.on('end', () => ok(performance.now() - t));
      },
    );
    r.setTimeout(30000, () => r.destroy(new Error('sin respuesta en 30 s')));
    r.on('error', mal);
    r.end('{}');
  });

const abiertos = [];
const cargar = async () => {
  for (let i = 0; i < 500; i++) abiertos.push(connect(puerto, '127.0.0.1'));
  for (let i = 0; i < 100; i++) {
    const s = connect(puerto, '127.0.0.1');
    s.write('GET /rest/v1/clientes HTTP/1.1\r\n');
    const goteo = setInterval(() => s.write(`X-Goteo: ${i}\r\n`), 2000);
    s.on('close', () => clearInterval(goteo));
    s.on('error', () => {});
    abiertos.push(s);
  }
  for (let i = 0; i < 200; i++) {
    const a = new http.Agent({ keepAlive: true, maxSockets: 1 });
    const pedir = () =>
      http
        .request({ host: '127.0.0.1', port: puerto, path: '/rest/v1/rpc/no_existe', method: 'POST', agent: a,
                   headers: { apikey: clave, 'content-type': 'application/json' } }, (res) => res.resume())
        .on('error', () => {})
        .end('{}');
    pedir();
    const t = setInterval(pedir, 2000);
    abiertos.push({ destroy: () => { clearInterval(t); a.destroy(); } });
  }
  for (const s of abiertos) s.on?.('error', () => {});
  await new Promise((ok) => setTimeout(ok, 1000));
};

try {
  const base = `http://127.0.0.1:${puerto}`;
  const sesion = await (
    await fetch(`${base}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      headers: { apikey: clave, 'content-type': 'application/json' },
      body: JSON.stringify({ email: 'admin@demo.example', password: 'demo1234' }),
    })
  ).json();
  const cab = { apikey: clave, authorization: `Bearer ${sesion.access_token}`, 'content-type': 'application/json' };
  const rpc = async (nombre, cuerpo) => {
    const x = await fetch(`${base}/rest/v1/rpc/${nombre}`, { method: 'POST', headers: cab, body: JSON.stringify(cuerpo) });
    const j = await x.json();
    if (!x.ok) throw new Error(`${nombre}: ${j.message}`);
    return j;
  };
  const empresa = (await (await fetch(`${base}/rest/v1/miembros?select=empresa_id`, { headers: cab })).json())[0].empresa_id;
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Mexico_City' }).format(new Date());
  const fecha = new Date(Date.parse(hoy + 'T12:00:00Z') - 14 * 86400000).toISOString().slice(0, 10);
  const clientes = [];
  const crear = async (n) => {
    for (let i = 0; i < n; i++) {
      const c = await rpc('clientes_crear', {
        p_solicitud: crypto.randomUUID(), p_empresa: empresa,
        p_datos: { nombre: `Carga ${clientes.length}-${Math.random().toString(36).slice(2, 8)}` },
        p_credito: { fecha, frecuencia_pago: 'Semanal', capital: 2000, entrega: 'Efectivo' },
      });
      clientes.push(c.cliente_id);
    }
  };
  await Promise.all(Array.from({ length: 8 }, () => crear(Math.ceil((POR_FASE * 2) / 8))));

  const pagos = async () => {
    const lista = clientes.splice(0, POR_FASE);
    let i = 0;
    const inicio = performance.now();
    await Promise.all(
      Array.from({ length: 8 }, async () => {
        while (i < lista.length) {
          const cliente = lista[i++];
          const plan = await rpc('cobranza_preparar', { p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago' });
          await rpc('cobranza_registrar', {
            p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago',
            p_revision: plan.revision, p_monto: 200, p_confirmar_menor: false, p_forma_pago: 'Efectivo',
          });
        }
      }),
    );
    return lista.length / ((performance.now() - inicio) / 1000);
  };

  const sinCarga = await pagos();
  const esperasSinCarga = [];
  for (let i = 0; i < 200; i++) esperasSinCarga.push(await nuevo());
  await cargar();
  const esperas = [];
  const conCargaP = pagos();
  for (let i = 0; i < 200; i++) esperas.push(await nuevo());
  const conCarga = await conCargaP;
  for (const s of abiertos) s.destroy();

  const linea = (t, v) => `| ${t} | ${percentil(v, 50).toFixed(2)} | ${percentil(v, 99).toFixed(2)} |`;
  console.log(`pagos/s con 8 clientes: ${sinCarga.toFixed(0)} sin carga, ${conCarga.toFixed(0)} con carga`);
  console.log(`cliente nuevo bajo carga: p50 ${percentil(esperas, 50).toFixed(2)} ms, p99 ${percentil(esperas, 99).toFixed(2)} ms`);
  writeFileSync(
    join(raiz, 'docs/servicio-carga.md'),
    `# El servicio con muchas conexiones abiertas

Lo mide \`scripts/bancos.d/45-servicio-carga.sh\` (\`make bench\`) contra \`tandara-nube --demo\` en 127.0.0.1.
La carga: 500 sockets que no envían nada, 100 que gotean una línea de cabecera cada 2 s y 200 clientes con
conexión persistente que hacen una petición cada 2 s. Un "cliente nuevo" abre su propia conexión y hace una
petición; los pagos son \`cobranza_preparar\` + \`cobranza_registrar\` con 8 clientes, cada pago a un cliente distinto.

| cliente nuevo | p50 (ms) | p99 (ms) |
|---|---|---|
${linea('sin carga', esperasSinCarga)}
${linea('con la carga (y los pagos en curso)', esperas)}

| pagos con 8 clientes | pagos/s |
|---|---|
| sin carga | ${sinCarga.toFixed(0)} |
| con la carga | ${conCarga.toFixed(0)} (${((conCarga / sinCarga - 1) * 100).toFixed(1)} %) |

Con un hilo por conexión (el servidor anterior, 16 hilos), 17 clientes persistentes bastaban para que un cliente
nuevo esperara hasta que alguno soltara su hilo. Ahora un hilo espera en todos los sockets (epoll) y los 16 hilos
solo atienden peticiones completas.

Máquina: ${cpus().length} × ${cpus()[0]?.model ?? 'desconocido'}; node ${process.version}; ${new Date().toISOString().slice(0, 10)}.
`,
  );
} finally {
  await servicio.detener();
}
