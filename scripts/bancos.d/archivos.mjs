// Backup archives and workbooks, measured where they run: Debian's Chromium (and node for
// comparison), with the interface's own modules bundled as they ship.
//  - a backup of 200,000 records: members built (rows to JSON, manifest), escribirZip,
//    then leerZip and leerRespaldo;
//  - a workbook of 5,000 rows × 8 columns with libroXlsx;
//  - an import of 5,000 clients from a CSV and from a workbook (read and reviewed);
//  - for the record, the same backup checked by handing every member to the rules module.
import { abrirNavegador } from '../../ui/e2e/navegador.mjs';
import { empaquetar, importarEnNode } from '../../ui/e2e/paquete.mjs';

const ENTRADA = `
import { escribirZip, leerZip } from './exchange/zip';
import { leerRespaldo, miembrosDeRespaldo, tablasRespaldo } from './exchange/respaldo';
import { libroDeUnaHoja } from './exchange/xlsx';
import { nucleo } from './common/nucleo';
import { analizarImportacion, leerArchivoClientes } from './exchange/importacion';

const REPARTO = { clientes: 5000, disposiciones: 8000, pagos: 100000, asignaciones_abono: 30000,
  movimientos_cuenta: 40000, auditoria: 15000, gestiones: 2000 };

function fila(tabla, i) {
  return { id: i + 1, empresa_id: '8f0d2c9e-5b7a-4c1e-9d3f-2a6b8c4e1f00', cliente_id: (i % 5000) + 1,
    fecha: '2026-03-' + String((i % 28) + 1).padStart(2, '0'), monto: Math.round(i * 3750) / 100,
    forma_pago: 'Efectivo', estado: i % 10 === 3 ? 'Falta' : 'Pago', capturado_por: 'cajero' + (i % 4),
    creado_en: '2026-03-05T10:' + String(i % 60).padStart(2, '0') + ':00.000Z', anulado_en: null,
    notas: i % 9 ? null : 'pagó completo en ' + tabla };
}

function datos() {
  const tablas = {};
  let total = 0;
  for (const t of tablasRespaldo) {
    const n = REPARTO[t] ?? 1;
    tablas[t] = Array.from({ length: n }, (_, i) => fila(t, i));
    total += n;
  }
  const conteos = Object.fromEntries(tablasRespaldo.map((t) => [t, tablas[t].length]));
  return { total, tablas, resumen: { empresa: { codigo: 'demo', nombre: 'Demo' }, hoy: '2026-03-05', conteos, saldo_total: 1 } };
}

const mediana = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

export async function medirRespaldo(vueltas) {
  const { total, tablas, resumen } = datos();
  const veces = { miembros: [], escribir: [], leerZip: [], leerRespaldo: [], total: [] };
  let bytes = 0;
  for (let k = 0; k < vueltas; k++) {
    const t0 = performance.now();
    const miembros = miembrosDeRespaldo(resumen, tablas);
    const t1 = performance.now();
    const zip = await escribirZip(miembros);
    const t2 = performance.now();
    const mapa = await leerZip(zip);
    const t3 = performance.now();
    const leido = leerRespaldo(mapa);
    const t4 = performance.now();
    if (leido.tablas.pagos.length !== tablas.pagos.length) throw new Error('el respaldo no volvió igual');
    bytes = zip.length;
    veces.miembros.push(t1 - t0); veces.escribir.push(t2 - t1); veces.leerZip.push(t3 - t2);
    veces.leerRespaldo.push(t4 - t3); veces.total.push(t4 - t0);
  }
  return { registros: total, bytes, ...Object.fromEntries(Object.entries(veces).map(([k, v]) => [k, Math.round(mediana(v))])) };
}

// The alternative design: every member's text through the module's JSON boundary.
export async function medirRespaldoPorElModulo() {
  const { tablas, resumen } = datos();
  const mapa = await leerZip(await escribirZip(miembrosDeRespaldo(resumen, tablas)));
  const t0 = performance.now();
  nucleo.leerRespaldo(Object.fromEntries(mapa));
  return Math.round(performance.now() - t0);
}

// Import of 5,000 clients: file to rows to review, from a CSV and from a Deflate workbook.
export async function medirImportacion(vueltas) {
  const encabezados = ['Nombre', 'Teléfono', 'Dirección', 'Saldo que debe hoy', 'Pago mínimo', 'Frecuencia', 'Próximo cobro', 'Notas'];
  const filas = Array.from({ length: 5000 }, (_, i) => [
    'Cliente ' + i + ' Pérez', '999' + String(i).padStart(7, '0'), 'Calle ' + i + ' #' + (i % 97) + ', Centro',
    '$' + (1000 + i) + '.50', '200', i % 2 ? 'Semanal' : 'Quincenal', '15/03/2026', i % 3 ? '' : 'nota',
  ]);
  const csv = new TextEncoder().encode([encabezados, ...filas].map((f) => f.map((c) => (c.includes(',') ? '"' + c + '"' : c)).join(',')).join('\\r\\n'));
  const partes = nucleo.partesLibroXlsx([{ nombre: 'Clientes', encabezados, filas }]);
  const xlsx = await escribirZip(partes);
  const contexto = { hoy: '2026-03-05', diaCobro: 6, periodo: null, clasificaciones: ['General'], clientes: [] };
  const r = {};
  for (const [nombre, bytes] of [['csv', csv], ['xlsx', xlsx]]) {
    const v = [];
    for (let k = 0; k < vueltas; k++) {
      const t0 = performance.now();
      const a = analizarImportacion(await leerArchivoClientes(bytes, 'clientes.' + nombre), contexto);
      v.push(performance.now() - t0);
      if (a.aImportar !== 5000) throw new Error('la importación no dio 5000 clientes: ' + a.aImportar);
    }
    r[nombre] = Math.round(mediana(v));
  }
  return r;
}

export function medirLibro(vueltas) {
  const filas = Array.from({ length: 5000 }, (_, i) => [
    'Cliente ' + i + ' Pérez', 'Calle ' + i + ' #' + (i % 97) + ', Centro', Math.round(i * 125) / 100, i % 7,
    'Semanal', '2026-03-' + String((i % 28) + 1).padStart(2, '0'), i + 1, i % 3 ? '' : 'nota & más',
  ]);
  const encabezados = ['Nombre', 'Dirección', 'Saldo', 'Faltas', 'Frecuencia', 'Próximo cobro', 'Id', 'Notas'];
  const v = [];
  let bytes = 0;
  for (let k = 0; k < vueltas; k++) {
    const t0 = performance.now();
    bytes = libroDeUnaHoja('Clientes', encabezados, filas, [2]).length;
    v.push(performance.now() - t0);
  }
  return { bytes, ms: Math.round(mediana(v)) };
}
`;

function linea(donde, r, l, i) {
  console.log(
    `${donde}: respaldo de ${r.registros} registros (${(r.bytes / 1e6).toFixed(1)} MB) ${r.total} ms ` +
      `[miembros ${r.miembros}, escribirZip ${r.escribir}, leerZip ${r.leerZip}, leerRespaldo ${r.leerRespaldo}]; ` +
      `libro 5000 × 8 (${(l.bytes / 1e6).toFixed(1)} MB) ${l.ms} ms; ` +
      `importar 5000 clientes: CSV ${i.csv} ms, xlsx ${i.xlsx} ms`,
  );
}

const enNode = await importarEnNode(ENTRADA);
linea('node', await enNode.medirRespaldo(3), enNode.medirLibro(5), await enNode.medirImportacion(3));

const navegador = await abrirNavegador();
try {
  const pagina = await navegador.newPage();
  pagina.on('pageerror', (e) => console.error('error de la página:', e.message));
  await pagina.goto('about:blank');
  await pagina.addScriptTag({ type: 'module', content: `${await empaquetar(ENTRADA + '\nwindow.banco = { medirRespaldo, medirLibro, medirImportacion, medirRespaldoPorElModulo };')}` });
  await pagina.waitForFunction(() => window.banco !== undefined, null, { timeout: 60_000 });
  const r = await pagina.evaluate(() => window.banco.medirRespaldo(3));
  const l = await pagina.evaluate(() => window.banco.medirLibro(5));
  const i = await pagina.evaluate(() => window.banco.medirImportacion(3));
  linea('Chromium', r, l, i);
  if (process.argv.includes('--alternativa')) {
    const ms = await pagina.evaluate(() => window.banco.medirRespaldoPorElModulo());
    console.log(`Chromium: leerRespaldo con cada miembro por el módulo de reglas: ${ms} ms`);
  }
} finally {
  await navegador.close();
}
