import { useEffect } from 'react';
import { clienteNube } from './nube';
import { equipoActual } from './equipo';
import { registrarEquipo } from './registro';
import type { Equipo } from './tipos';

export const ESPERA_REREGISTRO_MS = 30_000;

// Decides, for each visibility or reconnection event, whether to register again: never while
// hidden, and at most once every 30 s (the first event always qualifies).
export function crearReregistro(
  registrar: (equipo: Equipo) => Promise<unknown>,
  equipo: () => Promise<Equipo | null>,
  ahora: () => number = Date.now,
) {
  let ultimo: number | null = null;
  return async function alCambiar(oculta: boolean): Promise<boolean> {
    if (oculta) return false;
    const t = ahora();
    if (ultimo !== null && t - ultimo < ESPERA_REREGISTRO_MS) return false;
    ultimo = t;
    const registro = await equipo();
    if (!registro) return false;
    await registrar(registro).catch(() => undefined);
    return true;
  };
}

// Mounted with the shell: the PC registers with the current business again when the window
// shows again or the connection comes back.
export function ReregistroEquipo({ empresaId }: { empresaId: string }) {
  useEffect(() => {
    const alCambiar = crearReregistro((equipo) => registrarEquipo(clienteNube(), empresaId, equipo), equipoActual);
    const escuchar = () => void alCambiar(document.visibilityState === 'hidden');
    document.addEventListener('visibilitychange', escuchar);
    window.addEventListener('online', escuchar);
    return () => {
      document.removeEventListener('visibilitychange', escuchar);
      window.removeEventListener('online', escuchar);
    };
  }, [empresaId]);
  return null;
}
