// The device's online flag as a live view, and the test that tells a lost connection from a
// refusal of the service.
import { useSyncExternalStore } from 'react';
import { reglasCola } from './reglas';

export function enLinea(): boolean {
  return typeof navigator === 'undefined' ? true : navigator.onLine;
}

export function suscribirConexion(alCambiar: () => void): () => void {
  window.addEventListener('online', alCambiar);
  window.addEventListener('offline', alCambiar);
  return () => {
    window.removeEventListener('online', alCambiar);
    window.removeEventListener('offline', alCambiar);
  };
}

export function useEnLinea(): boolean {
  return useSyncExternalStore(suscribirConexion, enLinea, () => true);
}

// The message of an error object (anything with a text `message`), or the value as text.
export function textoDeError(error: unknown): string {
  if (error && typeof error === 'object' && 'message' in error && typeof error.message === 'string') return error.message;
  return String(error ?? '');
}

// The HTTP status an error carries (the queue's calls attach it), if any.
function estadoDeError(error: unknown): number | null {
  return error && typeof error === 'object' && 'estado' in error && typeof error.estado === 'number' ? error.estado : null;
}

export function esFallaDeConexion(error: unknown): boolean {
  return reglasCola.esFallaDeConexion(textoDeError(error), enLinea(), estadoDeError(error));
}

// A failed call's error: the service's message unchanged, with the HTTP status beside it.
export class FallaDeLlamada extends Error {
  constructor(
    mensaje: string,
    readonly estado: number | null,
  ) {
    super(mensaje);
  }
}
