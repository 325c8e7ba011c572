// The system's own ZIP writer and reader (PKWARE application note, no ZIP64), for backup
// archives and spreadsheet packages. Everything happens in memory; every field the reader
// takes from the file is checked against the file's length, so an archive that points
// outside itself is reported as damaged and nothing outside the buffer is ever read.
import { crc32 } from './crc32';
import { comprimir, descomprimir } from './deflate';

export interface MiembroZip {
  ruta: string;
  contenido: string;
}

const FIRMA_LOCAL = 0x04034b50;
const FIRMA_CENTRAL = 0x02014b50;
const FIRMA_FIN = 0x06054b50;
const LOCAL = 30;
const CENTRAL = 46;
const FIN = 22;
const MAX_COMENTARIO = 65535;
const MAX_32 = 0xffffffff;

const codificador = new TextEncoder();

// MS-DOS time and date of a moment in local time (the format starts in 1980).
export function horaDos(momento: Date): { hora: number; fecha: number } {
  if (momento.getFullYear() < 1980) return { hora: 0, fecha: 33 };
  return {
    hora: momento.getHours() * 2048 + momento.getMinutes() * 32 + Math.floor(momento.getSeconds() / 2),
    fecha: (momento.getFullYear() - 1980) * 512 + (momento.getMonth() + 1) * 32 + momento.getDate(),
  };
}

interface Preparado {
  nombre: Uint8Array;
  metodo: 0 | 8;
  crc: number;
  tamano: number;
  datos: Uint8Array;
}

// Local headers with their data, then the central directory, then the end record.
function ensamblar(miembros: Preparado[], hora: number, fecha: number): Uint8Array {
  if (miembros.length > 0xffff) throw new Error('El zip tendría demasiados archivos.');
  let total = FIN;
  for (const m of miembros) total += LOCAL + CENTRAL + 2 * m.nombre.length + m.datos.length;
  const salida = new Uint8Array(total);
  const v = new DataView(salida.buffer);
  const posiciones: number[] = [];
  let p = 0;
  const limite = (n: number) => {
    if (n > MAX_32) throw new Error('El zip sería demasiado grande.');
    return n;
  };
  for (const m of miembros) {
    posiciones.push(limite(p));
    v.setUint32(p, FIRMA_LOCAL, true);
    v.setUint16(p + 4, 20, true);
    v.setUint16(p + 6, 0x0800, true);
    v.setUint16(p + 8, m.metodo, true);
    v.setUint16(p + 10, hora, true);
    v.setUint16(p + 12, fecha, true);
    v.setUint32(p + 14, m.crc, true);
    v.setUint32(p + 18, limite(m.datos.length), true);
    v.setUint32(p + 22, limite(m.tamano), true);
    v.setUint16(p + 26, m.nombre.length, true);
    v.setUint16(p + 28, 0, true);
    salida.set(m.nombre, p + LOCAL);
    salida.set(m.datos, p + LOCAL + m.nombre.length);
    p += LOCAL + m.nombre.length + m.datos.length;
  }
  const inicioDirectorio = limite(p);
  miembros.forEach((m, i) => {
    v.setUint32(p, FIRMA_CENTRAL, true);
    v.setUint16(p + 4, 20, true);
    v.setUint16(p + 6, 20, true);
    v.setUint16(p + 8, 0x0800, true);
    v.setUint16(p + 10, m.metodo, true);
    v.setUint16(p + 12, hora, true);
    v.setUint16(p + 14, fecha, true);
    v.setUint32(p + 16, m.crc, true);
    v.setUint32(p + 20, m.datos.length, true);
    v.setUint32(p + 24, m.tamano, true);
    v.setUint16(p + 28, m.nombre.length, true);
    // extra field, comment, disk number, internal and external attributes: all 0
    v.setUint32(p + 42, posiciones[i]!, true);
    salida.set(m.nombre, p + CENTRAL);
    p += CENTRAL + m.nombre.length;
  });
  v.setUint32(p, FIRMA_FIN, true);
  v.setUint16(p + 8, miembros.length, true);
  v.setUint16(p + 10, miembros.length, true);
  v.setUint32(p + 12, limite(p - inicioDirectorio), true);
  v.setUint32(p + 16, inicioDirectorio, true);
  return salida;
}

// An archive whose members are all Deflate-compressed (each on its own, concurrently),
// stamped with one moment.
export async function escribirZip(miembros: MiembroZip[], momento: Date = new Date()): Promise<Uint8Array> {
  const { hora, fecha } = horaDos(momento);
  const preparados = await Promise.all(
    miembros.map(async (m): Promise<Preparado> => {
      const contenido = codificador.encode(m.contenido);
      // Compression starts first: the platform's zlib works while the checksum is computed.
      const comprimido = comprimir(contenido);
      const crc = crc32(contenido);
      return { nombre: codificador.encode(m.ruta), metodo: 8, crc, tamano: contenido.length, datos: await comprimido };
    }),
  );
  return ensamblar(preparados, hora, fecha);
}

// A member compressed elsewhere: the raw Deflate stream of its content, with the checksum and
// size of that content.
export interface MiembroComprimido {
  ruta: string;
  crc: number;
  tamano: number;
  datos: Uint8Array;
}

// The archive of members already compressed (each on its own, as they came), in the given
// order, stamped with one moment.
export function zipDeComprimidos(miembros: MiembroComprimido[], momento: Date = new Date()): Uint8Array {
  const { hora, fecha } = horaDos(momento);
  return ensamblar(
    miembros.map((m) => ({ nombre: codificador.encode(m.ruta), metodo: 8, crc: m.crc, tamano: m.tamano, datos: m.datos })),
    hora,
    fecha,
  );
}

// A stored (uncompressed) container with the fixed moment 1 January 1980, 00:00, so the
// same parts always give the same bytes.
export function zipAlmacenado(partes: MiembroZip[]): Uint8Array {
  const preparados = partes.map((m): Preparado => {
    const contenido = codificador.encode(m.contenido);
    return { nombre: codificador.encode(m.ruta), metodo: 0, crc: crc32(contenido), tamano: contenido.length, datos: contenido };
  });
  return ensamblar(preparados, 0, 33);
}

// One entry of the central directory; `datos` is null when its range lies outside the file.
export interface EntradaZip {
  nombre: string;
  metodo: number;
  crc: number;
  tamano: number;
  datos: Uint8Array | null;
}

export interface Directorio {
  entradas: EntradaZip[];
  // The walk stopped at a central header that is missing or lies outside the file.
  roto: boolean;
}

const decodificadorNombres = new TextDecoder('utf-8');

// The position of the end record: the first from the end among the last 65,557 bytes (the
// record itself plus the longest comment), or -1.
export function finDelDirectorio(bytes: Uint8Array): number {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const hasta = Math.max(0, bytes.length - FIN - MAX_COMENTARIO);
  for (let p = bytes.length - FIN; p >= hasta; p--) if (v.getUint32(p, true) === FIRMA_FIN) return p;
  return -1;
}

// Walks the central directory from the end record at `fin`.
export function recorrerDirectorio(bytes: Uint8Array, fin: number): Directorio {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const n = bytes.length;
  const total = v.getUint16(fin + 10, true);
  let p = v.getUint32(fin + 16, true);
  const entradas: EntradaZip[] = [];
  for (let i = 0; i < total; i++) {
    if (p + CENTRAL > n || v.getUint32(p, true) !== FIRMA_CENTRAL) return { entradas, roto: true };
    const metodo = v.getUint16(p + 10, true);
    const crc = v.getUint32(p + 16, true);
    const comprimido = v.getUint32(p + 20, true);
    const tamano = v.getUint32(p + 24, true);
    const largoNombre = v.getUint16(p + 28, true);
    const largoExtra = v.getUint16(p + 30, true);
    const largoComentario = v.getUint16(p + 32, true);
    const local = v.getUint32(p + 42, true);
    if (p + CENTRAL + largoNombre > n) return { entradas, roto: true };
    const nombre = decodificadorNombres.decode(bytes.subarray(p + CENTRAL, p + CENTRAL + largoNombre));
    let datos: Uint8Array | null = null;
    if (local + LOCAL <= n) {
      const inicio = local + LOCAL + v.getUint16(local + 26, true) + v.getUint16(local + 28, true);
      if (inicio + comprimido <= n) datos = bytes.subarray(inicio, inicio + comprimido);
    }
    entradas.push({ nombre, metodo, crc, tamano, datos });
    p += CENTRAL + largoNombre + largoExtra + largoComentario;
  }
  return { entradas, roto: false };
}

export class ErrorZip extends Error {}

// Member path → text. Fails with the first problem met going through the entries in order;
// the members are inflated concurrently, which changes nothing in what is reported.
export async function leerZip(bytes: Uint8Array): Promise<Map<string, string>> {
  const fin = finDelDirectorio(bytes);
  if (fin < 0) throw new ErrorZip('El archivo no es un zip válido.');
  const { entradas, roto } = recorrerDirectorio(bytes, fin);
  const danado = (nombre: string) => new ErrorZip(`El archivo ${nombre} dentro del zip está dañado.`);
  const resultados = await Promise.all(
    entradas.map(async (e): Promise<Uint8Array | ErrorZip> => {
      if (e.datos === null) return danado(e.nombre);
      let contenido: Uint8Array;
      if (e.metodo === 0) contenido = e.datos;
      else if (e.metodo === 8) {
        try {
          contenido = await descomprimir(e.datos);
        } catch {
          return danado(e.nombre);
        }
      } else return new ErrorZip('El zip usa una compresión que no se puede leer.');
      return crc32(contenido) === e.crc ? contenido : danado(e.nombre);
    }),
  );
  const problema = resultados.find((r): r is ErrorZip => r instanceof ErrorZip);
  if (problema) throw problema;
  if (roto) throw new ErrorZip('El zip está dañado.');
  const texto = new TextDecoder('utf-8');
  const miembros = new Map<string, string>();
  resultados.forEach((r, i) => miembros.set(entradas[i]!.nombre, texto.decode(r as Uint8Array)));
  return miembros;
}
