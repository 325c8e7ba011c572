// The range's records, read page by page to the last one, with six days of margin on
// each side so delivery payments recorded near the range are attributed correctly: of one
// client for its calendar, of every client for an export. The joint view's page of cells is
// built by the service from the same records (historiales_conjunto), so thousands of clients
// never travel record by record.
import type { SupabaseClient } from '@supabase/supabase-js';
import { keepPreviousData, useQuery } from '@tanstack/react-query';
import { claves } from '../../common/datos/claves';
import { llamar, partesDelError } from '../../common/datos/llamar';
import { leerTodasLasPaginas, type Avance } from '../../common/datos/paginas';
import { reglasDeDatos } from '../../common/datos/reglas';
import { nucleo, type PagoHistorial, type VistaConjunta } from '../../common/nucleo';
import { clienteNube } from '../../session/nube';

const COLUMNAS =
  'id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, interes_cargado, mora_cargada, bajo_minimo, legado, capturado_por, capturado_en, corregido_por, corregido_en, motivo_correccion, abono_inicial, cubre_primer_cobro';
const MENSAJE = 'No se pudo consultar el historial de pagos.';

// Every record of the range, however many pages they take; `alAvanzar` hears each page.
export async function cargarPagosRango(
  empresa: string,
  desde: string,
  hasta: string,
  delCliente: number | null = null,
  cliente: SupabaseClient = clienteNube(),
  alAvanzar?: (a: Avance) => void,
): Promise<PagoHistorial[]> {
  const inicio = nucleo.sumarDias(desde, -6);
  const fin = nucleo.sumarDias(hasta, 6);
  const filas = await leerTodasLasPaginas(
    (de, a, conTotal) => {
      let consulta = cliente.from('pagos').select(COLUMNAS, conTotal ? { count: 'exact' } : undefined).eq('empresa_id', empresa);
      if (delCliente != null) consulta = consulta.eq('cliente_id', delCliente);
      return consulta
        .is('anulado_en', null)
        .gte('fecha', inicio)
        .lte('fecha', fin)
        .order('fecha', { ascending: true })
        .order('id', { ascending: true })
        .range(de, a)
        .retry(false);
    },
    { mensaje: MENSAJE, alAvanzar },
  );
  return filas.map((f) => ({ ...nucleo.registroPagoDeFila(f, []), clienteId: Number(f.cliente_id) }));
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
