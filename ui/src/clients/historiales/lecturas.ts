// The range's records, read in pages of 1000 (at most 50 pages), with six days of margin on
// each side so delivery payments recorded near the range are attributed correctly: of one
// client for its calendar, of every client for an export. The joint view's page of cells is
// built by the service from the same records (historiales_conjunto), so thousands of clients
// never travel record by record.
import type { SupabaseClient } from '@supabase/supabase-js';
import { keepPreviousData, useQuery } from '@tanstack/react-query';
import { claves } from '../../common/datos/claves';
import { llamar, partesDelError } from '../../common/datos/llamar';
import { reglasDeDatos } from '../../common/datos/reglas';
import { nucleo, type PagoHistorial, type VistaConjunta } from '../../common/nucleo';
import { clienteNube } from '../../session/nube';

const COLUMNAS =
  'id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, interes_cargado, mora_cargada, bajo_minimo, legado, capturado_por, capturado_en, corregido_por, corregido_en, motivo_correccion, abono_inicial, cubre_primer_cobro';
const PAGINA = 1000;
const PAGINAS = 50;
const MENSAJE = 'No se pudo consultar el historial de pagos.';

export async function cargarPagosRango(
  empresa: string,
  desde: string,
  hasta: string,
  delCliente: number | null = null,
  cliente: SupabaseClient = clienteNube(),
): Promise<PagoHistorial[]> {
  const inicio = nucleo.sumarDias(desde, -6);
  const fin = nucleo.sumarDias(hasta, 6);
  const todos: PagoHistorial[] = [];
  for (let i = 0; i < PAGINAS; i++) {
    let r;
    try {
      let consulta = cliente.from('pagos').select(COLUMNAS).eq('empresa_id', empresa);
      if (delCliente != null) consulta = consulta.eq('cliente_id', delCliente);
      r = await consulta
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

export const clavePagosRango = (empresa: string, desde: string, hasta: string, delCliente: number | null) =>
  [...claves.historiales(empresa), 'pagos', desde, hasta, delCliente] as const;

export function usePagosRango(empresa: string, desde: string, hasta: string, delCliente: number | null, activo: boolean) {
  return useQuery({
    queryKey: clavePagosRango(empresa, desde, hasta, delCliente),
    queryFn: () => cargarPagosRango(empresa, desde, hasta, delCliente),
    enabled: activo,
  });
}

export async function leerVistaConjunta(empresa: string, desde: string, hasta: string, clientes: number[], pagina: number[]): Promise<VistaConjunta> {
  try {
    return (await llamar('historiales_conjunto', { p_empresa: empresa, p_desde: desde, p_hasta: hasta, p_clientes: clientes, p_pagina: pagina })) as VistaConjunta;
  } catch (e) {
    throw new Error(reglasDeDatos.traducirErrorCliente(partesDelError(e), MENSAJE));
  }
}

// The dates of the filtered clients' calendars and the cells of the clients of `pagina` (none
// for the individual view, which only counts the dates). The previous answer stays on screen
// while a new page or filter is read.
export function useVistaConjunta(empresa: string, desde: string, hasta: string, clientes: number[], pagina: number[], activo: boolean) {
  return useQuery({
    queryKey: [...claves.historiales(empresa), 'conjunto', desde, hasta, clientes.join(','), pagina.join(',')],
    queryFn: () => leerVistaConjunta(empresa, desde, hasta, clientes, pagina),
    enabled: activo,
    placeholderData: keepPreviousData,
  });
}
