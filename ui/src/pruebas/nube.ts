// A signed-in client of the real service for data-layer tests: its session lives in memory, so
// the per-test clearing of local storage does not sign it out.
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { nucleo } from '../common/nucleo';
import { leerMembresias } from '../session/membresias';
import type { ServicioDePrueba } from './servicio';

export interface ClienteDePrueba {
  cliente: SupabaseClient;
  empresa: string;
}

export async function entrarComo(
  servicio: ServicioDePrueba,
  correo: string,
  contrasena: string,
  fetchPropio: typeof fetch = (...a) => fetch(...a),
): Promise<ClienteDePrueba> {
  const cliente = createClient(servicio.url, servicio.clave, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    global: { fetch: fetchPropio },
  });
  const { data, error } = await cliente.auth.signInWithPassword({ email: correo, password: nucleo.contrasenaParaServicio(contrasena) });
  if (error || !data.user) throw new Error(`no se pudo entrar como ${correo}: ${error?.message}`);
  const membresias = await leerMembresias(cliente, data.user.id);
  if (!membresias.length) throw new Error(`${correo} no tiene empresa`);
  return { cliente, empresa: membresias[0].empresa.id };
}
