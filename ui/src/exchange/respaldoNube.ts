// Backups of the current business: built from the service's pages, kept on this PC through
// the host, checked for recency once a day, and restored all at once.
import { llamar, partesDelError } from '../common/datos/llamar';
import { dentroDelEscritorio, invocar, puente } from '../common/puente';
import { miembrosDeRespaldo, tablasRespaldo, type RespaldoLeido } from './respaldo';
import { nucleo } from '../common/nucleo';
import { escribirZip } from './zip';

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
  invocar: (comando: string, argumentos: Record<string, unknown>) => Promise<unknown>;
  hayPc: () => boolean;
}

const porOmision: Dependencias = {
  llamar: (nombre, parametros) => llamar(nombre as never, parametros as never),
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

async function leerTabla(d: Dependencias, empresa: string, tabla: string): Promise<unknown[]> {
  const filas: unknown[] = [];
  let despues: string | null = null;
  for (let pagina = 0; pagina < MAXIMO_PAGINAS; pagina++) {
    const r: { filas: unknown[]; siguiente: string | null } = await delServicio(d, 'respaldo_tabla', {
      p_empresa: empresa,
      p_tabla: tabla,
      p_despues: despues,
      p_limite: FILAS_POR_PAGINA,
    });
    for (const f of r.filas) filas.push(f);
    if (!r.siguiente) return filas;
    despues = r.siguiente;
  }
  throw new ErrorDeRespaldo('El respaldo es demasiado grande.');
}

// A few tables are read at once: while the page parses one answer the service is already
// reading the next, and the largest page the service gives keeps the round trips few.
const FILAS_POR_PAGINA = 5000;
const TABLAS_A_LA_VEZ = 3;

async function leerTablas(d: Dependencias, empresa: string): Promise<Record<string, unknown[]>> {
  const leidas: unknown[][] = new Array<unknown[]>(tablasRespaldo.length);
  let siguiente = 0;
  let fallo = false;
  const lector = async () => {
    // After a failure no other table is started: the run is already lost.
    while (!fallo && siguiente < tablasRespaldo.length) {
      const i = siguiente++;
      try {
        leidas[i] = await leerTabla(d, empresa, tablasRespaldo[i]);
      } catch (e) {
        fallo = true;
        throw e;
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(TABLAS_A_LA_VEZ, tablasRespaldo.length) }, lector));
  // The archive lists its tables in their own order, whichever finished first.
  const tablas: Record<string, unknown[]> = {};
  tablasRespaldo.forEach((t, i) => (tablas[t] = leidas[i]));
  return tablas;
}

export interface RespaldoGenerado {
  nombre: string;
  bytes: Uint8Array;
  resumen: ResumenRespaldo;
}

// Up to three attempts: one whose pages disagree with its summary was read while someone wrote.
export async function generarRespaldo(empresa: string, d: Dependencias = porOmision): Promise<RespaldoGenerado> {
  for (let intento = 0; intento < 3; intento++) {
    const resumen = await delServicio<ResumenRespaldo>(d, 'respaldo_resumen', { p_empresa: empresa });
    const tablas = await leerTablas(d, empresa);
    const filas = Object.fromEntries(Object.entries(tablas).map(([t, v]) => [t, v.length]));
    if (nucleo.tablaIncompleta(resumen.conteos, filas) !== null) continue;
    const bytes = await escribirZip(miembrosDeRespaldo(resumen, tablas));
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

export async function restaurarRespaldo(
  solicitud: string,
  empresa: string,
  respaldo: RespaldoLeido,
  d: Dependencias = porOmision,
): Promise<ResultadoRestauracion> {
  try {
    return (await d.llamar('respaldo_restaurar', {
      p_solicitud: solicitud,
      p_empresa: empresa,
      p_respaldo: { manifiesto: respaldo.manifiesto, tablas: respaldo.tablas },
    })) as ResultadoRestauracion;
  } catch (e) {
    throw new ErrorDeRespaldo(nucleo.mensajeErrorRestauracion(partesDelError(e).message || null));
  }
}
