import type { SupabaseClient } from '@supabase/supabase-js';
import type { Equipo } from './tipos';
import { versionInstalada } from './equipo';

// Registers this PC with a business. The result is not used and failures are ignored by callers.
export async function registrarEquipo(cliente: SupabaseClient, empresaId: string, equipo: Equipo | null): Promise<unknown> {
  const parametros = {
    p_empresa: empresaId,
    p_equipo: equipo?.id ?? null,
    p_plataforma: equipo?.plataforma ?? null,
    p_nombre: equipo?.nombre ?? null,
  };
  if (equipo) {
    const { version, build } = versionInstalada();
    const respuesta = await cliente.rpc('equipo_registrar_version', { ...parametros, p_version: version, p_build: build });
    if (respuesta.error?.code !== 'PGRST202') return respuesta;
  }
  return cliente.rpc('equipo_registrar', parametros);
}

// Every business at once; waits for all, never fails.
export async function registrarEnTodas(cliente: SupabaseClient, empresas: string[], equipo: Equipo | null): Promise<void> {
  await Promise.allSettled(empresas.map((id) => registrarEquipo(cliente, id, equipo)));
}
