import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';

// The side bar's collapsed state is remembered on this PC for 7 days.
const CLAVE = 'tandara.barraLateral';
const DURACION_MS = 7 * 24 * 60 * 60 * 1000;

export function leerBarraAbierta(ahora = Date.now()): boolean {
  try {
    const guardado = JSON.parse(localStorage.getItem(CLAVE) ?? 'null') as { abierta?: unknown; vence?: unknown } | null;
    if (guardado && typeof guardado.vence === 'number' && guardado.vence > ahora && typeof guardado.abierta === 'boolean') {
      return guardado.abierta;
    }
  } catch {
    // An unreadable value counts as none.
  }
  return true;
}

export function guardarBarraAbierta(abierta: boolean, ahora = Date.now()): void {
  try {
    localStorage.setItem(CLAVE, JSON.stringify({ abierta, vence: ahora + DURACION_MS }));
  } catch {
    // Without storage the state lasts for this run only.
  }
}

export function useBarraLateral() {
  const [abierta, setAbierta] = useState(leerBarraAbierta);
  const alternar = useCallback(() => {
    setAbierta((antes) => {
      guardarBarraAbierta(!antes);
      return !antes;
    });
  }, []);
  return { abierta, alternar };
}

// Ctrl+B (Cmd+B on a Mac keyboard) toggles the side bar from anywhere.
export function useAtajoBarraLateral(alternar: () => void): void {
  useEffect(() => {
    const alPulsar = (evento: KeyboardEvent) => {
      if ((evento.ctrlKey || evento.metaKey) && !evento.altKey && evento.key.toLowerCase() === 'b') {
        evento.preventDefault();
        alternar();
      }
    };
    window.addEventListener('keydown', alPulsar);
    return () => window.removeEventListener('keydown', alPulsar);
  }, [alternar]);
}

// Narrow windows (below 768 px) get the bottom bar instead of the side bar.
const CONSULTA_ANGOSTA = '(max-width: 767.98px)';

function suscribir(aviso: () => void): () => void {
  if (typeof window.matchMedia !== 'function') return () => undefined;
  const consulta = window.matchMedia(CONSULTA_ANGOSTA);
  consulta.addEventListener('change', aviso);
  return () => consulta.removeEventListener('change', aviso);
}

export function useVentanaAngosta(): boolean {
  return useSyncExternalStore(
    suscribir,
    () => typeof window.matchMedia === 'function' && window.matchMedia(CONSULTA_ANGOSTA).matches,
    () => false,
  );
}
