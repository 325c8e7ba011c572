// The one typed door to the service's procedures. Names and p_ parameters come from the
// service's own registry (src/generado/procedimientos.ts, written at build time), so a call to
// a procedure that does not exist or with a parameter it does not take fails the type check.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Procedimientos } from '../../generado/procedimientos';
import { clienteNube } from '../sesion/nube';

export type NombreProcedimiento = keyof Procedimientos;
export type ParametrosDe<N extends NombreProcedimiento> = Procedimientos[N];

// A failed call: the service's message and code as it sent them (or the transport's, when the
// request never got an answer).
export class ErrorDelServicio extends Error {
  readonly code: string;
  readonly details: string | null;
  constructor(message: string, code: string, details: string | null = null) {
    super(message);
    this.name = 'ErrorDelServicio';
    this.code = code;
    this.details = details;
  }
}

// Runs one procedure and resolves with its answer, or rejects with an ErrorDelServicio.
export async function llamar<N extends NombreProcedimiento>(
  nombre: N,
  parametros: ParametrosDe<N>,
  cliente: SupabaseClient = clienteNube(),
): Promise<unknown> {
  let respuesta;
  try {
    respuesta = await cliente.rpc(nombre, parametros as Record<string, unknown>);
  } catch (e) {
    throw new ErrorDelServicio(e instanceof Error ? e.message : String(e ?? ''), '');
  }
  const { data, error } = respuesta;
  if (error) throw new ErrorDelServicio(error.message ?? '', error.code ?? '', error.details ?? null);
  return data;
}

// The code and message of any failure, for the rules that word it.
export function partesDelError(e: unknown): { code: string; message: string } {
  if (e instanceof ErrorDelServicio) return { code: e.code, message: e.message };
  if (e instanceof Error) return { code: '', message: e.message };
  if (e && typeof e === 'object') {
    const o = e as { code?: unknown; message?: unknown };
    return { code: o.code == null ? '' : String(o.code), message: o.message == null ? '' : String(o.message) };
  }
  return { code: '', message: e == null ? '' : String(e) };
}
