// A chosen backup archive read and checked for a restore, the way leerZip and leerRespaldo
// read it (the same messages, in the same order), with the members opened by the helper
// threads at once, and every table kept as the JSON text the archive holds: the restore
// sends that text as it is instead of parsing it into objects and writing it again.
import { ayudantes, type Ayudante } from './ayudantes';
import { revisarLeido, rutaDeTabla, tablasRespaldo } from './respaldo';
import type { MiembroTabla } from '../common/nucleo';
import type { MiembroAbierto } from './trabajoMiembros';
import { ErrorZip, finDelDirectorio, recorrerDirectorio } from './zip';

export interface RespaldoAbierto {
  manifiesto: Record<string, unknown>;
  // Each table's rows: one JSON array, UTF-8, as the archive holds it.
  tablas: Record<string, Uint8Array>;
}

const VACIA = new TextEncoder().encode('[]');
// Table members above this size are parsed in pieces by several helpers.
const TROZO = 8 * 1024 * 1024;

type Abierto = MiembroAbierto & { danado: false; valido: boolean; filas: number };
const rutasDeTablas = new Set(tablasRespaldo.map(rutaDeTabla));

export async function abrirRespaldo(bytes: Uint8Array, hilos: Ayudante[] = ayudantes()): Promise<RespaldoAbierto> {
  const fin = finDelDirectorio(bytes);
  if (fin < 0) throw new ErrorZip('El archivo no es un zip válido.');
  const { entradas, roto } = recorrerDirectorio(bytes, fin);
  const danado = (nombre: string) => new ErrorZip(`El archivo ${nombre} dentro del zip está dañado.`);

  // The largest members first, each to the helper with the least work queued.
  const carga = hilos.map(() => 0);
  const menosCargado = (peso: number) => {
    const h = carga.indexOf(Math.min(...carga));
    carga[h] += peso;
    return hilos[h]!;
  };
  const orden = entradas.map((_, i) => i).sort((a, b) => entradas[b]!.tamano - entradas[a]!.tamano);
  const abiertos: Promise<Abierto | ErrorZip | { danado: true }>[] = new Array(entradas.length);
  for (const i of orden) {
    const e = entradas[i]!;
    if (e.datos === null) abiertos[i] = Promise.resolve(danado(e.nombre));
    else if (e.metodo !== 0 && e.metodo !== 8) abiertos[i] = Promise.resolve(new ErrorZip('El zip usa una compresión que no se puede leer.'));
    else {
      const tabla = rutasDeTablas.has(e.nombre);
      const partes = tabla ? Math.min(hilos.length, Math.ceil(e.tamano / TROZO)) : 1;
      // A copy of its own, so it can be handed to the helper.
      const datos = e.datos.slice();
      const pedido = { datos, metodo: e.metodo, crc: e.crc, tamano: e.tamano, tabla, partes } as const;
      abiertos[i] = menosCargado(e.tamano / (partes > 1 ? 4 : 1))
        .pedir<MiembroAbierto>({ tipo: 'abrir', pedido }, [datos.buffer])
        .then((r) => (!r.danado && 'trozos' in r ? juntarTrozos(r.bytes, r.trozos, e.crc) : r));
    }
  }
  // Every piece parsed by its own helper; when one is not a JSON array or not valid UTF-8,
  // the member is read whole, as it would have been without the cut.
  async function juntarTrozos(bytes: Uint8Array, trozos: Uint8Array[], crc: number): Promise<Abierto> {
    const leidos = await Promise.all(
      trozos.map((t) => menosCargado(t.length).pedir<{ utf8: boolean; valido: boolean; filas: number }>({ tipo: 'analizar', bytes: t }, [t.buffer as ArrayBuffer])),
    );
    if (leidos.every((l) => l.utf8 && l.valido)) return { danado: false, bytes, valido: true, filas: leidos.reduce((n, l) => n + l.filas, 0) };
    const datos = bytes.slice();
    return menosCargado(bytes.length).pedir<Abierto>(
      { tipo: 'abrir', pedido: { datos, metodo: 0, crc, tamano: bytes.length, tabla: true, partes: 1 } },
      [datos.buffer],
    );
  }
  const resultados = await Promise.all(abiertos);
  resultados.forEach((r, i) => {
    if (r instanceof ErrorZip) throw r;
    if (r.danado) throw danado(entradas[i]!.nombre);
  });
  if (roto) throw new ErrorZip('El zip está dañado.');

  // A later member of the same name replaces an earlier one.
  const porNombre = new Map<string, Abierto>();
  resultados.forEach((r, i) => porNombre.set(entradas[i]!.nombre, r as Abierto));
  const formas: Record<string, MiembroTabla> = {};
  const tablas: Record<string, Uint8Array> = {};
  for (const tabla of tablasRespaldo) {
    const m = porNombre.get(rutaDeTabla(tabla));
    formas[tabla] = m ? { presente: true, valido: m.valido, filas: m.filas } : { presente: false, valido: false, filas: 0 };
    tablas[tabla] = m?.valido ? m.bytes : VACIA;
  }
  const manifiesto = porNombre.get('manifiesto.json');
  // Its byte-order mark is already gone: a second one stays, as in reading the member as text.
  const texto = manifiesto ? new TextDecoder('utf-8', { ignoreBOM: true }).decode(manifiesto.bytes) : null;
  return { manifiesto: revisarLeido(texto, formas), tablas };
}
