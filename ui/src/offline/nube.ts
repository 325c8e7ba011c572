// The two procedures of the queue. Each upload carries the entry's own request identifier, so
// an upload repeated after a lost answer is applied once by the service.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { ParametrosDe } from '../common/datos/llamar';
import { clienteNube } from '../session/nube';
import { FallaDeLlamada } from './conexion';
import { reglasCola, type CapturaPendiente } from './reglas';

export interface ResultadoAplicar {
  estado: string;
  [campo: string]: unknown;
}

// A failure raises an error with the service's message unchanged.
export async function aplicarCaptura(empresa: string, entrada: CapturaPendiente, forzar = false, nube: SupabaseClient = clienteNube()): Promise<ResultadoAplicar> {
  // Typed by the service's registry; called directly for the HTTP status a busy service gives.
  const parametros: ParametrosDe<'cola_aplicar'> = {
    p_solicitud: entrada.id,
    p_empresa: empresa,
    p_op: { ...reglasCola.operacionDeCaptura(entrada) },
    p_forzar: forzar,
  };
  const { data, error, status } = await nube.rpc('cola_aplicar', parametros);
  if (error) throw new FallaDeLlamada(error.message, status || null);
  return data as ResultadoAplicar;
}

export async function descartarCaptura(empresa: string, entrada: CapturaPendiente, motivo: string | null, nube: SupabaseClient = clienteNube()): Promise<void> {
  const parametros: ParametrosDe<'cola_descartar'> = {
    p_empresa: empresa,
    p_op: { ...reglasCola.operacionDeCaptura(entrada) },
    p_motivo: motivo,
  };
  const { error, status } = await nube.rpc('cola_descartar', parametros);
  if (error) throw new FallaDeLlamada(error.message, status || null);
}
