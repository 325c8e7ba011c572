// What was already paid on one credit: its allocations whose payment is not void.
import type { SupabaseClient } from '@supabase/supabase-js';
import { clienteNube } from '../../session/nube';
import { reglas } from '../reglas';

export const FALLO_PAGADO = 'No se pudo leer lo pagado de ese crédito.';

export async function leerPagadoDelCredito(empresa: string, disposicion: number, cliente: SupabaseClient = clienteNube()): Promise<number> {
  const a = await cliente.from('asignaciones_abono').select('pago_id, monto').eq('empresa_id', empresa).eq('disposicion_id', disposicion).retry(false);
  if (a.error) throw new Error(FALLO_PAGADO);
  const filas = (a.data ?? []) as { pago_id: number | string; monto: unknown }[];
  if (!filas.length) return 0;
  const ids = [...new Set(filas.map((f) => Number(f.pago_id)))];
  const p = await cliente.from('pagos').select('id').eq('empresa_id', empresa).in('id', ids).is('anulado_en', null).retry(false);
  if (p.error) throw new Error(FALLO_PAGADO);
  return reglas.pagadoDelCredito(filas, ((p.data ?? []) as { id: number | string }[]).map((x) => Number(x.id)));
}
