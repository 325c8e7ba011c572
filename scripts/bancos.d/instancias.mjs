// Payments per second (prepare + register, as the collection dialog does) with 8 and 32
// concurrent callers: one SQLite instance, one PostgreSQL instance and two PostgreSQL
// instances over one database, in the same run. With two instances each payment is prepared
// on one and registered on the other. The payments go to the clients of several businesses
// (a host of many small businesses, which is what several instances are for); every payment
// has its own client. Writes docs/instancias-rendimiento.md (BANCO_SIN_DOCS=1 only prints).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { isMainThread, parentPort, Worker, workerData } from 'node:worker_threads';

const raiz = new URL('../..', import.meta.url).pathname;
const POR_FASE = Number(process.env.BANCO_PAGOS || 2000);
const EMPRESAS = Number(process.env.BANCO_EMPRESAS || 8);
const CONCURRENCIAS = [8, 32];
const { lanzarServicio } = isMainThread ? await import('../../server/tests/node/lanzador.mjs') : {};

const AJUSTES = { argon2_memoria_kib: 8192, argon2_pasadas: 1, hilos: 32 };

async function pedir(url, ruta, { cab, cuerpo, metodo = 'POST' } = {}) {
  const r = await fetch(url + ruta, { method: metodo, headers: cab, body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo) });
  const texto = await r.text();
  const j = texto ? JSON.parse(texto) : null;
  if (!r.ok) throw new Error(`${ruta}: ${r.status} ${j?.message ?? j?.error ?? texto}`);
  return j;
}

// A business with its owner signed in, made through the service itself.
async function empresaNueva(servicio, n) {
  const clave = servicio.clave;
  const base = { apikey: clave, 'content-type': 'application/json' };
  const correo = `banco-${n}-${Date.now()}@instancias.example`;
  await pedir(servicio.url, '/auth/v1/otp', { cab: base, cuerpo: { email: correo, create_user: true } });
  const codigo = servicio.ultimoCorreo(correo).texto.match(/\b(\d{6})\b/)[1];
  const sesion = await pedir(servicio.url, '/auth/v1/verify', { cab: base, cuerpo: { email: correo, token: codigo, type: 'email' } });
  const cab = { ...base, authorization: `Bearer ${sesion.access_token}` };
  await pedir(servicio.url, '/functions/v1/usuarios', {
    cab, cuerpo: { accion: 'crear_empresa', nombre_dueno: 'Dueña Banco', nombre_empresa: `Banco ${n}`, contrasena: 'secreto-1234' },
  });
  const miembros = await pedir(servicio.url, '/rest/v1/miembros?select=empresa_id,empresas(zona_horaria)', { cab, metodo: 'GET' });
  const zona = miembros[0].empresas.zona_horaria;
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: zona }).format(new Date());
  return { id: miembros[0].empresa_id, cab, fecha: new Date(Date.parse(hoy + 'T12:00:00Z') - 14 * 86400000).toISOString().slice(0, 10) };
}

// `cuantos` clients per business, the businesses taken in turn.
async function clientes(servicio, empresas, cuantos) {
  const porEmpresa = await Promise.all(
    empresas.map(async (e) => {
      const suyos = [];
      for (let i = 0; i < cuantos; i++) {
        const c = await pedir(servicio.url, '/rest/v1/rpc/clientes_crear', {
          cab: e.cab,
          cuerpo: {
            p_solicitud: crypto.randomUUID(), p_empresa: e.id, p_datos: { nombre: `Banco ${i}-${Math.random().toString(36).slice(2, 8)}` },
            p_credito: { fecha: e.fecha, frecuencia_pago: 'Semanal', capital: 2000, entrega: 'Efectivo' },
          },
        });
        suyos.push({ empresa: e, cliente: c.cliente_id });
      }
      return suyos;
    }),
  );
  const lista = [];
  for (let i = 0; i < cuantos; i++) for (const suyos of porEmpresa) lista.push(suyos[i]);
  return lista;
}

// The callers run in worker threads (a single event loop would measure itself): each
// thread takes an equal share of the payments and of the callers.
const HILOS_CLIENTE = 4;

async function pagarParte({ urls, lista, concurrentes, desde }) {
  const tiempos = [];
  let i = 0;
  await Promise.all(
    Array.from({ length: concurrentes }, async () => {
      while (i < lista.length) {
        const k = i++;
        const { empresa, cab, cliente } = lista[k];
        const prepara = urls[(desde + k) % urls.length], registra = urls[(desde + k + 1) % urls.length];
        const t = performance.now();
        const plan = await pedir(prepara, '/rest/v1/rpc/cobranza_preparar', {
          cab, cuerpo: { p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago' },
        });
        await pedir(registra, '/rest/v1/rpc/cobranza_registrar', {
          cab,
          cuerpo: {
            p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago',
            p_revision: plan.revision, p_monto: 200, p_confirmar_menor: false, p_forma_pago: 'Efectivo',
          },
        });
        tiempos.push(performance.now() - t);
      }
    }),
  );
  return tiempos;
}

if (!isMainThread) {
  parentPort.postMessage(await pagarParte(workerData));
  process.exit(0);
}

async function fase(instancias, lista, concurrentes) {
  const hilos = Math.min(HILOS_CLIENTE, concurrentes);
  const urls = instancias.map((s) => s.url);
  const partes = Array.from({ length: hilos }, (_, h) => ({
    urls,
    concurrentes: concurrentes / hilos,
    desde: h,
    lista: lista.filter((_, k) => k % hilos === h).map(({ empresa, cliente }) => ({ empresa: empresa.id, cab: empresa.cab, cliente })),
  }));
  const inicio = performance.now();
  const resultados = await Promise.all(
    partes.map(
      (parte) =>
        new Promise((resolve, reject) => {
          const w = new Worker(new URL(import.meta.url), { workerData: parte });
          w.once('message', resolve);
          w.once('error', reject);
        }),
    ),
  );
  const total = (performance.now() - inicio) / 1000;
  const tiempos = resultados.flat().sort((a, b) => a - b);
  const pct = (p) => tiempos[Math.min(tiempos.length - 1, Math.floor((p / 100) * tiempos.length))];
  return { pagos: lista.length, porSegundo: lista.length / total, p50: pct(50), p99: pct(99) };
}

const filas = [];
async function medir(motor, instancias, lista) {
  for (const concurrentes of CONCURRENCIAS) {
    const r = await fase(instancias, lista.splice(0, POR_FASE), concurrentes);
    const fila = { motor, instancias: instancias.length, concurrentes, ...r };
    filas.push(fila);
    console.log(`${motor} × ${fila.instancias}, ${concurrentes} clientes: ${r.porSegundo.toFixed(0)} pagos/s, p50 ${r.p50.toFixed(2)} ms, p99 ${r.p99.toFixed(2)} ms`);
  }
}

const cargaAntes = loadavg()[0];
const porEmpresa = Math.ceil((POR_FASE * CONCURRENCIAS.length) / EMPRESAS);
const limpiar = [];
try {
  // One SQLite instance.
  {
    const s = await lanzarServicio({ ajustes: AJUSTES, prefijo: 'banco-instancias-' });
    limpiar.push(() => s.detener());
    const empresas = [];
    for (let n = 0; n < EMPRESAS; n++) empresas.push(await empresaNueva(s, n));
    await medir('SQLite', [s], await clientes(s, empresas, porEmpresa));
    await s.detener();
  }
  // PostgreSQL with the durability of the SQLite side (fsync and synchronous commit on).
  {
    const pg = mkdtempSync(join(tmpdir(), 'banco-pg-'));
    const guion = join(raiz, 'scripts', 'postgres-temporal.sh');
    execFileSync('bash', [guion, 'iniciar', pg], { stdio: 'inherit', env: { ...process.env, POSTGRES_DURADERO: '1' } });
    limpiar.push(() => execFileSync('bash', [guion, 'detener', pg]));
    const datos = mkdtempSync(join(tmpdir(), 'banco-instancias-pg-'));
    limpiar.push(() => rmSync(datos, { recursive: true, force: true }));
    const ajustes = { ...AJUSTES, base: `postgresql:///postgres?host=${pg}&user=tandara` };
    const a = await lanzarServicio({ ajustes, datos });
    limpiar.push(() => a.detener());
    const empresas = [];
    for (let n = 0; n < EMPRESAS; n++) empresas.push(await empresaNueva(a, n));
    const lista = await clientes(a, empresas, porEmpresa * 2);
    await medir('PostgreSQL', [a], lista);
    const b = await lanzarServicio({ ajustes, datos });
    limpiar.push(() => b.detener());
    await medir('PostgreSQL', [a, b], lista);
  }
} finally {
  for (const f of limpiar.reverse()) {
    try {
      await f();
    } catch {}
  }
}

const de = (motor, n, c) => filas.find((f) => f.motor === motor && f.instancias === n && f.concurrentes === c);
const meta = CONCURRENCIAS.map((c) => {
  const dos = de('PostgreSQL', 2, c), una = de('SQLite', 1, c);
  return { c, razon: dos.porSegundo / una.porSegundo, p99: dos.p99 };
});
for (const m of meta) console.log(`${m.c} clientes: dos instancias PostgreSQL / una SQLite = ${m.razon.toFixed(2)} (meta ≥ 1.5), p99 ${m.p99.toFixed(2)} ms (meta ≤ 20)`);

if (!process.env.BANCO_SIN_DOCS) {
  const tabla = filas
    .map((f) => `| ${f.motor} | ${f.instancias} | ${f.concurrentes} | ${f.pagos} | ${f.porSegundo.toFixed(0)} | ${f.p50.toFixed(2)} | ${f.p99.toFixed(2)} |`)
    .join('\n');
  const metas = meta
    .map((m) => `| ${m.c} | ${m.razon.toFixed(2)} | ${m.razon >= 1.5 ? 'sí' : 'no'} | ${m.p99.toFixed(2)} | ${m.p99 <= 20 ? 'sí' : 'no'} |`)
    .join('\n');
  writeFileSync(
    join(raiz, 'docs', 'instancias-rendimiento.md'),
    `# Rendimiento con varias instancias: pagos por segundo

Cada pago es lo que hace el diálogo de cobro: \`cobranza_preparar\` y luego
\`cobranza_registrar\`, por HTTP en 127.0.0.1, cada pago a un cliente distinto, repartidos
entre ${EMPRESAS} negocios. Con dos instancias, cada pago se prepara en una y se registra en la
otra. SQLite con \`synchronous=FULL\`; PostgreSQL ${'con `fsync` y `synchronous_commit` encendidos'}
(la misma durabilidad), servidor local por socket Unix. Lo mide
\`scripts/bancos.d/47-instancias.sh\` (\`make bench\`).

| motor | instancias | clientes simultáneos | pagos | pagos/s | p50 (ms) | p99 (ms) |
|---|---|---|---|---|---|---|
${tabla}

Meta: dos instancias sobre PostgreSQL ≥ 1.5 × una instancia SQLite, p99 ≤ 20 ms.

| clientes simultáneos | dos PostgreSQL / una SQLite | ≥ 1.5 | p99 dos PostgreSQL (ms) | ≤ 20 ms |
|---|---|---|---|---|
${metas}

Máquina: ${cpus().length} × ${cpus()[0]?.model ?? '?'}; node ${process.version}; ${new Date().toISOString().slice(0, 10)}.
Las dos instancias, el servidor PostgreSQL y los clientes de la prueba comparten la máquina;
carga media de la máquina (1 min) al empezar ${cargaAntes.toFixed(1)} y al terminar ${loadavg()[0].toFixed(1)}
(con otros trabajos en ella, las cifras absolutas bajan; la comparación entre motores es de la
misma corrida).
`,
  );
}
