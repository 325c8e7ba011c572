// Dates as the PC and the business see them. Calendar arithmetic lives in the rules module
// (sumarDias, diasEntre…), and so does the date in a time zone (fechaEnZona, answered from
// the page's Intl like the service answers it from its zone files); here only the clock.
import { nucleo } from './nucleo';

export const ZONA_POR_OMISION = 'America/Mexico_City';
// The zone the daily backup, the finances screen and the client import use for a business
// without one.
export const ZONA_POR_OMISION_MERIDA = 'America/Merida';

const dos = (n: number) => String(n).padStart(2, '0');

// The calendar day of a date text (its first 10 characters) as a local date at midnight.
export function fechaLocal(fecha: string): Date {
  const [a, m, d] = fecha.slice(0, 10).split('-').map(Number);
  return new Date(a, m - 1, d);
}

// The date text of a local date, from its local year, month and day.
export function textoFecha(fecha: Date): string {
  return `${String(fecha.getFullYear()).padStart(4, '0')}-${dos(fecha.getMonth() + 1)}-${dos(fecha.getDate())}`;
}

// Today by the PC's clock and time zone.
export function hoyLocal(): string {
  return textoFecha(new Date());
}

// The date of an instant in an IANA time zone (the core's rule).
export function hoyEnZona(zona: string, instante: Date = new Date()): string {
  return nucleo.fechaEnZona(instante.toISOString(), zona);
}

// Today of a business: the date in its zone, America/Mexico_City when it has none.
export function hoyDeEmpresa(empresa: { zonaHoraria: string | null } | null | undefined, omision = ZONA_POR_OMISION, instante?: Date): string {
  return hoyEnZona(empresa?.zonaHoraria || omision, instante);
}
