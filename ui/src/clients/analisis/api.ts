// The one read of the analysis dialog. It is never taken from an earlier answer: each open and
// each "Actualizar" asks the service again, once, without retrying on its own.
import { useQuery } from '@tanstack/react-query';
import { llamar, partesDelError } from '../../common/datos/llamar';
import { nucleo, type DatosAnalisis } from '../../common/nucleo';

export async function leerAnalisis(empresa: string, cliente: number): Promise<DatosAnalisis> {
  try {
    return (await llamar('analisis_cliente_datos', { p_empresa: empresa, p_cliente: cliente })) as DatosAnalisis;
  } catch (e) {
    const { code, message } = partesDelError(e);
    throw new Error(nucleo.mensajeDeErrorDelAnalisis(code || null, message || null));
  }
}

export function useAnalisis(empresa: string, cliente: number, activo: boolean) {
  return useQuery({
    queryKey: ['analisis', empresa, cliente],
    queryFn: () => leerAnalisis(empresa, cliente),
    enabled: activo,
    gcTime: 0,
    staleTime: 0,
    retry: false,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
    refetchOnMount: 'always',
  });
}
