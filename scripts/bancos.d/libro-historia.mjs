// What a client's history costs: a payment (prepare + register, as the collection dialog does)
// and a client-file read (the four reads of the interface's file, sent together, and the
// first page of clientes_expediente) for clients with 10, 100 and 1,000 records, against a started tandara-nube on loopback. Writes the
// figures to docs/ledger-historia.md. BANCO_NUBE names another build of the service (to
// measure an older one); BANCO_SIN_DOCS=1 only prints.
import { writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';

const raiz = new URL('../..', import.meta.url).pathname;
const TAMANOS = (process.env.BANCO_TAMANOS || '10,100,1000').split(',').map(Number);
const CLIENTES = Number(process.env.BANCO_CLIENTES || 5); // clients per size: one payment each
const LECTURAS = Number(process.env.BANCO_LECTURAS || 20); // file reads per client
if (process.env.BANCO_NUBE) process.env.TANDARA_NUBE = process.env.BANCO_NUBE;
const { lanzarServicio } = await import('../../server/tests/node/lanzador.mjs');
// Measured once with the service as it was before a collection replayed from the stored
// balances (each write then read and replayed the client's whole history twice).
const ANTES = `Antes de reproducir desde lo guardado (misma máquina, corrida inmediatamente anterior):

| registros del cliente | pago (ms) | expediente (ms) |
|---|---|---|
| 10 | 3.42 | 1.93 |
| 100 | 4.54 | 2.33 |
| 1000 | 18.60 | 14.63 |

El expediente no reproduce nada: son cuatro lecturas de tabla, y su costo crece con lo que
responde (mil registros con su reparto son unos 600 KB de JSON que se arman, se envían y se
leen). Sólo leerlo por páginas lo haría independiente de la historia.`;

const servicio = await lanzarServicio({ demo: true, prefijo: 'banco-historia-' });

const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

try {
  const { url: base, clave } = servicio;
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
  const leer = async (ruta) => {
    const x = await fetch(`${base}/rest/v1/${ruta}`, { headers: cab });
    if (!x.ok) throw new Error(`${ruta}: ${x.status}`);
    return x.json();
  };
  const empresa = (await leer('miembros?select=empresa_id'))[0].empresa_id;
  const zona = 'America/Mexico_City';
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: zona }).format(new Date());
  const dia = (fecha, dias) => new Date(Date.parse(fecha + 'T12:00:00Z') + dias * 86400000).toISOString().slice(0, 10);

  // A weekly client whose credit started `n` + 1 weeks ago, with one payment on each of its
  // past weeks, uploaded as captures taken on those days.
  const clienteCon = async (n) => {
    const inicio = dia(hoy, -7 * (n + 1));
    const c = await rpc('clientes_crear', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_datos: { nombre: `Historia ${n}-${Math.random().toString(36).slice(2, 8)}` },
      p_credito: { fecha: inicio, frecuencia_pago: 'Semanal', capital: 1000000, entrega: 'Efectivo' },
    });
    for (let i = 1; i <= n; i++) {
      const fecha = dia(inicio, 7 * i);
      const a = await rpc('cola_aplicar', {
        p_solicitud: crypto.randomUUID(),
        p_empresa: empresa,
        p_forzar: true,
        p_op: {
          tipo: 'cobro', cliente_id: c.cliente_id, estado: 'Pago', monto: 100, forma_pago: 'Efectivo',
          confirmar_menor: true, capturado_en: `${fecha}T18:00:00.000Z`, fecha, saldo_visto: 0, estado_visto: 'Activo',
        },
      });
      if (a.estado !== 'aplicado') throw new Error('historia: ' + JSON.stringify(a));
    }
    return c.cliente_id;
  };

  const expediente = (cliente) =>
    Promise.all([
      leer(`clientes?select=*&empresa_id=eq.${empresa}&id=eq.${cliente}`),
      leer(`disposiciones?select=*&empresa_id=eq.${empresa}&cliente_id=eq.${cliente}&order=fecha.asc,id.asc`),
      leer(
        `pagos?select=*,asignaciones_abono(disposicion_id,monto)&empresa_id=eq.${empresa}&cliente_id=eq.${cliente}&order=fecha.desc,id.desc`,
      ),
      leer(
        `movimientos_cuenta?select=id,fecha,tipo,monto,naturaleza,afecta_caja,motivo,capturado_por&empresa_id=eq.${empresa}&cliente_id=eq.${cliente}&order=fecha.desc,id.desc`,
      ),
    ]);

  // The first page of the paged read: the client, its credits, the latest 50 records and movements.
  const PAGINA = 50;
  const primeraPagina = (cliente) => rpc('clientes_expediente', { p_empresa: empresa, p_cliente: cliente, p_limite: PAGINA });

  const filas = [];
  for (const n of TAMANOS) {
    const clientes = [];
    for (let k = 0; k < CLIENTES; k++) clientes.push(await clienteCon(n));
    const pagos = [];
    const lecturas = [];
    const paginas = [];
    for (const cliente of clientes) {
      for (let k = 0; k < LECTURAS; k++) {
        const t = performance.now();
        const [, , p] = await expediente(cliente);
        lecturas.push(performance.now() - t);
        if (p.length !== n) throw new Error(`el expediente trae ${p.length} registros, no ${n}`);
        const t2 = performance.now();
        const pg = await primeraPagina(cliente);
        paginas.push(performance.now() - t2);
        if (pg.pagos.length !== Math.min(n, PAGINA)) throw new Error(`la primera página trae ${pg.pagos.length} registros`);
      }
      const t = performance.now();
      const plan = await rpc('cobranza_preparar', { p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago' });
      await rpc('cobranza_registrar', {
        p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_cliente: cliente, p_estado: 'Pago',
        p_revision: plan.revision, p_monto: 100, p_confirmar_menor: true, p_forma_pago: 'Efectivo',
      });
      pagos.push(performance.now() - t);
    }
    filas.push({ n, pago: mediana(pagos), lectura: mediana(lecturas), pagina: mediana(paginas) });
    console.log(
      `cliente con ${n} registros: pago ${mediana(pagos).toFixed(2)} ms, expediente ${mediana(lecturas).toFixed(2)} ms, primera página ${mediana(paginas).toFixed(2)} ms`,
    );
  }
  const primera = filas[0];
  const llena = filas.find((f) => f.n >= PAGINA);
  const ultima = filas[filas.length - 1];
  console.log(
    `${ultima.n} frente a ${primera.n}: pago ×${(ultima.pago / primera.pago).toFixed(2)}, expediente ×${(ultima.lectura / primera.lectura).toFixed(2)}, primera página ×${(ultima.pagina / primera.pagina).toFixed(2)}`,
  );
  if (process.env.BANCO_SIN_DOCS !== '1') {
    const cpu = cpus()[0]?.model ?? 'desconocido';
    writeFileSync(
      join(raiz, 'docs/ledger-historia.md'),
      `# Rendimiento del libro según la historia del cliente

Lo que cuesta un cliente con mucha historia: un pago (\`cobranza_preparar\` y
\`cobranza_registrar\`, como el diálogo de cobro), la lectura de su expediente completo (las
cuatro lecturas de tabla de la interfaz, enviadas juntas: cliente, créditos, registros con su
reparto, movimientos) y la primera página de la lectura por páginas (\`clientes_expediente\`:
cliente, créditos y los ${PAGINA} registros y movimientos más recientes), por HTTP en 127.0.0.1
contra \`tandara-nube\`. Cada cliente es semanal, con un pago en cada semana pasada. Mediana de
${CLIENTES} pagos (uno por cliente) y de ${CLIENTES * LECTURAS} lecturas de cada clase. Lo mide
\`scripts/bancos.d/45-libro-historia.sh\` (\`make bench\`).

| registros del cliente | pago (ms) | expediente completo (ms) | primera página (ms) |
|---|---|---|---|
${filas.map((f) => `| ${f.n} | ${f.pago.toFixed(2)} | ${f.lectura.toFixed(2)} | ${f.pagina.toFixed(2)} |`).join('\n')}

${ultima.n} frente a ${primera.n} registros: pago ×${(ultima.pago / primera.pago).toFixed(2)}, expediente completo ×${(ultima.lectura / primera.lectura).toFixed(2)}, primera página ×${(ultima.pagina / primera.pagina).toFixed(2)}.${
  llena && llena !== ultima
    ? ` Con la página llena (${PAGINA} registros, desde ${llena.n}): ×${(ultima.pagina / llena.pagina).toFixed(2)} de ${llena.n} a ${ultima.n}.`
    : ''
}

Máquina: ${cpus().length} × ${cpu}; node ${process.version}; ${new Date().toISOString().slice(0, 10)}.

${ANTES}
`,
    );
  }
} finally {
  await servicio.detener();
}
