// Instants as a cashier reads them: the PC's local date and time in Mexican Spanish, and the
// calendar date of an instant in the business's time zone.
import { hoyEnZona } from '../common/fechas';
import { nucleo } from '../common/nucleo';

const fechaHora = new Intl.DateTimeFormat('es-MX', { dateStyle: 'medium', timeStyle: 'short' });

export function fechaHoraLocal(instante: string | null | undefined): string {
  if (!instante) return '—';
  const d = new Date(instante);
  return Number.isNaN(d.getTime()) ? '—' : fechaHora.format(d);
}

export function fechaDeInstante(instante: string, zona: string): string {
  const d = new Date(instante);
  return Number.isNaN(d.getTime()) ? '—' : nucleo.fechaCorta(hoyEnZona(zona, d));
}
