// The service calls of the exchange screens: what the import review needs to know about the
// business, the business export and the import itself.
import { llamar } from '../common/datos/llamar';
import { clienteNube } from '../session/nube';
import type { Exportacion } from '../common/nucleo';

const LIMITE = 5000;

async function nombres(tabla: 'clientes' | 'clasificaciones', empresa: string, mensaje: string): Promise<string[]> {
  const todos: string[] = [];
  // Page through: a business may hold more clients than one answer brings.
  for (let desde = 0; ; desde += LIMITE) {
    let r;
    try {
      r = await clienteNube().from(tabla).select('id, nombre').eq('empresa_id', empresa).order('id').range(desde, desde + LIMITE - 1);
    } catch {
      throw new Error(mensaje);
    }
    if (r.error) throw new Error(mensaje);
    const filas = (r.data ?? []) as { nombre: string }[];
    for (const f of filas) todos.push(f.nombre);
    if (filas.length < LIMITE) return todos;
  }
}

export const nombresDeClientes = (empresa: string) => nombres('clientes', empresa, 'No se pudieron cargar los clientes.');
export const nombresDeClasificaciones = (empresa: string) =>
  nombres('clasificaciones', empresa, 'No se pudieron cargar las clasificaciones.');

export async function exportarRespaldo(empresa: string): Promise<Exportacion> {
  return (await llamar('exportar_respaldo', { p_empresa: empresa })) as Exportacion;
}

export interface ResultadoImportacion {
  creados: number;
  saltados: string[];
}

export async function importarClientes(solicitud: string, empresa: string, filas: Record<string, string>[]): Promise<ResultadoImportacion> {
  return (await llamar('importar_clientes', { p_solicitud: solicitud, p_empresa: empresa, p_filas: filas })) as ResultadoImportacion;
}

export interface ResultadoCargaV1 {
  clientes: number;
  activos: number;
  buro: number;
  liquidados: number;
  pagos: number;
  faltas: number;
  saldo_total: number;
}

// The whole parsed load file of the previous version, applied by the service all at once.
export async function cargarV1(solicitud: string, empresa: string, carga: unknown): Promise<ResultadoCargaV1> {
  return (await llamar('migracion_v1_cargar', { p_solicitud: solicitud, p_empresa: empresa, p_carga: carga as Record<string, unknown> })) as ResultadoCargaV1;
}
