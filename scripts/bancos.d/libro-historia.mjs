// What a client's history costs: a payment (prepare + register, as the collection dialog does)
// and a client-file read for clients with 10, 100 and 1,000 records, against a started
// tandara-nube on loopback. The file read is measured three ways: what the file screen calls
// (clientes_expediente's first page with the whole-history figures and the latest movements,
// no records), the first page with the latest records, and the four table reads of the whole
// file that the screen used before. Writes the figures to docs/ledger-historia.md.
// BANCO_NUBE names another build of the service (to measure an older one); BANCO_SIN_DOCS=1
// only prints.
import { writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';

const raiz = new URL('../..', import.meta.url).pathname;
const TAMANOS = (process.env.BANCO_TAMANOS || '10,100,1000').split(',').map(Number);
const CLIENTES = Number(process.env.BANCO_CLIENTES || 5); // clients per size: one payment each
const LECTURAS = Number(process.env.BANCO_LECTURAS || 20); // file reads per client
if (process.env.BANCO_NUBE) process.env.TANDARA_NUBE = process.env.BANCO_NUBE;
const { lanzarServicio } = await import('../../server/tests/node/lanzador.mjs');
// Measured once with the service as it was before a collection replayed from the stored
// balances (each write then read and replayed the client's whole history twice).
// The figures of the run before the file screen read in pages (same machine, 2026-12-31).
// What this round changed in the screen's read and where its time goes now (perf on the
// service while the reads ran, 2026-12-31).
const DONDE = `Esta vuelta (2026-12-31), antes y después seguidos en la misma máquina compartida (carga 4–7.5),
mediana de cinco corridas del banco con el servicio de antes y seis con el de ahora: pantalla
con 10 registros 1.49 → 1.44 ms, con 1000 registros 2.58 → 2.10 ms (×1.73 → ×1.46). Cada
corrida sola varía: con el de ahora, de ×1.29 a ×1.68 (la tabla de arriba es la última); con
el de antes, de ×1.55 a ×1.84. El tiempo de procesador de los hilos del servicio por lectura con
1000 registros bajó de unos 1500 a unos 1050 µs (con 10, unos 600 µs antes y después).

Qué cambió en la lectura de los registros contados: cada fila se lee de las celdas del motor
(\`Conexion::recorrer\`) directo al registro del núcleo, sin fila intermedia con un valor JSON
y una copia de texto por columna; en SQLite cada celda se pide una sola vez; el crédito que pagó
cada registro sólo se lee cuando algún crédito fue cancelado; cada hilo guarda la memoria de los
registros de la lectura anterior (hasta 4096) en lugar de hacer crecer un vector nuevo registro
por registro; los movimientos de la cuenta se leen igual; y los cobros, que ya llegan en el orden
del expediente, no se vuelven a ordenar.

Dónde se va ahora lo que crece con la historia (perf sobre el servicio durante 800 lecturas de la
pantalla de un cliente con 1000 registros, en proporción aproximada de la lectura): recorrer el índice
\`pagos_cifras_por_cliente\` dentro de SQLite unos 23 % (comparar la llave de cada entrada y
decodificar sus columnas), leer las celdas 5 %, armar los registros 8 %, las reglas del núcleo
5 %. Lo fijo (cliente y créditos como lectura de tabla, sesión, ajustes del negocio, los 15
últimos cobros completos, la respuesta en JSON) es el resto. Bajar más lo que crece pediría no
recorrer los mil registros en cada lectura (un resumen por cliente que el libro mantenga al
guardar, o totales por periodo leídos con \`GROUP BY\`), que reparte la regla entre el núcleo y
el SQL.`;
// The figures and breakdown of the round before the records were decoded straight from the
// engine's cells (same machine, 2026-12-31).
const ANTES_CELDAS = `### Antes de leer los registros directo de las celdas (2026-12-31)

| registros del cliente | pago (ms) | pantalla (ms) | primera página (ms) | expediente completo (ms) |
|---|---|---|---|---|
| 10 | 5.09 | 1.67 | 2.21 | 2.05 |
| 100 | 5.09 | 1.81 | 3.63 | 3.02 |
| 1000 | 5.24 | 2.81 | 4.51 | 14.59 |

1000 frente a 10 registros: pago ×1.03, pantalla ×1.68, primera página ×2.04, expediente completo ×7.10.

Dónde se va el tiempo de la lectura de la pantalla (dentro del servicio, mediana de 40
lecturas, 2026-12-31):

| paso | 10 registros (µs) | 1000 registros (µs) |
|---|---|---|
| cliente y créditos (lectura de tabla) | 230 | 280 |
| registros contados, con las columnas que miran las reglas | 56 | 2040 sin índice → 1230 |
| — de eso (otra corrida): la consulta con sus filas / sólo un \`COUNT\` sobre el índice / armar los registros | | 570 / 280 / 60 |
| reglas del núcleo (calificaciones, indicadores, abonos) | 16 | 150 |
| los últimos cobros completos, armados como JSON en SQL (ya no) | 420 | 600 |
| movimientos (página) y ajustes del negocio | 90 | 95 |

Cambios que bajaron el costo: un índice parcial que cubre lo que leen las reglas
(\`pagos_cifras_por_cliente\`, sin anulados: el recorrido ya no visita la tabla ni ordena,
2.04 → 1.23 ms), y leer los 15 últimos cobros directo de sus columnas en lugar de armar su JSON
en SQL como la lectura de tabla (eso costaba 0.42–0.60 ms con cualquier historia). Lo que queda y crece con la historia es recorrer los mil registros
contados (unos 0.6 µs por registro) y correr las reglas sobre ellos. La meta de ×1.5 pediría no
recorrerlos en cada lectura: un resumen por cliente de lo contado que el libro mantenga al guardar,
o reglas del núcleo que tomen totales por periodo (las de conteo son aditivas) leídos con
\`GROUP BY\`; ninguna de las dos cabe sin repartir la regla entre el núcleo y el SQL, así que no se
hizo en esta vuelta.`;
const ANTES_PAGINAS = `### Antes de que la pantalla leyera por páginas (2026-12-31)

La pantalla leía el expediente completo; la lectura por páginas existía sin cifras.

| registros del cliente | pago (ms) | expediente completo (ms) | primera página (ms) |
|---|---|---|---|
| 10 | 4.03 | 1.98 | 1.67 |
| 100 | 4.05 | 2.50 | 2.84 |
| 1000 | 4.49 | 15.68 | 3.38 |

1000 frente a 10 registros: pago ×1.12, expediente completo ×7.90, primera página ×2.02.`;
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
  // What the file screen asks for: the figures, the latest movements, no records.
  const pantalla = (cliente) =>
    rpc('clientes_expediente', { p_empresa: empresa, p_cliente: cliente, p_limite: PAGINA, p_hoy: hoy, p_con_pagos: false });

  const filas = [];
  for (const n of TAMANOS) {
    const clientes = [];
    for (let k = 0; k < CLIENTES; k++) clientes.push(await clienteCon(n));
    const pagos = [];
    const lecturas = [];
    const paginas = [];
    const pantallas = [];
    for (const cliente of clientes) {
      for (let k = 0; k < LECTURAS; k++) {
        const t0 = performance.now();
        const px = await pantalla(cliente);
        pantallas.push(performance.now() - t0);
        if (!px.figuras || px.pagos) throw new Error('la lectura de la pantalla no trae sus cifras');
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
    filas.push({ n, pago: mediana(pagos), lectura: mediana(lecturas), pagina: mediana(paginas), pantalla: mediana(pantallas) });
    console.log(
      `cliente con ${n} registros: pago ${mediana(pagos).toFixed(2)} ms, pantalla ${mediana(pantallas).toFixed(2)} ms, primera página ${mediana(paginas).toFixed(2)} ms, expediente completo ${mediana(lecturas).toFixed(2)} ms`,
    );
  }
  const primera = filas[0];
  const llena = filas.find((f) => f.n >= PAGINA);
  const ultima = filas[filas.length - 1];
  const veces = (clave) => `×${(ultima[clave] / primera[clave]).toFixed(2)}`;
  console.log(
    `${ultima.n} frente a ${primera.n}: pago ${veces('pago')}, pantalla ${veces('pantalla')}, primera página ${veces('pagina')}, expediente completo ${veces('lectura')}`,
  );
  if (process.env.BANCO_SIN_DOCS !== '1') {
    const cpu = cpus()[0]?.model ?? 'desconocido';
    writeFileSync(
      join(raiz, 'docs/ledger-historia.md'),
      `# Rendimiento del libro según la historia del cliente

Lo que cuesta un cliente con mucha historia, por HTTP en 127.0.0.1 contra \`tandara-nube\`: un
pago (\`cobranza_preparar\` y \`cobranza_registrar\`, como el diálogo de cobro) y la lectura de
su expediente de tres maneras:

- pantalla: lo que pide la pantalla del expediente, la primera página de \`clientes_expediente\`
  con las cifras de toda la historia (calificaciones, indicadores, abonos al entregar, que el
  servicio saca con las reglas del núcleo) y los ${PAGINA} movimientos más recientes, sin registros
  (\`p_con_pagos: false\`);
- primera página: la misma con los ${PAGINA} registros más recientes y su reparto;
- expediente completo: las cuatro lecturas de tabla que la pantalla hacía antes, enviadas juntas
  (cliente, créditos, todos los registros con su reparto, movimientos).

Cada cliente es semanal, con un pago en cada semana pasada. Mediana de ${CLIENTES} pagos (uno por
cliente) y de ${CLIENTES * LECTURAS} lecturas de cada clase. Lo mide
\`scripts/bancos.d/45-libro-historia.sh\` (\`make bench\`).

### ${new Date().toISOString().slice(0, 10)}

| registros del cliente | pago (ms) | pantalla (ms) | primera página (ms) | expediente completo (ms) |
|---|---|---|---|---|
${filas.map((f) => `| ${f.n} | ${f.pago.toFixed(2)} | ${f.pantalla.toFixed(2)} | ${f.pagina.toFixed(2)} | ${f.lectura.toFixed(2)} |`).join('\n')}

${ultima.n} frente a ${primera.n} registros: pago ${veces('pago')}, pantalla ${veces('pantalla')}, primera página ${veces('pagina')}, expediente completo ${veces('lectura')}.

Máquina: ${cpus().length} × ${cpu}; node ${process.version}; carga ${loadavg()[0].toFixed(1)} al terminar.

${DONDE}

${ANTES_CELDAS}

${ANTES_PAGINAS}

${ANTES}
`,
    );
  }
} finally {
  await servicio.detener();
}
