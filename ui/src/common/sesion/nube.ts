import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import type { ConfiguracionNube } from './configuracion';
import { equipoActual } from './equipo';
import type { Equipo } from './tipos';

type Fetch = typeof fetch;

function direccionDe(entrada: RequestInfo | URL): string {
  if (typeof entrada === 'string') return entrada;
  if (entrada instanceof URL) return entrada.href;
  return entrada.url;
}

// The one request wrapper of the main client: every table or procedure request waits for the
// device record and, with one, carries its identifier in x-equipo; other services never do.
export function envolverPeticiones(base: Fetch, equipo: () => Promise<Equipo | null>): Fetch {
  return async (entrada, opciones) => {
    if (!direccionDe(entrada).includes('/rest/v1/')) return base(entrada, opciones);
    const registro = await equipo();
    if (!registro) return base(entrada, opciones);
    const cabeceras = new Headers(opciones?.headers ?? (entrada instanceof Request ? entrada.headers : undefined));
    cabeceras.set('x-equipo', registro.id);
    return base(entrada, { ...opciones, headers: cabeceras });
  };
}

let principal: SupabaseClient | null = null;
let registro: SupabaseClient | null = null;
let configuracion: ConfiguracionNube | null = null;

export function configurarNube(valores: ConfiguracionNube): void {
  configuracion = valores;
  principal = createClient(valores.url, valores.clave, {
    auth: {
      persistSession: true,
      autoRefreshToken: true,
      detectSessionInUrl: true,
      flowType: 'implicit',
    },
    global: { fetch: envolverPeticiones((...a) => fetch(...a), equipoActual) },
  });
  registro = null;
}

// The service's base address (for its public files), or null before it is configured.
export function direccionNube(): string | null {
  return configuracion?.url ?? null;
}

export function nubeConfigurada(): boolean {
  return principal !== null;
}

// The client every screen uses.
export function clienteNube(): SupabaseClient {
  if (!principal) throw new Error('Falta conectar el servidor');
  return principal;
}

// Used only while a business is created: its session never touches the main one.
export function clienteRegistro(): SupabaseClient {
  if (!configuracion) throw new Error('Falta conectar el servidor');
  registro ??= createClient(configuracion.url, configuracion.clave, {
    auth: {
      persistSession: false,
      autoRefreshToken: false,
      detectSessionInUrl: false,
      storageKey: 'tandara-registro',
    },
  });
  return registro;
}
