// The shift's and the cash box's reads as cached views, and what each write marks stale. The
// shift summary is read afresh every time its screen opens; the rest stay fresh 30 s like
// every view.
import { useQuery } from '@tanstack/react-query';
import { claves } from '../../common/datos/claves';
import { leerCaja, leerCortes, leerFinanzas, leerPendienteAnterior, leerTiposGasto, leerTurno } from './lecturas';

// The keys: every view of the shift starts with `turno`, of the box with `caja`.
export const clavesCaja = {
  turno: (empresa: string) => claves.turno(empresa, 'resumen'),
  pendiente: (empresa: string) => claves.turno(empresa, 'pendiente'),
  cortes: (empresa: string, desde: string, hasta: string) => claves.informes(empresa, 'cortes', desde, hasta),
  movimientos: (empresa: string, desde: string, hasta: string) => claves.caja(empresa, 'movimientos', desde, hasta),
  tiposGasto: (empresa: string) => claves.caja(empresa, 'tipos-gasto'),
  finanzas: (empresa: string, desde: string, hasta: string) => claves.finanzas(empresa, desde, hasta),
};

// What a cash movement or a void marks stale.
export const recargasDeCaja = (empresa: string) => [claves.turno(empresa), claves.caja(empresa), claves.finanzas(empresa)];
// What a saved cut marks stale. The shift itself is left as counted: the saved-cut dialog
// covers it until the member signs out.
export const recargasDeCorte = (empresa: string) => [claves.informes(empresa), claves.finanzas(empresa), claves.dashboard(empresa)];

export function useTurno(empresa: string) {
  return useQuery({ queryKey: clavesCaja.turno(empresa), queryFn: () => leerTurno(empresa), staleTime: 0, refetchOnMount: 'always', retry: false });
}

export function usePendienteAnterior(empresa: string) {
  return useQuery({ queryKey: clavesCaja.pendiente(empresa), queryFn: () => leerPendienteAnterior(empresa), staleTime: Infinity, refetchOnWindowFocus: false });
}

export function useCortes(empresa: string, desde: string, hasta: string) {
  return useQuery({ queryKey: clavesCaja.cortes(empresa, desde, hasta), queryFn: () => leerCortes(empresa, desde, hasta) });
}

export function useMovimientosCaja(empresa: string, desde: string, hasta: string) {
  return useQuery({ queryKey: clavesCaja.movimientos(empresa, desde, hasta), queryFn: () => leerCaja(empresa, desde, hasta) });
}

export function useFinanzas(empresa: string, desde: string, hasta: string) {
  return useQuery({ queryKey: clavesCaja.finanzas(empresa, desde, hasta), queryFn: () => leerFinanzas(empresa, desde, hasta) });
}

export function useTiposGasto(empresa: string) {
  return useQuery({ queryKey: clavesCaja.tiposGasto(empresa), queryFn: () => leerTiposGasto(empresa) });
}
