// The one home of timed background work. A module registers a piece (what to run, and when:
// at start, every so many milliseconds, when the window regains focus, when the connection
// returns, or a lifecycle of its own); the shell starts every piece once for the signed-in
// business and stops them all when the member signs out or switches business.
import type { QueryClient } from '@tanstack/react-query';
import type { Membresia } from './sesion/tipos';

export interface ContextoDeFondo {
  miembro: Membresia;
  empresaId: string;
  usuario: string;
  cache: QueryClient;
}

export type Motivo = 'inicio' | 'intervalo' | 'enfoque' | 'reconexion';

export interface PiezaDeFondo {
  clave: string;
  // Whether the piece applies to this member (an administrator-only backup, say).
  aplica?(contexto: ContextoDeFondo): boolean;
  alIniciar?: boolean;
  cadaMs?: number;
  alEnfocar?: boolean;
  alReconectar?: boolean;
  // Runs for each of the moments above; a run still in flight makes the next one wait its turn
  // (it is skipped, never stacked).
  ejecutar?(contexto: ContextoDeFondo, motivo: Motivo): unknown;
  // For a piece that keeps its own timers or subscriptions: started once, stopped with the rest.
  iniciar?(contexto: ContextoDeFondo): (() => void) | void;
}

const registradas = new Map<string, PiezaDeFondo>();

// Registering a piece under a key already taken replaces it (a module loaded again).
export function registrarPieza(pieza: PiezaDeFondo): () => void {
  registradas.set(pieza.clave, pieza);
  return () => {
    if (registradas.get(pieza.clave) === pieza) registradas.delete(pieza.clave);
  };
}

export function piezasRegistradas(): PiezaDeFondo[] {
  return [...registradas.values()];
}

// Starts the pieces for one business and member; the answer stops them all. Background work
// never breaks the screen: a failed run is logged and the piece keeps its schedule.
export function iniciarPiezas(contexto: ContextoDeFondo, piezas: PiezaDeFondo[] = piezasRegistradas()): () => void {
  const paradas: (() => void)[] = [];
  let detenido = false;
  for (const pieza of piezas) {
    if (pieza.aplica && !pieza.aplica(contexto)) continue;
    let enCurso = false;
    const correr = (motivo: Motivo) => {
      if (detenido || enCurso || !pieza.ejecutar) return;
      enCurso = true;
      Promise.resolve()
        .then(() => pieza.ejecutar!(contexto, motivo))
        .catch((e: unknown) => console.warn(`Trabajo de fondo «${pieza.clave}»:`, e))
        .finally(() => {
          enCurso = false;
        });
    };
    if (pieza.iniciar) {
      try {
        const parar = pieza.iniciar(contexto);
        if (parar) paradas.push(parar);
      } catch (e) {
        console.warn(`Trabajo de fondo «${pieza.clave}»:`, e);
      }
    }
    if (pieza.cadaMs && pieza.cadaMs > 0) {
      const intervalo = window.setInterval(() => correr('intervalo'), pieza.cadaMs);
      paradas.push(() => window.clearInterval(intervalo));
    }
    if (pieza.alEnfocar) {
      const alEnfocar = () => correr('enfoque');
      const alVerse = () => document.visibilityState === 'visible' && correr('enfoque');
      window.addEventListener('focus', alEnfocar);
      document.addEventListener('visibilitychange', alVerse);
      paradas.push(() => {
        window.removeEventListener('focus', alEnfocar);
        document.removeEventListener('visibilitychange', alVerse);
      });
    }
    if (pieza.alReconectar) {
      const alReconectar = () => correr('reconexion');
      window.addEventListener('online', alReconectar);
      paradas.push(() => window.removeEventListener('online', alReconectar));
    }
    if (pieza.alIniciar) correr('inicio');
  }
  return () => {
    detenido = true;
    for (const parar of paradas.reverse()) parar();
  };
}
