// The one runner of every write: it holds the request identifier (drawn at the first submit and
// kept across failures, so a second press repeats the same request and the service applies it
// once), the sending flag and the error text; on success it marks the named views stale and
// waits for them. When the answer was lost the request may have been applied: the runner then
// stays "uncertain" and only repeats that very request (same identifier, same payload) or gives
// it up after reading the data again.
import type { QueryClient } from '@tanstack/react-query';
import type { ClaveDeVista } from './claves';
import { partesDelError } from './llamar';
import { reglasDeDatos } from './reglas';

export const SIN_MENSAJE = 'No se pudo completar la operación.';
export const RESPUESTA_PERDIDA = 'Se perdió la respuesta de red. Pulsa reintentar para verificar sin duplicar la operación.';

export interface OpcionesOperacion<R> {
  // The operation's own sentence ("No se pudo …") for empty, access and transport failures.
  mensaje?: string;
  // Views marked stale, in order, after a success.
  recargar?: readonly ClaveDeVista[];
  // A success notice, or how to word one from the answer.
  exito?: string | ((resultado: R) => string);
  // How a definite failure is worded (traducirErrorCliente when not given).
  traducir?: (error: { code: string; message: string }, mensaje: string) => string;
  // After a definite failure, keep the request (a second press repeats it) or give it up so
  // the next press is a new request.
  alFallar?: 'conservar' | 'descartar';
}

export interface EstadoEjecutor {
  enviando: boolean;
  error: string | null;
  // The answer was lost: inputs stay locked, only the same request may be repeated.
  incierto: boolean;
  solicitud: string | null;
}

export type Llamada<R> = (solicitud: string) => Promise<R>;

export interface Ejecutor {
  readonly estado: EstadoEjecutor;
  // Runs the call (a function of the request identifier). Resolves with its answer, or with
  // undefined when it failed or another run was still in flight.
  ejecutar<R>(llamada: Llamada<R>, opciones?: OpcionesOperacion<R>): Promise<R | undefined>;
  // Repeats the last failed request exactly as it was sent.
  reintentar(): Promise<unknown>;
  // Gives up an uncertain request after reading its views again; the next run is a new request.
  releer(): Promise<void>;
  // Gives up a kept request that is not uncertain (the user changed what it would send).
  descartar(): void;
}

export interface Dependencias {
  cache: QueryClient;
  avisarExito?: (texto: string) => void;
  alCambiar?: (estado: EstadoEjecutor) => void;
  nuevaSolicitud?: () => string;
}

interface Pendiente {
  llamada: Llamada<unknown>;
  opciones: OpcionesOperacion<unknown>;
}

export function crearEjecutor(dependencias: Dependencias): Ejecutor {
  const nueva = dependencias.nuevaSolicitud ?? (() => crypto.randomUUID());
  let estado: EstadoEjecutor = { enviando: false, error: null, incierto: false, solicitud: null };
  // The last request that failed, kept so that a retry sends the same payload.
  let pendiente: Pendiente | null = null;

  function fijar(cambios: Partial<EstadoEjecutor>) {
    estado = { ...estado, ...cambios };
    dependencias.alCambiar?.(estado);
  }

  async function recargar(vistas: readonly ClaveDeVista[] | undefined) {
    for (const vista of vistas ?? []) await dependencias.cache.invalidateQueries({ queryKey: vista });
  }

  async function correr<R>(llamada: Llamada<R>, opciones: OpcionesOperacion<R>): Promise<R | undefined> {
    if (estado.enviando) return undefined;
    const solicitud = estado.solicitud ?? nueva();
    fijar({ enviando: true, error: null, solicitud });
    try {
      const resultado = await llamada(solicitud);
      pendiente = null;
      fijar({ solicitud: null, incierto: false });
      await recargar(opciones.recargar);
      const exito = typeof opciones.exito === 'function' ? opciones.exito(resultado) : opciones.exito;
      if (exito) dependencias.avisarExito?.(exito);
      return resultado;
    } catch (e) {
      const partes = partesDelError(e);
      pendiente = { llamada: llamada as Llamada<unknown>, opciones: opciones as OpcionesOperacion<unknown> };
      if (reglasDeDatos.respuestaPerdida(partes.message)) {
        fijar({ incierto: true, error: RESPUESTA_PERDIDA });
      } else {
        const traducir = opciones.traducir ?? reglasDeDatos.traducirErrorCliente;
        const texto = traducir(partes, opciones.mensaje ?? SIN_MENSAJE);
        if (opciones.alFallar === 'descartar') pendiente = null;
        fijar({ error: texto || SIN_MENSAJE, ...(opciones.alFallar === 'descartar' ? { solicitud: null } : {}) });
      }
      return undefined;
    } finally {
      fijar({ enviando: false });
    }
  }

  return {
    get estado() {
      return estado;
    },
    ejecutar(llamada, opciones = {}) {
      // While uncertain, nothing but the very same request may go out.
      if (estado.incierto && pendiente) return correr(pendiente.llamada, pendiente.opciones) as Promise<undefined>;
      return correr(llamada, opciones);
    },
    reintentar() {
      if (!pendiente) return Promise.resolve(undefined);
      return correr(pendiente.llamada, pendiente.opciones);
    },
    descartar() {
      if (estado.incierto || estado.enviando) return;
      pendiente = null;
      if (estado.solicitud) fijar({ solicitud: null });
    },
    async releer() {
      if (estado.enviando) return;
      const vistas = pendiente?.opciones.recargar;
      fijar({ enviando: true });
      try {
        await recargar(vistas);
      } finally {
        pendiente = null;
        fijar({ enviando: false, incierto: false, error: null, solicitud: null });
      }
    },
  };
}
