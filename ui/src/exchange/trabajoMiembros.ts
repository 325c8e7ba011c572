// The heavy byte work of backups, done away from the page's thread when it can be (see
// ayudantes.ts) and the same way on it when it cannot: opening one archive member for a
// restore, and putting one table's member together from the service's pages for a backup.
// Nothing here knows the rules of a backup; it only reports what each piece turned out to be.
import { crc32 } from './crc32';
import { CompresorEnFlujo, descomprimir, descomprimirComprobando } from './deflate';

const codificador = new TextEncoder();
const decodificador = new TextDecoder('utf-8');
const estricto = new TextDecoder('utf-8', { fatal: true });

// The member's text and its UTF-8 bytes as that text: a leading byte-order mark is dropped and
// invalid sequences become U+FFFD, exactly as reading the member as text does.
function comoTexto(bytes: Uint8Array): { texto: string; bytes: Uint8Array } {
  try {
    const texto = estricto.decode(bytes);
    const marca = bytes.length >= 3 && bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;
    return { texto, bytes: marca ? bytes.subarray(3) : bytes };
  } catch {
    const texto = decodificador.decode(bytes);
    return { texto, bytes: codificador.encode(texto) };
  }
}

export interface PedidoAbrir {
  datos: Uint8Array;
  metodo: 0 | 8;
  crc: number;
  // The content's size as the central directory gives it.
  tamano: number;
  // A table member: it is also parsed, to say whether it is a JSON array and how long.
  tabla: boolean;
  // In how many pieces a table member may come back for other helpers to parse (1: parsed here).
  partes?: number;
}

export type MiembroAbierto =
  | { danado: true }
  | { danado: false; bytes: Uint8Array; valido: boolean; filas: number }
  // A large table member cut between rows, each piece a JSON array of its own (see partir).
  | { danado: false; bytes: Uint8Array; trozos: Uint8Array[] };

// Inflated and checked by the platform against the directory's checksum and size at once;
// only when that fails is the member inflated alone and checksummed here, which tells a
// damaged member from one whose recorded size is merely wrong (the size is not part of the check).
async function contenidoComprobado(p: PedidoAbrir): Promise<Uint8Array | null> {
  if (p.metodo === 8) {
    try {
      return await descomprimirComprobando(p.datos, p.crc, p.tamano);
    } catch {
      // decided below
    }
  }
  let contenido: Uint8Array;
  if (p.metodo === 0) contenido = p.datos;
  else {
    try {
      contenido = await descomprimir(p.datos);
    } catch {
      return null;
    }
  }
  return crc32(contenido) === p.crc ? contenido : null;
}

export async function abrirMiembro(p: PedidoAbrir): Promise<MiembroAbierto> {
  const contenido = await contenidoComprobado(p);
  if (contenido === null) return { danado: true };
  const trozos = p.tabla && (p.partes ?? 1) > 1 ? partir(contenido, p.partes!) : null;
  if (trozos) return { danado: false, bytes: contenido, trozos };
  const { texto, bytes } = comoTexto(contenido);
  if (!p.tabla) return { danado: false, bytes, valido: false, filas: 0 };
  let valor: unknown;
  try {
    valor = JSON.parse(texto);
  } catch {
    return { danado: false, bytes, valido: false, filas: 0 };
  }
  const valido = Array.isArray(valor);
  return { danado: false, bytes, valido, filas: valido ? (valor as unknown[]).length : 0 };
}

// A JSON array of row objects cut into about `partes` pieces, each "[" + whole rows + "]", at
// the places where one row ends and the next begins with the first row's first key:
// `},{"clave":`. That text never lies inside a JSON string (a quote right after "{" opens or
// closes a string, and a closing one is never followed by a letter), so when every piece
// parses as an array the whole is one, as long as their lengths together, and when one does
// not the whole must be parsed as one (a cut at a deeper level, or a member that is no valid
// JSON). The cuts fall on ASCII bytes, so no UTF-8 character is split. Null when there is no
// such first key or no place to cut.
export function partir(b: Uint8Array, partes: number): Uint8Array[] | null {
  let i = saltarEspacios(b, 0);
  if (b[i] !== ABRE_LISTA) return null;
  i = saltarEspacios(b, i + 1);
  if (b[i] !== ABRE_OBJETO || b[i + 1] !== COMILLA) return null;
  const finClave = b.indexOf(COMILLA, i + 2);
  if (finClave < 0 || finClave - i > 200 || !inicioDeNombre(b[i + 2]) || b.subarray(i + 2, finClave).includes(BARRA) || b[finClave + 1] !== DOS_PUNTOS)
    return null;
  const marca = new Uint8Array([CIERRA_OBJETO, COMA, ...b.subarray(i, finClave + 2)]);
  const cortes: number[] = [];
  for (let k = 1; k < partes; k++) {
    for (let desde = Math.max(Math.floor((b.length * k) / partes), (cortes.at(-1) ?? 0) + 1); ; ) {
      const j = b.indexOf(CIERRA_OBJETO, desde);
      if (j < 0) break;
      if (marca.every((x, m) => b[j + m] === x)) {
        cortes.push(j);
        break;
      }
      desde = j + 1;
    }
  }
  if (cortes.length === 0) return null;
  const trozos: Uint8Array[] = [];
  let inicio = 0;
  for (const c of [...cortes, b.length]) {
    // Up to and with the row's "}", then "]"; the next piece opens with "[" before the "{".
    const primero = inicio === 0;
    const cuerpo = b.subarray(primero ? 0 : inicio + 2, c === b.length ? c : c + 1);
    const t = new Uint8Array(cuerpo.length + (primero ? 0 : 1) + (c === b.length ? 0 : 1));
    if (!primero) t[0] = ABRE_LISTA;
    t.set(cuerpo, primero ? 0 : 1);
    if (c !== b.length) t[t.length - 1] = CIERRA_LISTA;
    trozos.push(t);
    inicio = c;
  }
  return trozos;
}

// A letter, digit, "_" or a byte of a non-ASCII character: what never follows a closing quote.
function inicioDeNombre(c: number | undefined): boolean {
  return c !== undefined && (c >= 0x80 || c === 0x5f || (c >= 0x30 && c <= 0x39) || ((c | 0x20) >= 0x61 && (c | 0x20) <= 0x7a));
}

// One piece of a table member: valid UTF-8 or not, and as a JSON array, its length.
export function analizarTrozo(b: Uint8Array): { utf8: boolean; valido: boolean; filas: number } {
  let texto: string;
  try {
    texto = estricto.decode(b);
  } catch {
    return { utf8: false, valido: false, filas: 0 };
  }
  try {
    const v: unknown = JSON.parse(texto);
    return { utf8: true, valido: Array.isArray(v), filas: Array.isArray(v) ? v.length : 0 };
  } catch {
    return { utf8: true, valido: false, filas: 0 };
  }
}

const COMILLA = 0x22;
const BARRA = 0x5c;
const ABRE_LISTA = 0x5b;
const CIERRA_LISTA = 0x5d;
const ABRE_OBJETO = 0x7b;
const CIERRA_OBJETO = 0x7d;
const COMA = 0x2c;
const DOS_PUNTOS = 0x3a;

const espacio = (c: number | undefined) => c === 0x20 || c === 0x0a || c === 0x0d || c === 0x09;

function saltarEspacios(b: Uint8Array, i: number): number {
  while (espacio(b[i])) i++;
  return i;
}

// After the closing quote of the text that opens at `i`, or -1.
function finDeTexto(b: Uint8Array, i: number): number {
  for (let desde = i + 1; ; ) {
    const k = b.indexOf(COMILLA, desde);
    if (k < 0) return -1;
    let barras = 0;
    for (let m = k - 1; b[m] === BARRA; m--) barras++;
    if (barras % 2 === 0) return k + 1;
    desde = k + 1;
  }
}

// After the value that starts at `i`, or -1.
function finDeValor(b: Uint8Array, i: number): number {
  const c = b[i];
  if (c === COMILLA) return finDeTexto(b, i);
  if (c === ABRE_LISTA || c === ABRE_OBJETO) {
    let hondo = 0;
    for (let j = i; j < b.length; ) {
      const d = b[j]!;
      if (d === COMILLA) {
        j = finDeTexto(b, j);
        if (j < 0) return -1;
        continue;
      }
      if (d === ABRE_LISTA || d === ABRE_OBJETO) hondo++;
      else if ((d === CIERRA_LISTA || d === CIERRA_OBJETO) && --hondo === 0) return j + 1;
      j++;
    }
    return -1;
  }
  let j = i;
  while (j < b.length && b[j] !== COMA && b[j] !== CIERRA_OBJETO && b[j] !== CIERRA_LISTA && !espacio(b[j])) j++;
  return j;
}

// Where the value of the top-level member `clave` lies in the bytes of a JSON object already
// known to be valid; the last one wins, as in JSON.parse. Null when it is not found as plain
// text (a key written with escapes, say): the caller then writes the value itself.
export function rangoDeMiembro(b: Uint8Array, clave: string): [number, number] | null {
  const buscada = codificador.encode(clave);
  let rango: [number, number] | null = null;
  let i = saltarEspacios(b, 0);
  if (b[i] !== ABRE_OBJETO) return null;
  i = saltarEspacios(b, i + 1);
  while (b[i] === COMILLA) {
    const finClave = finDeTexto(b, i);
    if (finClave < 0) return null;
    const igual =
      finClave - i - 2 === buscada.length && buscada.every((x, k) => b[i + 1 + k] === x);
    i = saltarEspacios(b, finClave);
    if (b[i] !== DOS_PUNTOS) return null;
    const inicio = saltarEspacios(b, i + 1);
    const fin = finDeValor(b, inicio);
    if (fin < 0) return null;
    if (igual) rango = [inicio, fin];
    i = saltarEspacios(b, fin);
    if (b[i] !== COMA) break;
    i = saltarEspacios(b, i + 1);
  }
  return rango;
}

// `siguiente` as the service gave it: a page without one ends the table.
export type PaginaLeida = { ok: true; filas: number; siguiente: unknown } | { ok: false; texto: string };

export interface TablaArmada {
  crc: number;
  tamano: number;
  datos: Uint8Array;
  filas: number;
}

const ABRE = codificador.encode('[');
const SEPARA = codificador.encode(',');
const CIERRA = codificador.encode(']');

// One table's member, compact JSON: "[", the rows of every page exactly as the service wrote
// them, "]". Compressed and checksummed as the pages arrive.
export class ArmadoDeTabla {
  private readonly compresor = new CompresorEnFlujo();
  private filas = 0;
  private tamano = 0;
  // Adding a page's rows waits until its answer went back: the next page is asked for first.
  private cola: Promise<void> = Promise.resolve();

  constructor() {
    this.poner(ABRE);
  }

  private poner(bytes: Uint8Array) {
    this.tamano += bytes.length;
    this.compresor.escribir(bytes);
  }

  private luego(trabajo: () => void) {
    this.cola = this.cola.then(
      () =>
        new Promise<void>((listo, fallo) =>
          setTimeout(() => {
            try {
              trabajo();
              listo();
            } catch (e) {
              fallo(e);
            }
          }, 0),
        ),
    );
  }

  // One answer of the service: `filas` and `siguiente`. An answer that is not JSON comes back
  // as its text (the service's message, as the usual client reports it).
  pagina(respuesta: Uint8Array): PaginaLeida {
    const { texto, bytes } = comoTexto(respuesta);
    let valor: unknown;
    try {
      valor = JSON.parse(texto);
    } catch {
      return { ok: false, texto };
    }
    const r = (valor ?? {}) as { filas?: unknown; siguiente?: unknown };
    const filas = r.filas;
    if (!Array.isArray(filas)) return { ok: false, texto: 'La respuesta del servicio no trae filas.' };
    if (filas.length > 0) {
      const primera = this.filas === 0;
      this.filas += filas.length;
      this.luego(() => {
        const rango = rangoDeMiembro(bytes, 'filas');
        const lista =
          rango && bytes[rango[0]] === ABRE_LISTA && bytes[rango[1] - 1] === CIERRA_LISTA ? bytes.subarray(rango[0] + 1, rango[1] - 1) : null;
        if (!primera) this.poner(SEPARA);
        this.poner(lista ?? codificador.encode(JSON.stringify(filas).slice(1, -1)));
      });
    }
    return { ok: true, filas: filas.length, siguiente: r.siguiente || null };
  }

  async terminar(): Promise<TablaArmada> {
    await this.cola;
    this.poner(CIERRA);
    const { datos, crc, tamano } = await this.compresor.terminar();
    if (tamano !== (this.tamano >>> 0)) throw new Error('La compresión no recibió la tabla entera.');
    return { crc, tamano: this.tamano, datos, filas: this.filas };
  }

  soltar(): void {
    this.compresor.cancelar();
  }
}

// The messages between the page and a helper, and the one place that answers them.
export type Pedido =
  | { tipo: 'hola' }
  | { tipo: 'abrir'; pedido: PedidoAbrir }
  | { tipo: 'analizar'; bytes: Uint8Array }
  | { tipo: 'empezar'; tabla: number }
  | { tipo: 'pagina'; tabla: number; bytes: Uint8Array }
  | { tipo: 'terminar'; tabla: number }
  | { tipo: 'soltar'; tabla: number };

export interface Atendido {
  valor: unknown;
  transferir: Transferable[];
}

export function atendedor(): (p: Pedido) => Promise<Atendido> {
  const armados = new Map<number, ArmadoDeTabla>();
  const armado = (tabla: number) => {
    const a = armados.get(tabla);
    if (!a) throw new Error(`No hay una tabla ${tabla} en armado.`);
    return a;
  };
  return async (p) => {
    switch (p.tipo) {
      case 'hola':
        return { valor: null, transferir: [] };
      case 'abrir': {
        const r = await abrirMiembro(p.pedido);
        if (r.danado) return { valor: r, transferir: [] };
        const buferes = new Set([r.bytes.buffer as ArrayBuffer, ...('trozos' in r ? r.trozos.map((t) => t.buffer as ArrayBuffer) : [])]);
        return { valor: r, transferir: [...buferes] };
      }
      case 'analizar':
        return { valor: analizarTrozo(p.bytes), transferir: [] };
      case 'empezar':
        armados.get(p.tabla)?.soltar();
        armados.set(p.tabla, new ArmadoDeTabla());
        return { valor: null, transferir: [] };
      case 'pagina':
        return { valor: armado(p.tabla).pagina(p.bytes), transferir: [] };
      case 'terminar': {
        const r = await armado(p.tabla).terminar();
        armados.delete(p.tabla);
        return { valor: r, transferir: [r.datos.buffer as ArrayBuffer] };
      }
      case 'soltar':
        armados.get(p.tabla)?.soltar();
        armados.delete(p.tabla);
        return { valor: null, transferir: [] };
    }
  };
}
