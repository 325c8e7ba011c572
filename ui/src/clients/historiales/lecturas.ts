// The range's records of every client, read in pages of 1000 (at most 50 pages), with six days
// of margin on each side so delivery payments recorded near the range are attributed correctly.
import type { SupabaseClient } from '@supabase/supabase-js';
import { useQuery } from '@tanstack/react-query';
import { claves } from '../../common/datos/claves';
import { reglasDeDatos } from '../../common/datos/reglas';
import { nucleo, type PagoHistorial } from '../../common/nucleo';
import { clienteNube } from '../../session/nube';

const COLUMNAS =
  'id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, interes_cargado, mora_cargada, bajo_minimo, legado, capturado_por, capturado_en, corregido_por, corregido_en, motivo_correccion, abono_inicial, cubre_primer_cobro';
const PAGINA = 1000;
const PAGINAS = 50;
const MENSAJE = 'No se pudo consultar el historial de pagos.';

export async function cargarPagosRango(empresa: string, desde: string, hasta: string, cliente: SupabaseClient = clienteNube()): Promise<PagoHistorial[]> {
  const inicio = nucleo.sumarDias(desde, -6);
  const fin = nucleo.sumarDias(hasta, 6);
  const todos: PagoHistorial[] = [];
  for (let i = 0; i < PAGINAS; i++) {
    let r;
    try {
      r = await cliente
        .from('pagos')
        .select(COLUMNAS)
        .eq('empresa_id', empresa)
        .is('anulado_en', null)
        .gte('fecha', inicio)
        .lte('fecha', fin)
        .order('fecha', { ascending: true })
        .order('id', { ascending: true })
        .range(i * PAGINA, (i + 1) * PAGINA - 1)
        .retry(false);
    } catch (e) {
      throw new Error(reglasDeDatos.traducirErrorCliente({ code: '', message: e instanceof Error ? e.message : '' }, MENSAJE));
    }
    if (r.error) throw new Error(reglasDeDatos.traducirErrorCliente(r.error, MENSAJE));
    const filas = (r.data ?? []) as Record<string, unknown>[];
    for (const f of filas) todos.push({ ...nucleo.registroPagoDeFila(f, []), clienteId: Number(f.cliente_id) });
    if (filas.length < PAGINA) break;
  }
  return todos;
}

export function usePagosRango(empresa: string, desde: string, hasta: string, activo: boolean) {
  return useQuery({
    queryKey: [...claves.historiales(empresa), 'pagos', desde, hasta],
    queryFn: () => cargarPagosRango(empresa, desde, hasta),
    enabled: activo,
  });
}
