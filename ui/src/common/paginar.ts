import { nucleo, type Paginacion } from './pantalla';

export const TAMANO_PAGINA = 7;

export interface Pagina<T> extends Paginacion {
  items: T[];
  tamano: number;
}

// One page of a list: the page is kept within 1..pages, positions count from 1.
export function paginar<T>(lista: readonly T[], pagina: number, tamano = TAMANO_PAGINA): Pagina<T> {
  const tam = tamano > 0 ? Math.floor(tamano) : TAMANO_PAGINA;
  const p = nucleo.paginacion(lista.length, Number.isFinite(pagina) ? Math.trunc(pagina) : 1, tam);
  return { ...p, tamano: tam, items: lista.slice(p.inicio, p.inicio + tam) };
}
