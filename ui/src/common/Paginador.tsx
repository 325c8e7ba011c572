import { ChevronLeft, ChevronRight } from 'lucide-react';
import type { Pagina } from './paginar';

const boton =
  'inline-flex size-8 items-center justify-center rounded-control border border-borde bg-superficie text-texto hover:bg-superficie-2 disabled:cursor-not-allowed disabled:opacity-40';

// Shown only when the list does not fit on one page.
// `hayMas`: the list holds only its newest part and older items remain to be read, so the
// total shown is a lower bound.
export function Paginador({ pagina, alCambiar, hayMas = false }: { pagina: Pagina<unknown>; alCambiar(pagina: number): void; hayMas?: boolean }) {
  if (pagina.total <= pagina.tamano) return null;
  return (
    <div className="flex items-center justify-between gap-3 py-2 text-sm text-texto-2 cifras">
      <span>
        {pagina.desde}–{pagina.hasta} de <strong className="text-texto">{`${pagina.total}${hayMas ? '+' : ''}`}</strong>
      </span>
      <div className="flex items-center gap-2">
        <button type="button" className={boton} aria-label="Página anterior" disabled={pagina.pagina <= 1} onClick={() => alCambiar(pagina.pagina - 1)}>
          <ChevronLeft className="size-4" aria-hidden />
        </button>
        <span className="min-w-12 text-center text-texto">
          {pagina.pagina} / {`${pagina.paginas}${hayMas ? '+' : ''}`}
        </span>
        <button
          type="button"
          className={boton}
          aria-label="Página siguiente"
          disabled={pagina.pagina >= pagina.paginas}
          onClick={() => alCambiar(pagina.pagina + 1)}
        >
          <ChevronRight className="size-4" aria-hidden />
        </button>
      </div>
    </div>
  );
}
