// The late-list rules of the rules module that these screens call, typed by its generated
// declarations.
import { nucleo } from '../../common/nucleo';

export interface Cubeta {
  indice: number;
  etiqueta: string;
  color: string;
}
export interface OpcionSemanas {
  clave: string;
  etiqueta: string;
  corta: string;
}
export interface DistribucionAtraso {
  total: number;
  segmentos: { cubeta: Cubeta; monto: number; ancho: number }[];
}
// A sheet's cells are texts and amounts (a JSON value in core/).
export type { HojaAtrasados } from '../../common/nucleo';

export const reglas = nucleo;

// Chip and bar colours per bucket (sky, amber, orange, purple, red).
export const CLASES_CUBETA: Record<string, string> = {
  sky: 'bg-sky-100 text-sky-800 dark:bg-sky-950 dark:text-sky-200',
  amber: 'bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-200',
  orange: 'bg-orange-100 text-orange-800 dark:bg-orange-950 dark:text-orange-200',
  purple: 'bg-purple-100 text-purple-800 dark:bg-purple-950 dark:text-purple-200',
  red: 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-200',
};
export const BARRAS_CUBETA: Record<string, string> = {
  sky: 'bg-sky-500',
  amber: 'bg-amber-500',
  orange: 'bg-orange-500',
  purple: 'bg-purple-500',
  red: 'bg-red-500',
};
