import { nucleo } from '../nucleo';
import { puente } from '../puente';
import type { Equipo } from './tipos';

export interface InfoDeEquipo {
  id?: unknown;
  nombre?: unknown;
}

// Maps the host's equipo_info answer to the device record; null when it cannot identify the PC.
export function equipoDeInfo(plataforma: string, info: InfoDeEquipo | null | undefined): Equipo | null {
  if (!info || typeof info.id !== 'string' || !info.id.trim()) return null;
  const nombre = typeof info.nombre === 'string' && info.nombre.trim() ? info.nombre : null;
  return { id: nucleo.idDeEquipo(plataforma, info.id), plataforma, nombre };
}

let consulta: Promise<Equipo | null> | null = null;

// The first call asks the host once; every later call gets the same answer.
export function equipoActual(): Promise<Equipo | null> {
  consulta ??= (async () => {
    const p = puente();
    if (!p) return null;
    try {
      return equipoDeInfo(p.plataforma || 'linux', (await p.invocar('equipo_info', {})) as InfoDeEquipo);
    } catch {
      return null;
    }
  })();
  return consulta;
}

// For tests: forget the answer so the next call asks again.
export function olvidarEquipo(): void {
  consulta = null;
}

export function versionInstalada() {
  return nucleo.versionInstalada(__VERSION_PROGRAMA__);
}
