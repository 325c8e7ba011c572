// The bureau and settled lists, read only while the client list is filtered by one of them.
import { useQuery } from '@tanstack/react-query';
import type { SupabaseClient } from '@supabase/supabase-js';
import { claves } from '../../common/datos/claves';
import { llamar } from '../../common/datos/llamar';
import { clienteNube } from '../../session/nube';
import { reglas, type FilaListaEspecial } from '../reglas';

export const FALLO_LISTAS = 'No se pudieron cargar las listas de Buró y Liquidados.';

export async function cargarListasEspeciales(empresa: string, cliente: SupabaseClient = clienteNube()): Promise<FilaListaEspecial[]> {
  let filas: unknown;
  try {
    filas = await llamar('clientes_listas_especiales', { p_empresa: empresa }, cliente);
  } catch {
    throw new Error(FALLO_LISTAS);
  }
  return reglas.listasEspecialesDeFilas(Array.isArray(filas) ? (filas as Record<string, unknown>[]) : []);
}

export function useListasEspeciales(empresa: string, activa: boolean) {
  return useQuery({ queryKey: claves.listasEspeciales(empresa), queryFn: () => cargarListasEspeciales(empresa), enabled: activa });
}
