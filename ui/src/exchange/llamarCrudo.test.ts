// A raw procedure call against the usual one: the same request (address, method, headers,
// body) and, for every kind of answer, the same value or the same failure.
import { createClient } from '@supabase/supabase-js';
import { describe, expect, test } from 'vitest';
import { ErrorDelServicio, llamar } from '../common/datos/llamar';
import { llamarCrudo, valorDeRespuesta } from './llamarCrudo';
import { textoDe } from './pruebas/textoDe';

interface Visto {
  url: string;
  metodo: string;
  cabeceras: Record<string, string>;
  cuerpo: string;
}

function cliente(responder: () => Response | Promise<Response>) {
  const vistos: Visto[] = [];
  const c = createClient('http://127.0.0.1:1', 'clave-publica', {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    global: {
      fetch: async (entrada, opciones) => {
        const cabeceras: Record<string, string> = {};
        new Headers(opciones?.headers).forEach((v, k) => (cabeceras[k] = v));
        const cuerpo = opciones?.body instanceof Blob ? await textoDe(opciones.body) : String(opciones?.body ?? '');
        vistos.push({ url: String(entrada), metodo: opciones?.method ?? 'GET', cabeceras, cuerpo });
        return responder();
      },
    },
  });
  return { c, vistos };
}

async function resultado(p: Promise<unknown>) {
  try {
    return { valor: await p };
  } catch (e) {
    const f = e as ErrorDelServicio;
    return { clase: f instanceof ErrorDelServicio, message: f.message, code: f.code, details: f.details };
  }
}

const json = (estado: number, v: unknown) => () => new Response(JSON.stringify(v), { status: estado, headers: { 'content-type': 'application/json' } });
const texto = (estado: number, t: string) => () => new Response(t, { status: estado });

describe('llamarCrudo', () => {
  test.each<[string, () => Response | Promise<Response>]>([
    ['an answer', json(200, { clientes: 3, respaldo_de: 'Café Ñoño', saldo_total: 12.5 })],
    ['an empty answer', texto(200, '')],
    ['an answer that is not JSON', texto(200, 'hola')],
    ['a refusal with its code and details', json(400, { message: 'Solo se puede restaurar un respaldo en un negocio sin clientes.', code: 'P0001', details: 'x', hint: null })],
    ['a refusal without code', json(403, { message: 'permission denied' })],
    ['a refusal as plain text', texto(502, 'Bad Gateway')],
    ['a 404 without a body', texto(404, '')],
    ['no answer at all', () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('%s: the same request and outcome as llamar', async (caso, responder) => {
    const parametros = { p_solicitud: 's-1', p_empresa: 'e-1', p_respaldo: { manifiesto: { version: 1 }, tablas: { pagos: [{ id: 1 }] } } };
    const usual = cliente(responder);
    const crudo = cliente(responder);
    const a = await resultado(llamar('respaldo_restaurar', parametros as never, usual.c));
    const b = await resultado(
      llamarCrudo('respaldo_restaurar', new Blob([JSON.stringify(parametros)]), crudo.c).then(valorDeRespuesta),
    );
    // Without an answer the details are each call's own stack.
    if (caso === 'no answer at all') expect({ ...b, details: 'pila' }).toEqual({ ...a, details: 'pila' });
    else expect(b).toEqual(a);
    expect(crudo.vistos).toEqual(usual.vistos);
    expect(crudo.vistos[0]!.url).toBe('http://127.0.0.1:1/rest/v1/rpc/respaldo_restaurar');
  });
});
