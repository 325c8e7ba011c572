// The late list as a cached read, read again every 60 seconds and when the window regains
// focus; the follow-up note through the operation runner.
import { useQuery } from '@tanstack/react-query';
import { claves } from '../../common/datos/claves';
import { llamar, partesDelError } from '../../common/datos/llamar';
import { reglas } from './reglas';
import type { ListaAtrasados } from './tipos';

export const MENSAJE_LISTA = 'No se pudo cargar la lista de atrasados.';
export const MENSAJE_ANOTAR = 'No se pudo guardar. Revisa tu conexión e inténtalo de nuevo.';

export async function cargarAtrasados(empresa: string): Promise<ListaAtrasados> {
  try {
    return (await llamar('atrasados_lista', { p_empresa: empresa })) as ListaAtrasados;
  } catch (e) {
    throw new Error(reglas.traducirErrorCliente(partesDelError(e), MENSAJE_LISTA));
  }
}

export function useAtrasados(empresa: string, activa = true) {
  return useQuery({
    queryKey: claves.atrasados(empresa),
    queryFn: () => cargarAtrasados(empresa),
    refetchInterval: 60_000,
    refetchOnWindowFocus: true,
    retry: false,
    enabled: activa,
  });
}
