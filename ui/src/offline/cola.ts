// The capture queue of one business and member on this device: one JSON array in local storage,
// oldest first, read from storage the first time it is needed in a run and from memory after
// that. Every change replaces the whole list (storage, then memory), then tells every listener,
// so entries appended while a replay runs are never lost.
import { useCallback, useSyncExternalStore } from 'react';
import { reglasCola, type CapturaPendiente } from './reglas';

const enMemoria = new Map<string, CapturaPendiente[]>();
const oyentes = new Map<string, Set<() => void>>();
const VACIA: CapturaPendiente[] = Object.freeze([]) as unknown as CapturaPendiente[];

function clave(empresa: string, usuario: string): string {
  return reglasCola.claveDeCola(empresa, usuario);
}

// A missing or unreadable value is an empty queue (overwritten at the next change).
function leerGuardada(k: string): CapturaPendiente[] {
  try {
    const valor: unknown = JSON.parse(localStorage.getItem(k) ?? '[]');
    return Array.isArray(valor) ? (valor.filter((e) => e && typeof e === 'object' && typeof e.id === 'string') as CapturaPendiente[]) : [];
  } catch {
    return [];
  }
}

function reemplazar(k: string, lista: CapturaPendiente[]): void {
  // Storage first: an entry only counts as kept once it is on the device.
  localStorage.setItem(k, JSON.stringify(lista));
  enMemoria.set(k, lista);
  for (const oyente of [...(oyentes.get(k) ?? [])]) oyente();
}

export function leerCola(empresa: string, usuario: string): CapturaPendiente[] {
  const k = clave(empresa, usuario);
  let lista = enMemoria.get(k);
  if (!lista) {
    lista = leerGuardada(k);
    enMemoria.set(k, lista);
  }
  return lista;
}

// Appends the entry to the queue of the business and of the entry's member. Refuses to write
// when storage is full or refused, so the caller can tell the member the capture was not kept.
export function encolarCaptura(empresa: string, captura: CapturaPendiente): void {
  const { choque: _sinChoque, ...entrada } = captura;
  reemplazar(clave(empresa, captura.usuario), [...leerCola(empresa, captura.usuario), entrada]);
}

export function quitarCaptura(empresa: string, usuario: string, id: string): void {
  const lista = leerCola(empresa, usuario);
  if (!lista.some((e) => e.id === id)) return;
  reemplazar(clave(empresa, usuario), lista.filter((e) => e.id !== id));
}

// Merges the changes into the entry (sets or clears `choque` with `choque: undefined`, or
// replaces `id`, `estado`, `monto`, `fecha`...).
export function marcarCaptura(empresa: string, usuario: string, id: string, cambios: Partial<CapturaPendiente>): void {
  const lista = leerCola(empresa, usuario);
  if (!lista.some((e) => e.id === id)) return;
  reemplazar(
    clave(empresa, usuario),
    lista.map((e) => {
      if (e.id !== id) return e;
      const nueva: CapturaPendiente = { ...e, ...cambios };
      if ('choque' in cambios && cambios.choque === undefined) delete nueva.choque;
      return nueva;
    }),
  );
}

export function suscribirCola(empresa: string, usuario: string, alCambiar: () => void): () => void {
  const k = clave(empresa, usuario);
  let lista = oyentes.get(k);
  if (!lista) oyentes.set(k, (lista = new Set()));
  lista.add(alCambiar);
  return () => {
    lista.delete(alCambiar);
  };
}

// The live view: the entries, updated on every change; empty while either argument is missing.
export function useCola(empresa: string | null | undefined, usuario: string | null | undefined): CapturaPendiente[] {
  const suscribir = useCallback(
    (alCambiar: () => void) => (empresa && usuario ? suscribirCola(empresa, usuario, alCambiar) : () => undefined),
    [empresa, usuario],
  );
  const leer = useCallback(() => (empresa && usuario ? leerCola(empresa, usuario) : VACIA), [empresa, usuario]);
  return useSyncExternalStore(suscribir, leer, leer);
}

// Forgets the memory copies, so the next read comes from storage as after a restart.
export function olvidarColasEnMemoria(): void {
  enMemoria.clear();
}
