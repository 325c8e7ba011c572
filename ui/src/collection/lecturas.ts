// The collection screen's own read: who already paid or missed on the current collection date.
// Its key hangs under the client list, so every operation that refreshes the list refreshes it.
import { useQuery } from '@tanstack/react-query';
import { claves } from '../common/datos/claves';
import { clienteNube } from '../session/nube';

export type EstadoSemana = 'Pago' | 'Falta';

export async function cargarEstadoSemana(empresa: string, fecha: string): Promise<Map<number, EstadoSemana>> {
  const { data, error } = await clienteNube()
    .from('pagos')
    .select('id, cliente_id, estado')
    .eq('empresa_id', empresa)
    .eq('fecha', fecha)
    .is('anulado_en', null)
    .in('estado', ['Pago', 'Falta'])
    .or('abono_inicial.eq.false,cubre_primer_cobro.eq.true')
    .order('id', { ascending: true });
  const mapa = new Map<number, EstadoSemana>();
  // A failed read shows no badges rather than an error.
  if (error || !Array.isArray(data)) return mapa;
  // Folded in id order: the newest row of a client wins.
  for (const fila of data as { cliente_id: number | string; estado: EstadoSemana }[]) mapa.set(Number(fila.cliente_id), fila.estado);
  return mapa;
}

export function claveEstadoSemana(empresa: string, fecha: string) {
  return claves.clientes(empresa, 'semana', fecha);
}

export function useEstadoSemana(empresa: string, fecha: string) {
  return useQuery({ queryKey: claveEstadoSemana(empresa, fecha), queryFn: () => cargarEstadoSemana(empresa, fecha) });
}

// Search, selection and scroll offset of the list, one per business, for the life of the page.
export interface ListaRecordada {
  busqueda: string;
  id: number | null;
  scrollTop: number;
}

const recordadas = new Map<string, ListaRecordada>();

export function listaRecordada(empresa: string): ListaRecordada {
  return recordadas.get(empresa) ?? { busqueda: '', id: null, scrollTop: 0 };
}

export function recordarLista(empresa: string, cambios: Partial<ListaRecordada>): void {
  recordadas.set(empresa, { ...listaRecordada(empresa), ...cambios });
}
