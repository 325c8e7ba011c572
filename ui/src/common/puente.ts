// The desktop host's bridge, injected before any page script. "Inside the desktop host"
// means this object exists; docs/puente.md describes it.
export interface NubeIntegrada {
  url: string;
  clave: string;
}

export interface PuenteTandara {
  plataforma: string;
  version: string;
  nube: NubeIntegrada | null;
  invocar(comando: string, argumentos?: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    tandaraPuente?: PuenteTandara;
  }
}

export function puente(): PuenteTandara | undefined {
  return typeof window === 'undefined' ? undefined : window.tandaraPuente;
}

export function dentroDelEscritorio(): boolean {
  return puente() !== undefined;
}

// Calls a host command; rejects outside the desktop host.
export async function invocar<T = unknown>(comando: string, argumentos: Record<string, unknown> = {}): Promise<T> {
  const p = puente();
  if (!p) throw new Error('Esta función solo está disponible en el programa de escritorio.');
  return (await p.invocar(comando, argumentos)) as T;
}
