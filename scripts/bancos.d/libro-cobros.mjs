// Registered payments per second (prepare + register, as the collection dialog does) against
// a started tandara-nube on loopback, with 1 and with 8 concurrent clients; writes the
// figures to docs/ledger-rendimiento.md. BANCO_NUBE names another build of the service (to
// measure an older one); BANCO_SIN_DOCS=1 only prints.
import { writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';

const raiz = new URL('../..', import.meta.url).pathname;
const POR_FASE = Number(process.env.BANCO_PAGOS || 3000);

// The shared launcher reads the service's path when it is loaded.
if (process.env.BANCO_NUBE) process.env.TANDARA_NUBE = process.env.BANCO_NUBE;
const { lanzarServicio } = await import('../../server/tests/node/lanzador.mjs');
const servicio = await lanzarServicio({ demo: true, prefijo: 'banco-libro-' });
const puerto = new URL(servicio.url).port;

try {
  const base = `http://127.0.0.1:${puerto}`;
  const clave = servicio.clave;
  const r = await fetch(`${base}/auth/v1/token?grant_type=password`, {
    method: 'POST',
    headers: { apikey: clave, 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'admin@demo.example', password: 'demo1234' }),
  });
  const sesion = await r.json();
  if (!sesion.access_token) throw new Error('sin sesión: ' + JSON.stringify(sesion));
  const cab = { apikey: clave, authorization: `Bearer ${sesion.access_token}`, 'content-type': 'application/json' };
  const rpc = async (nombre, cuerpo) => {
    const x = await fetch(`${base}/rest/v1/rpc/${nombre}`, { method: 'POST', headers: cab, body: JSON.stringify(cuerpo) });
    const j = await x.json();
    if (!x.ok) throw new Error(`${nombre}: ${j.message}`);
    return j;
  };
  const miembros = await (await fetch(`${base}/rest/v1/miembros?select=empresa_id`, { headers: cab })).json();
  const empresa = miembros[0].empresa_id;
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Mexico_City' }).format(new Date());
  const fecha = new Date(Date.parse(hoy + 'T12:00:00Z') - 14 * 86400000).toISOString().slice(0, 10);

  // One payment per client per period: every payment of the run has its own client.
  const clientes = [];
  const crear = async (n) => {
    for (let i = 0; i < n; i++) {
      const c = await rpc('clientes_crear', {
        p_solicitud: crypto.randomUUID(),
        p_empresa: empresa,
        p_datos: { nombre: `Banco ${clientes.length}-${Math.random().toString(36).slice(2, 8)}` },
        p_credito: { fecha, frecuencia_pago: 'Semanal', capital: 2000, entrega: 'Efectivo' },
      });
      clientes.push(c.cliente_id);
    }
  };
  await Promise.all(Array.from({ length: 8 }, () => crear(Math.ceil((POR_FASE * 2) / 8))));

  const fase = async (concurrentes) => {
    const lista = clientes.splice(0, POR_FASE);
    const tiempos = [];
    let i = 0;
    const inicio = performance.now();
    await Promise.all(
      Array.from({ length: concurrentes }, async () => {
        while (i < lista.length) {
          const cliente = lista[i++];
          const t = performance.now();
          const plan = await rpc('cobranza_preparar', { p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago' });
          await rpc('cobranza_registrar', {
            p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago',
            p_revision: plan.revision, p_monto: 200, p_confirmar_menor: false, p_forma_pago: 'Efectivo',
          });
          tiempos.push(performance.now() - t);
        }
      }),
    );
    const total = (performance.now() - inicio) / 1000;
    tiempos.sort((a, b) => a - b);
    const pct = (p) => tiempos[Math.min(tiempos.length - 1, Math.floor((p / 100) * tiempos.length))];
    return { concurrentes, pagos: lista.length, porSegundo: lista.length / total, p50: pct(50), p99: pct(99) };
  };
  const filas = [await fase(1), await fase(8)];
  for (const f of filas)
    console.log(`cobros con ${f.concurrentes} cliente(s): ${f.porSegundo.toFixed(0)} pagos/s, p50 ${f.p50.toFixed(2)} ms, p99 ${f.p99.toFixed(2)} ms`);
  const cpu = cpus()[0]?.model ?? 'desconocido';
  if (process.env.BANCO_SIN_DOCS !== '1') writeFileSync(
    join(raiz, 'docs/ledger-rendimiento.md'),
    `# Rendimiento del libro: pagos registrados por segundo

Cada pago es lo que hace el diálogo de cobro: \`cobranza_preparar\` y luego
\`cobranza_registrar\` (transacción con \`synchronous=FULL\`), por HTTP en 127.0.0.1 contra
\`tandara-nube\`, cada pago a un cliente distinto. Lo mide \`scripts/bancos.d/40-libro-cobros.sh\`
(\`make bench\`).

| clientes simultáneos | pagos | pagos/s | p50 (ms) | p99 (ms) |
|---|---|---|---|---|
${filas.map((f) => `| ${f.concurrentes} | ${f.pagos} | ${f.porSegundo.toFixed(0)} | ${f.p50.toFixed(2)} | ${f.p99.toFixed(2)} |`).join('\n')}

Máquina: ${cpus().length} × ${cpu}; node ${process.version}; ${new Date().toISOString().slice(0, 10)}.
`,
  );
} finally {
  await servicio.detener();
}
