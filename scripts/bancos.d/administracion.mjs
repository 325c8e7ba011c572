// Administration under load against a started tandara-nube on loopback:
// 1. administracion_guardar with a new collection day on a business of 5,000 active clients,
//    while a cashier keeps registering payments (they must wait for the change, never fail
//    for a lock: a refusal because the plan became stale is the intended answer);
// 2. bitacora pages of 200 rows over 1,000,000 audit rows, with each filter.
// Writes the figures to docs/administracion-rendimiento.md.
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';
import { lanzarServicio } from '../../server/tests/node/lanzador.mjs';

const raiz = new URL('../..', import.meta.url).pathname;
const CLIENTES = Number(process.env.BANCO_CLIENTES || 5000);
const FILAS_BITACORA = Number(process.env.BANCO_BITACORA || 1000000);

const servicio = await lanzarServicio({ demo: true, prefijo: 'banco-admin-' });
const { datos } = servicio;
const salida = servicio.salida();

const mediana = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => {
  const o = [...xs].sort((a, b) => a - b);
  return o[Math.min(o.length - 1, Math.floor((p / 100) * o.length))];
};

try {
  const nucleo = await (await import(join(raiz, 'build/nucleo/nucleo.mjs'))).default();
  const { url: base, clave } = servicio;
  const entrar = async (email, password) => {
    const r = await fetch(`${base}/auth/v1/token?grant_type=password`, {
      method: 'POST',
      headers: { apikey: clave, 'content-type': 'application/json' },
      body: JSON.stringify({ email, password }),
    });
    const s = await r.json();
    if (!s.access_token) throw new Error('sin sesión: ' + JSON.stringify(s));
    return { apikey: clave, authorization: `Bearer ${s.access_token}`, 'content-type': 'application/json' };
  };
  const [, correo, contrasena] = /Administrador: correo (\S+), contraseña (.+)/.exec(salida);
  const [, usuario] = /Colaborador: código demo, usuario (\S+),/.exec(salida);
  const admin = await entrar(correo, nucleo.contrasenaParaServicio(contrasena.trim()));
  const cajero = await entrar(nucleo.correoDeAcceso('demo', usuario), nucleo.contrasenaParaServicio(contrasena.trim()));
  const llamar = async (cab, nombre, cuerpo, intento = 0) => {
    // A keep-alive connection the service closed while idle is opened again once.
    const x = await fetch(`${base}/rest/v1/rpc/${nombre}`, { method: 'POST', headers: cab, body: JSON.stringify(cuerpo) })
      .catch((e) => (intento ? Promise.reject(e) : null));
    if (!x) return llamar(cab, nombre, cuerpo, 1);
    return { ok: x.ok, estado: x.status, j: await x.json() };
  };
  const rpc = async (cab, nombre, cuerpo) => {
    const r = await llamar(cab, nombre, cuerpo);
    if (!r.ok) throw new Error(`${nombre}: ${r.j.message}`);
    return r.j;
  };
  const empresa = (await (await fetch(`${base}/rest/v1/miembros?select=empresa_id`, { headers: admin })).json())[0].empresa_id;
  const ajustes = await rpc(admin, 'administracion_ajustes', { p_empresa: empresa });
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: ajustes.zona_horaria }).format(new Date());
  const fecha = new Date(Date.parse(hoy + 'T12:00:00Z') - 14 * 86400000).toISOString().slice(0, 10);

  // 5,000 active clients besides the demo's own.
  const clientes = [];
  const crear = async (n) => {
    for (let i = 0; i < n; i++) {
      const c = await rpc(admin, 'clientes_crear', {
        p_solicitud: crypto.randomUUID(),
        p_empresa: empresa,
        p_datos: { nombre: `Banco ${clientes.length}-${Math.random().toString(36).slice(2, 8)}` },
        p_credito: { fecha, frecuencia_pago: 'Semanal', capital: 2000, entrega: 'Efectivo' },
      });
      clientes.push(c.cliente_id);
    }
  };
  await Promise.all(Array.from({ length: 8 }, () => crear(Math.ceil(CLIENTES / 8))));
  const activos = (await (await fetch(`${base}/rest/v1/clientes?select=id&estado_credito=eq.Activo`, {
    headers: { ...admin, Prefer: 'count=exact' },
  })).headers.get('content-range')).split('/')[1];

  // The cashier's payments, 4 at a time, until the change has been answered and a little after.
  let cambioHecho = false;
  const pagos = [];
  let siguiente = 0;
  const cobrar = async () => {
    let despues = 0;
    while (!cambioHecho || despues++ < 5) {
      const cliente = clientes[siguiente++];
      const t0 = performance.now();
      const plan = await llamar(cajero, 'cobranza_preparar', { p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago' });
      const r = plan.ok
        ? await llamar(cajero, 'cobranza_registrar', {
            p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago',
            p_revision: plan.j.revision, p_monto: 200, p_confirmar_menor: false, p_forma_pago: 'Efectivo',
          })
        : plan;
      pagos.push({ t0, t1: performance.now(), ok: r.ok, estado: r.estado, mensaje: r.j?.message });
    }
  };
  const cobradores = Array.from({ length: 4 }, cobrar);
  await new Promise((r) => setTimeout(r, 300));
  const nuevoDia = (ajustes.dia_cobro + 3) % 7;
  const c0 = performance.now();
  const cambio = await rpc(admin, 'administracion_guardar', { p_empresa: empresa, p_ajustes: { dia_cobro: nuevoDia } });
  const c1 = performance.now();
  cambioHecho = true;
  await Promise.all(cobradores);
  const durante = pagos.filter((p) => p.t1 > c0 && p.t0 < c1);
  const fallas = pagos.filter((p) => !p.ok && p.estado !== 400);
  const viejos = pagos.filter((p) => !p.ok && p.estado === 400);
  const cambioMs = c1 - c0;
  console.log(`cambio de día: ${cambio.clientes_reacomodados} de ${activos} activos en ${cambioMs.toFixed(0)} ms; ` +
    `${pagos.length} pagos (${durante.length} durante el cambio, ${viejos.length} con el plan ya viejo, ${fallas.length} fallas)`);
  if (fallas.length) console.log('fallas:', fallas.slice(0, 3));
  const rechazos = [...new Set(viejos.map((p) => p.mensaje))];
  if (rechazos.length) console.log('rechazos:', rechazos.join(' | '));

  // 1,000,000 audit rows for this business, written straight to the file by Python's sqlite3.
  const guion = `
import sqlite3, json, sys, random
db = sqlite3.connect(sys.argv[1], timeout=60)
db.execute('PRAGMA journal_mode=WAL')
usuarios = ['admin', 'caja1', 'caja2', 'caja3', 'caja4', None]
def filas(n):
    for i in range(n):
        dia = 1 + (i * 365) // n
        inst = '2026-%02d-%02dT%02d:%02d:%02d.%06dZ' % (1 + (dia - 1) // 31 % 12, 1 + (dia - 1) % 28, i % 24, i % 60, (i * 7) % 60, i % 1000000)
        yield (sys.argv[2], 'cliente', i % 5000 + 1, 'cobranza_registrar', i % 5000 + 1, usuarios[i % 6], None, None,
               json.dumps({'saldo_actual': 1000.0, 'estado_credito': 'Activo'}), json.dumps({'saldo_actual': 800.0}), None, inst)
db.executemany('INSERT INTO auditoria (empresa_id, entidad, entidad_id, accion, cliente_id, usuario, user_id, equipo, datos_antes, datos_despues, detalle, creado_en) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)', filas(int(sys.argv[3])))
db.commit()
`;
  const py = spawnSync('python3', ['-c', guion, join(datos, 'nube.db'), empresa, String(FILAS_BITACORA)], { stdio: 'inherit' });
  if (py.status !== 0) throw new Error('no se escribieron las filas de bitácora');
  const filtros = [
    ['sin filtros', {}],
    ['usuario', { p_usuario: 'caja2' }],
    ['cliente', { p_cliente: 1234 }],
    ['fechas (un mes)', { p_desde: '2026-03-01', p_hasta: '2026-03-31' }],
    ['página 11 (saltar 2000)', { p_saltar: 2000 }],
  ];
  const bitacora = [];
  for (const [nombre, f] of filtros) {
    const tiempos = [];
    let filas = 0;
    for (let i = 0; i < 21; i++) {
      const t = performance.now();
      const r = await rpc(admin, 'bitacora', { p_empresa: empresa, p_saltar: 0, ...f });
      tiempos.push(performance.now() - t);
      filas = r.filas.length;
    }
    bitacora.push({ nombre, filas, p50: mediana(tiempos), max: Math.max(...tiempos.slice(1)) });
    console.log(`bitácora ${nombre}: ${filas} filas, p50 ${mediana(tiempos).toFixed(1)} ms`);
  }

  const cpu = cpus()[0]?.model ?? 'desconocido';
  writeFileSync(
    join(raiz, 'docs/administracion-rendimiento.md'),
    `# Rendimiento de la administración

Lo mide \`scripts/bancos.d/50-administracion.sh\` (\`make bench\`) por HTTP en 127.0.0.1 contra
\`tandara-nube\` con la empresa de demostración.

## Cambio de día de cobro

\`administracion_guardar\` con un nuevo \`dia_cobro\` sobre ${activos} clientes activos, en una sola
transacción, mientras un cajero registra pagos con 4 conexiones (\`cobranza_preparar\` y
\`cobranza_registrar\`). Los pagos esperan su turno detrás del cambio; uno cuyo plan se preparó
antes del cambio recibe el rechazo de plan viejo (la revisión de la cuenta subió), que es la
respuesta buscada: el diálogo vuelve a preparar.

| clientes movidos | tiempo del cambio (ms) | pagos enviados | pagos durante el cambio | con plan viejo | fallas |
|---|---|---|---|---|---|
| ${cambio.clientes_reacomodados} | ${cambioMs.toFixed(0)} | ${pagos.length} | ${durante.length} | ${viejos.length} | ${fallas.length} |

Rechazos de los pagos con plan viejo: ${rechazos.length ? rechazos.map((r) => `"${r}"`).join(', ') : 'ninguno'}.

Latencia de los pagos que coincidieron con el cambio: p50 ${durante.length ? pct(durante.map((p) => p.t1 - p.t0), 50).toFixed(0) : '—'} ms, máx ${durante.length ? Math.max(...durante.map((p) => p.t1 - p.t0)).toFixed(0) : '—'} ms.

## Bitácora

Una página (200 filas, lo que pide la pantalla) sobre ${FILAS_BITACORA.toLocaleString('es-MX')} filas de \`auditoria\` de la
empresa; mediana de 21 lecturas.

| filtro | filas | p50 (ms) | máx (ms) |
|---|---|---|---|
${bitacora.map((b) => `| ${b.nombre} | ${b.filas} | ${b.p50.toFixed(1)} | ${b.max.toFixed(1)} |`).join('\n')}

Máquina: ${cpus().length} × ${cpu}; node ${process.version}; ${new Date().toISOString().slice(0, 10)}.
`,
  );
} finally {
  await servicio.detener();
}
