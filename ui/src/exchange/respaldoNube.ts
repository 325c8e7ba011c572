// Backups of the current business: built from the service's pages, kept on this PC through
// the host, checked for recency once a day, and restored all at once.
import { llamar, partesDelError } from '../common/datos/llamar';
import { dentroDelEscritorio, invocar, puente } from '../common/puente';
import { rutaDeTabla, tablasRespaldo } from './respaldo';
import { nucleo } from '../common/nucleo';
import type { RespaldoAbierto } from './abrirRespaldo';
import { ayudantes, type Ayudante } from './ayudantes';
import { crc32 } from './crc32';
import { comprimir } from './deflate';
import { llamarCrudo, valorDeRespuesta } from './llamarCrudo';
import { medido } from './marcas';
import type { PaginaLeida, TablaArmada } from './trabajoMiembros';
import { zipDeComprimidos, type MiembroComprimido } from './zip';

export const CONSERVAR = 30;
export const MAXIMO_PAGINAS = 10000;
export const CARPETA_RESPALDOS = 'Documentos\\Tandara 2.0 Respaldos';

export interface ResumenRespaldo {
  empresa: { codigo: string; nombre: string; negocio_nombre?: string | null };
  hoy: string;
  conteos: Record<string, number>;
  saldo_total: number;
  [otro: string]: unknown;
}

export interface ResultadoRestauracion {
  clientes: number;
  pagos: number;
  respaldo_de: string;
  saldo_total: number;
}

export interface Dependencias {
  llamar: (nombre: string, parametros: Record<string, unknown>) => Promise<unknown>;
  // The same call with its body already written, answered with the bytes the service wrote
  // (null for an empty answer): the table pages and the restore.
  llamarCrudo: (nombre: string, cuerpo: Blob | string) => Promise<Uint8Array | null>;
  invocar: (comando: string, argumentos: Record<string, unknown>) => Promise<unknown>;
  hayPc: () => boolean;
  ayudantes?: () => Ayudante[];
}

const porOmision: Dependencias = {
  llamar: (nombre, parametros) => llamar(nombre as never, parametros as never),
  llamarCrudo: (nombre, cuerpo) => llamarCrudo(nombre, cuerpo),
  invocar: (comando, argumentos) => invocar(comando, argumentos),
  hayPc: respaldosEnPcDisponibles,
};

export class ErrorDeRespaldo extends Error {}

// The host's bridge, outside an Android web view.
export function respaldosEnPcDisponibles(): boolean {
  return nucleo.respaldosEnPcDisponibles(dentroDelEscritorio() && !!puente(), typeof navigator === 'undefined' ? '' : navigator.userAgent);
}

async function delServicio<T>(d: Dependencias, nombre: string, parametros: Record<string, unknown>): Promise<T> {
  try {
    return (await d.llamar(nombre, parametros)) as T;
  } catch (e) {
    throw new ErrorDeRespaldo(nucleo.mensajeErrorRespaldo(partesDelError(e).message || null));
  }
}

// Each table in armado has a key of its own in its helper, also across runs at once.
let proximaTabla = 0;

// The cursor as the end of an answer shows it (`…,"siguiente":"…"}`), read before the helper
// has parsed the answer: undefined when the end does not look like that.
const FINAL = /"siguiente"\s*:\s*("(?:[^"\\]|\\.)*"|null)\s*\}\s*$/;
const utf8 = new TextDecoder('utf-8');
export function cursorAlFinal(bytes: Uint8Array): string | null | undefined {
  const m = FINAL.exec(utf8.decode(bytes.subarray(Math.max(0, bytes.length - 512))));
  if (!m) return undefined;
  try {
    const v = JSON.parse(m[1]!) as unknown;
    return typeof v === 'string' || v === null ? v : undefined;
  } catch {
    return undefined;
  }
}

// A whole table, page after page. The helper reads each answer (its rows and cursor) and adds
// its rows, as the service wrote them, to the table's member, compressed as it grows. The next
// page is asked for as soon as an answer's end shows its cursor, while the helper reads it; the
// helper's reading decides, and a page asked for with another cursor is left unused.
async function leerTabla(d: Dependencias, empresa: string, tabla: string, ayudante: Ayudante): Promise<TablaArmada> {
  const clave = proximaTabla++;
  await ayudante.pedir({ tipo: 'empezar', tabla: clave });
  const pedirPagina = (despues: unknown) => {
    const cuerpo = JSON.stringify({ p_empresa: empresa, p_tabla: tabla, p_despues: despues, p_limite: FILAS_POR_PAGINA });
    const r = d.llamarCrudo('respaldo_tabla', cuerpo).then(
      (bytes) => bytes ?? new Uint8Array(),
      (e: unknown) => {
        throw new ErrorDeRespaldo(nucleo.mensajeErrorRespaldo(partesDelError(e).message || null));
      },
    );
    r.catch(() => undefined);
    return r;
  };
  try {
    let pendiente = pedirPagina(null);
    for (let pagina = 0; pagina < MAXIMO_PAGINAS; pagina++) {
      const bytes = await pendiente;
      const adivinado = cursorAlFinal(bytes);
      const adelantada = adivinado && pagina + 1 < MAXIMO_PAGINAS ? pedirPagina(adivinado) : null;
      const r = await ayudante.pedir<PaginaLeida>({ tipo: 'pagina', tabla: clave, bytes }, [bytes.buffer as ArrayBuffer]);
      // An answer that is not JSON: its text is the message, as with any other call.
      if (!r.ok) throw new ErrorDeRespaldo(nucleo.mensajeErrorRespaldo(r.texto || null));
      if (!r.siguiente) return await ayudante.pedir<TablaArmada>({ tipo: 'terminar', tabla: clave });
      pendiente = adelantada && r.siguiente === adivinado ? adelantada : pedirPagina(r.siguiente);
    }
    throw new ErrorDeRespaldo('El respaldo es demasiado grande.');
  } catch (e) {
    ayudante.pedir({ tipo: 'soltar', tabla: clave }).catch(() => undefined);
    throw e;
  }
}

// A few tables are read at once: while the page waits for one answer the service is already
// reading the next, and the largest page the service gives keeps the round trips few.
const FILAS_POR_PAGINA = 5000;
const TABLAS_A_LA_VEZ = 3;

async function leerTablas(d: Dependencias, empresa: string): Promise<TablaArmada[]> {
  const hilos = (d.ayudantes ?? ayudantes)();
  const leidas: TablaArmada[] = new Array<TablaArmada>(tablasRespaldo.length);
  let siguiente = 0;
  let fallo = false;
  const lector = async (k: number) => {
    // After a failure no other table is started: the run is already lost.
    while (!fallo && siguiente < tablasRespaldo.length) {
      const i = siguiente++;
      try {
        leidas[i] = await leerTabla(d, empresa, tablasRespaldo[i]!, hilos[k % hilos.length]!);
      } catch (e) {
        fallo = true;
        throw e;
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(TABLAS_A_LA_VEZ, tablasRespaldo.length) }, (_, k) => lector(k)));
  // The archive lists its tables in their own order, whichever finished first.
  return leidas;
}

export interface RespaldoGenerado {
  nombre: string;
  bytes: Uint8Array;
  resumen: ResumenRespaldo;
}

// The archive: the manifest, then every table's member as its helper compressed it.
async function archivoDeRespaldo(resumen: ResumenRespaldo, tablas: TablaArmada[]): Promise<Uint8Array> {
  const manifiesto = new TextEncoder().encode(nucleo.manifiestoRespaldo(JSON.stringify(resumen)));
  const miembros: MiembroComprimido[] = [
    { ruta: 'manifiesto.json', crc: crc32(manifiesto), tamano: manifiesto.length, datos: await comprimir(manifiesto) },
    ...tablasRespaldo.map((t, i) => ({ ruta: rutaDeTabla(t), crc: tablas[i]!.crc, tamano: tablas[i]!.tamano, datos: tablas[i]!.datos })),
  ];
  return zipDeComprimidos(miembros);
}

// Up to three attempts: one whose pages disagree with its summary was read while someone wrote.
export async function generarRespaldo(empresa: string, d: Dependencias = porOmision): Promise<RespaldoGenerado> {
  for (let intento = 0; intento < 3; intento++) {
    const resumen = await medido('respaldo:resumen', () => delServicio<ResumenRespaldo>(d, 'respaldo_resumen', { p_empresa: empresa }));
    const tablas = await medido('respaldo:tablas', () => leerTablas(d, empresa));
    const filas = Object.fromEntries(tablasRespaldo.map((t, i) => [t, tablas[i]!.filas]));
    if (nucleo.tablaIncompleta(resumen.conteos, filas) !== null) continue;
    const bytes = await medido('respaldo:zip', () => archivoDeRespaldo(resumen, tablas));
    return { nombre: nucleo.nombreRespaldo(resumen.empresa.codigo, resumen.hoy), bytes, resumen };
  }
  throw new ErrorDeRespaldo('Hubo movimientos mientras se respaldaba. Inténtalo de nuevo en un momento.');
}

let enCurso: Promise<string> | null = null;

// One run at a time: a call during a run gets that run's outcome.
export function guardarRespaldoEnPc(empresa: string, codigo: string, d: Dependencias = porOmision): Promise<string> {
  if (!d.hayPc()) return Promise.reject(new ErrorDeRespaldo('El respaldo en la PC solo funciona en la app de Windows.'));
  if (enCurso) return enCurso;
  const run = (async () => {
    const r = await generarRespaldo(empresa, d);
    return (await d.invocar('respaldo_guardar', {
      negocio: nucleo.claveNegocio(codigo),
      nombre: r.nombre,
      datos: r.bytes,
      conservar: CONSERVAR,
    })) as string;
  })();
  enCurso = run;
  const soltar = () => {
    if (enCurso === run) enCurso = null;
  };
  run.then(soltar, soltar);
  return run;
}

export async function listaRespaldos(codigo: string, d: Dependencias = porOmision): Promise<string[]> {
  if (!d.hayPc()) return [];
  return (await d.invocar('respaldo_lista', { negocio: nucleo.claveNegocio(codigo) })) as string[];
}

// Stores a backup only when none of yesterday or today is on the PC.
export async function respaldoDelDia(empresa: string, codigo: string, hoy: string, d: Dependencias = porOmision): Promise<boolean> {
  if (!d.hayPc()) return false;
  if (nucleo.hayRespaldoReciente(await listaRespaldos(codigo, d), hoy)) return false;
  await guardarRespaldoEnPc(empresa, codigo, d);
  return true;
}

// The request body, written around each table's text as the archive holds it:
// {p_solicitud, p_empresa, p_respaldo: {manifiesto, tablas: {table: rows}}}.
export function cuerpoDeRestauracion(solicitud: string, empresa: string, respaldo: RespaldoAbierto): Blob {
  const partes: BlobPart[] = [
    `{"p_solicitud":${JSON.stringify(solicitud)},"p_empresa":${JSON.stringify(empresa)},"p_respaldo":{"manifiesto":${JSON.stringify(respaldo.manifiesto)},"tablas":{`,
  ];
  tablasRespaldo.forEach((t, i) => {
    partes.push(`${i ? ',' : ''}${JSON.stringify(t)}:`, (respaldo.tablas[t] ?? VACIA) as Uint8Array<ArrayBuffer>);
  });
  partes.push('}}}');
  return new Blob(partes, { type: 'application/json' });
}

const VACIA = new TextEncoder().encode('[]');

export async function restaurarRespaldo(
  solicitud: string,
  empresa: string,
  respaldo: RespaldoAbierto,
  d: Dependencias = porOmision,
): Promise<ResultadoRestauracion> {
  try {
    const cuerpo = await medido('restaurar:cuerpo', () => cuerpoDeRestauracion(solicitud, empresa, respaldo));
    return valorDeRespuesta(await d.llamarCrudo('respaldo_restaurar', cuerpo)) as ResultadoRestauracion;
  } catch (e) {
    throw new ErrorDeRespaldo(nucleo.mensajeErrorRestauracion(partesDelError(e).message || null));
  }
}
