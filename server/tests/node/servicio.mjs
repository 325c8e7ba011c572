// The service for the supabase-js suites: the common launcher (lanzador.mjs) plus clients
// like the interface's.
import { join } from 'node:path';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';
import { lanzarServicio, raiz } from './lanzador.mjs';

export { raiz };

export async function iniciarServicio(ajustes = {}) {
  const servicio = await lanzarServicio({ ajustes, prefijo: 'tandara-nube-node-' });
  return {
    ...servicio,
    // A client like the interface's: no persisted session shared between tests.
    cliente(opciones = {}) {
      return createClient(servicio.url, servicio.clave, {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false, ...opciones },
        realtime: { transport: WebSocket },
      });
    },
  };
}

// The shared rules module (the same synthetic address and password suffix as the interface).
export async function nucleo() {
  const m = await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'));
  return m.default();
}
