// The week of the reports module: informes_semana together with the dashboard's expectation
// for the same date (its failure ignored; the larger expectation wins), cached per business
// and date.
import { useQuery } from '@tanstack/react-query';
import { claves } from '../common/datos/claves';
import { llamar, partesDelError } from '../common/datos/llamar';
import { nucleo } from '../common/nucleo';
import { reglas } from '../collection/atrasados/reglas';
import { cargarResumen } from './api';

export interface FilaSemana {
  cliente_id: number;
  nombre: string;
  telefono: string | null;
  estado: string;
  bajo_minimo: boolean;
  monto: number;
  minimo: number;
  mora: number;
  forma: string | null;
  cobro_por: string | null;
  recibido: string | null;
}
export interface SemanaCobro {
  fecha: string;
  desde: string;
  hasta: string;
  abierta: boolean;
  hoy: string;
  cobrado: number;
  esperado: number;
  mora: number;
  pagaron: number;
  faltas: number;
  bajo_minimo: number;
  pendientes: number;
  cayeron?: number;
  al_corriente?: number;
  por_forma: { forma: string; pagos: number; monto: number }[];
  cortes: { usuario: string; fecha: string; cobrado: number; diferencia: number }[];
  vista_completa?: boolean;
  es_admin: boolean;
  filas: FilaSemana[];
}

export const SIN_SEMANA = 'No se pudo cargar la semana de cobro.';

export async function cargarSemana(empresa: string, fecha: string | null): Promise<SemanaCobro> {
  const [semana, resumen] = await Promise.allSettled([
    llamar('informes_semana', { p_empresa: empresa, p_fecha: fecha }),
    cargarResumen(empresa, fecha),
  ]);
  if (semana.status === 'rejected') {
    const partes = partesDelError(semana.reason);
    throw new Error(/fetch|jwt|permission denied/i.test(partes.message) || partes.message === '' ? SIN_SEMANA : partes.message);
  }
  return conEsperadoDelResumen(semana.value as SemanaCobro, resumen.status === 'fulfilled' ? resumen.value.semana?.esperado : undefined);
}

// The dashboard's expectation for the same week replaces the week's when it is larger.
export function conEsperadoDelResumen(s: SemanaCobro, delResumen: unknown): SemanaCobro {
  const propio = Number(s.esperado) || 0;
  return typeof delResumen === 'number' && delResumen > propio ? { ...s, esperado: delResumen } : { ...s, esperado: propio };
}

export function useSemana(empresa: string, fecha: string | null) {
  return useQuery({ queryKey: claves.informes(empresa, 'semana', fecha ?? 'actual'), queryFn: () => cargarSemana(empresa, fecha), retry: false });
}

export interface CifrasSemana {
  avance: number;
  faltan: number;
  a_tiempo: number;
  pago_promedio: number;
  puntualidad: number;
  clientes: number;
}
interface ReglasSemana {
  etiquetaEstado(f: FilaSemana): { etiqueta: string; color: string };
  filtrosSemana(s: SemanaCobro): { clave: string; etiqueta: string; cantidad: number }[];
  pasaFiltroSemana(f: FilaSemana, clave: string): boolean;
  archivoSemana(fecha: string, filtro: string): string;
  cifrasSemana(s: SemanaCobro): CifrasSemana;
  diasDeLaSemana(s: SemanaCobro): { fecha: string; dia: string; monto: number; pagos: number }[];
  comportamientoSemana(s: SemanaCobro): { clave: string; etiqueta: string; color: string; cantidad: number; ancho: number }[];
  abonosAlEntregar(filas: FilaSemana[]): { cliente_id: number; nombre: string; total: number; abono: number; filas: FilaSemana[] }[];
  reporteSemanal(s: SemanaCobro, negocio: string): string;
}
export const reglasSemana = nucleo as unknown as ReglasSemana;
export { reglas };
