// A procedure call whose body is already written and whose answer comes back as bytes: the
// backup's pages and the restore's archive are tens of megabytes of JSON, which the usual
// client would parse and write again on the page's one thread. The request goes through the
// main client's own request path (address, key, session and device headers) and fails the
// way `llamar` does, with the service's message and code.
import type { SupabaseClient } from '@supabase/supabase-js';
import { ErrorDelServicio } from '../common/datos/llamar';
import { clienteNube } from '../common/sesion/nube';

interface Puerta {
  url: string;
  headers: Headers;
  fetch?: typeof fetch;
}

const decodificador = new TextDecoder('utf-8');

// A request that got no answer, worded as the client words it ("TypeError: Failed to fetch").
function errorDeTransporte(e: unknown): ErrorDelServicio {
  const f = (e ?? {}) as { name?: unknown; message?: unknown; code?: unknown; stack?: unknown };
  return new ErrorDelServicio(
    `${f.name == null ? 'FetchError' : String(f.name)}: ${String(f.message)}`,
    f.code == null ? '' : String(f.code),
    f.stack == null ? '' : String(f.stack),
  );
}

function errorDeRespuesta(estado: number, texto: string): ErrorDelServicio | null {
  let e: unknown;
  try {
    e = JSON.parse(texto);
  } catch {
    // A 404 without a body is an empty answer; any other text is the message itself.
    return estado === 404 && texto === '' ? null : new ErrorDelServicio(texto, '');
  }
  if (Array.isArray(e) && estado === 404) return null;
  const o = (e ?? {}) as { message?: unknown; code?: unknown; details?: unknown };
  return new ErrorDelServicio(
    o.message == null ? '' : String(o.message),
    o.code == null ? '' : String(o.code),
    o.details == null ? null : String(o.details),
  );
}

// Resolves with the answer's bytes (null for an empty answer), or rejects with an
// ErrorDelServicio.
export async function llamarCrudo(nombre: string, cuerpo: BodyInit, cliente: SupabaseClient = clienteNube()): Promise<Uint8Array | null> {
  const puerta = cliente.schema('public') as unknown as Puerta;
  const cabeceras: Record<string, string> = {};
  puerta.headers.forEach((valor, clave) => (cabeceras[clave] = valor));
  cabeceras['Content-Profile'] = 'public';
  cabeceras['Content-Type'] = 'application/json';
  let respuesta: Response;
  let bytes: Uint8Array;
  try {
    respuesta = await (puerta.fetch ?? fetch)(`${puerta.url}/rpc/${nombre}`, { method: 'POST', headers: cabeceras, body: cuerpo });
    bytes = new Uint8Array(await respuesta.arrayBuffer());
  } catch (e) {
    throw errorDeTransporte(e);
  }
  if (respuesta.ok) return bytes.length === 0 ? null : bytes;
  const error = errorDeRespuesta(respuesta.status, decodificador.decode(bytes));
  if (error) throw error;
  return null;
}

// The answer as a value, as `llamar` gives it; an answer that is not JSON fails with its text.
export function valorDeRespuesta(bytes: Uint8Array | null): unknown {
  if (bytes === null) return null;
  const texto = decodificador.decode(bytes);
  try {
    return JSON.parse(texto);
  } catch {
    throw new ErrorDelServicio(texto, '');
  }
}
