// Mutation fuzzing of the interface's ZIP reader and workbook import for a bounded time:
// archives written by the system itself, then bytes flipped, fields set to extremes, cuts and
// splices. Every answer must be the archive or one of the reader's own refusals; any other
// exception is a fault. Seeds are fixed so a failure can be replayed (SEMILLA=n).
import { importarEnNode } from '../../ui/e2e/paquete.mjs';

const segundos = Number(process.env.SEGUNDOS ?? 20);
let semilla = Number(process.env.SEMILLA ?? 12345);
const azar = () => ((semilla = (semilla * 1103515245 + 12345) >>> 0) / 2 ** 32);
const entero = (n) => Math.floor(azar() * n);

const m = await importarEnNode(`
export { escribirZip, leerZip, zipAlmacenado } from './exchange/zip';
export { leerArchivoClientes } from './exchange/importacion';
`);

const MENSAJES = [
  /^El archivo no es un zip válido\.$/, /^El zip está dañado\.$/, /^El zip usa una compresión que no se puede leer\.$/,
  /^El archivo .* dentro del zip está dañado\.$/, /^El archivo no es un Excel válido\.$/, /^El Excel no tiene hojas\.$/,
  /^El Excel usa una compresión que no se puede leer\. Guárdalo de nuevo desde Excel\.$/,
];

const filas = Array.from({ length: 40 }, (_, i) => `Cliente ${i},${i * 10},,`).join('\n');
const partes = [
  { ruta: 'xl/workbook.xml', contenido: '<workbook><sheets><sheet r:id="rId1"/></sheets></workbook>' },
  { ruta: 'xl/_rels/workbook.xml.rels', contenido: '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>' },
  { ruta: 'xl/worksheets/sheet1.xml', contenido: '<worksheet><sheetData><row><c r="A1" t="inlineStr"><is><t>Nombre</t></is></c></row></sheetData></worksheet>' },
  { ruta: 'tablas/clientes.json', contenido: JSON.stringify(filas.split('\n')) },
];
const semillas = [await m.escribirZip(partes), m.zipAlmacenado(partes)];

function mutar(original) {
  let b = original.slice();
  const v = () => new DataView(b.buffer);
  for (let k = 1 + entero(4); k > 0; k--) {
    switch (entero(6)) {
      case 0: b[entero(b.length)] ^= 1 << entero(8); break;
      case 1: b[entero(b.length)] = entero(256); break;
      case 2: if (b.length > 4) v().setUint32(entero(b.length - 3), [0, 0xffffffff, 0x7fffffff, b.length, entero(2 ** 32)][entero(5)], true); break;
      case 3: if (b.length > 2) v().setUint16(entero(b.length - 1), [0, 0xffff, 8, 0, 1][entero(5)], true); break;
      case 4: b = b.slice(0, entero(b.length + 1)); break;
      case 5: { const p = entero(b.length); const c = new Uint8Array(b.length + 16); c.set(b.subarray(0, p)); c.set(b.subarray(p), p + 16); b = c; break; }
    }
  }
  return b;
}

const hasta = Date.now() + segundos * 1000;
let vueltas = 0;
const vistos = new Map();
while (Date.now() < hasta) {
  const b = mutar(semillas[entero(semillas.length)]);
  for (const leer of [() => m.leerZip(b), () => m.leerArchivoClientes(b, 'x.xlsx')]) {
    try {
      await leer();
      vistos.set('aceptado', (vistos.get('aceptado') ?? 0) + 1);
    } catch (e) {
      if (!(e instanceof Error) || !MENSAJES.some((r) => r.test(e.message))) {
        console.error(`Falla con SEMILLA=${process.env.SEMILLA ?? 12345}, vuelta ${vueltas}:`, e);
        process.exit(1);
      }
      const clave = e.message.replace(/El archivo .* dentro/, 'El archivo X dentro');
      vistos.set(clave, (vistos.get(clave) ?? 0) + 1);
    }
  }
  vueltas++;
}
console.log(`fuzz del lector de zip y de libros: ${vueltas} archivos mutados en ${segundos} s, sin fallas`);
for (const [k, n] of vistos) console.log(`  ${n} × ${k}`);
