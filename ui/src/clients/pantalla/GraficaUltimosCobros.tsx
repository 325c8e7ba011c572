// The last collections of the current rating as bars, oldest on the left; the scale, heights,
// labels and the minimum line are the rules module's.
import { useMemo } from 'react';
import type { RegistroPago } from '../api/tipos';
import { reglas } from '../reglas';

const ALTO = 128;

const colorDe: Record<string, string> = { pago: 'bg-exito', bajo: 'bg-aviso', falta: 'bg-peligro' };

export function GraficaUltimosCobros({
  ultimos,
  pagoMinimo,
  alElegir,
}: {
  ultimos: RegistroPago[];
  pagoMinimo: number;
  alElegir?(registro: number): void;
}) {
  const g = useMemo(() => reglas.graficaUltimosCobros(ultimos, pagoMinimo), [ultimos, pagoMinimo]);
  if (g.barras.length === 0) return <p className="py-6 text-center text-sm text-texto-2">Todavía no hay cobros registrados en este crédito.</p>;
  return (
    <div>
      <div className="flex gap-2">
        <div className="flex flex-col justify-between pb-0 text-[11px] text-texto-2 cifras" style={{ height: ALTO + 18 }} aria-hidden>
          <span>{g.ejes[0]}</span>
          <span>{g.ejes[1]}</span>
          <span>{g.ejes[2]}</span>
        </div>
        <div className="relative flex-1 border-b border-l border-borde" style={{ height: ALTO + 18 }}>
          {g.lineaMinimo !== null && (
            <div
              className="absolute inset-x-0 border-t-2 border-dashed border-aviso"
              style={{ bottom: g.lineaMinimo }}
              title={g.tituloMinimo}
              aria-label={g.tituloMinimo}
              role="img"
            />
          )}
          <ol className="absolute inset-0 flex items-end justify-around gap-1 px-1" aria-label="Últimos cobros">
            {g.barras.map((b) => (
              <li key={b.id} className="flex min-w-0 max-w-10 flex-1 flex-col items-center justify-end">
                <span className="mb-0.5 truncate text-[10px] font-medium text-texto-2 cifras" aria-hidden>
                  {b.etiqueta}
                </span>
                <button
                  type="button"
                  title={b.titulo}
                  aria-label={b.titulo}
                  onClick={() => alElegir?.(b.id)}
                  className={`w-full rounded-t-[3px] ${colorDe[b.tono]} hover:opacity-80 focus-visible:outline-2 focus-visible:outline-offset-1 focus-visible:outline-foco`}
                  style={{ height: b.alto }}
                />
              </li>
            ))}
          </ol>
        </div>
      </div>
      <div className="mt-2 flex flex-wrap items-center justify-between gap-2 text-xs text-texto-2">
        <span className="cifras">{g.periodo}</span>
        <span className="flex items-center gap-3">
          <Leyenda color="bg-exito" texto="Pago" />
          <Leyenda color="bg-peligro" texto="Falta" />
          {g.leyendaMinimo && <Leyenda color="bg-aviso" texto={g.leyendaMinimo} />}
        </span>
      </div>
    </div>
  );
}

function Leyenda({ color, texto }: { color: string; texto: string }) {
  return (
    <span className="inline-flex items-center gap-1">
      <span className={`size-2.5 rounded-sm ${color}`} aria-hidden />
      {texto}
    </span>
  );
}
