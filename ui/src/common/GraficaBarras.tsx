import { useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { nucleo, type Barra } from './pantalla';

export interface PuntoGrafica {
  etiqueta: string;
  detalle: string;
  valores: number[]; // one per series
}

const COLORES = ['fill-grafica-1', 'fill-grafica-2'];
const MUESTRAS = ['bg-grafica-1', 'bg-grafica-2'];

// A bar whose two top corners are rounded.
function trazoDeBarra({ x, y, ancho, alto, radio: r }: Barra): string {
  const abajo = y + alto;
  return `M${x},${abajo}V${y + r}A${r},${r} 0 0 1 ${x + r},${y}H${x + ancho - r}A${r},${r} 0 0 1 ${x + ancho},${y + r}V${abajo}Z`;
}

// The container's width, none until it has been measured.
function useAnchoMedido() {
  const ref = useRef<HTMLDivElement>(null);
  const [ancho, setAncho] = useState<number | null>(null);
  useLayoutEffect(() => {
    const nodo = ref.current;
    if (!nodo) return;
    const medir = () => {
      const w = nodo.getBoundingClientRect().width;
      if (w > 0) setAncho(Math.floor(w));
    };
    medir();
    if (typeof ResizeObserver === 'undefined') return;
    const observador = new ResizeObserver(medir);
    observador.observe(nodo);
    return () => observador.disconnect();
  }, []);
  return { ref, ancho };
}

export function GraficaBarras({
  puntos,
  series,
  titulo,
  numeros = false,
  alElegir,
}: {
  puntos: PuntoGrafica[];
  series: string[];
  titulo?: string;
  numeros?: boolean;
  alElegir?(indice: number): void;
}) {
  const { ref, ancho } = useAnchoMedido();
  const [senalado, setSenalado] = useState<number | null>(null);
  const [elegido, setElegido] = useState<number | null>(null);
  const g = nucleo.geometriaBarras(ancho, puntos.map((p) => p.valores), !numeros);
  const formato = (v: number) => (numeros ? String(v) : nucleo.formatoMoneda(v));
  const elegir = (i: number) => {
    setElegido((antes) => (antes === i ? null : i));
    alElegir?.(i);
  };
  const alTeclear = (evento: KeyboardEvent, i: number) => {
    if (evento.key === 'Enter' || evento.key === ' ') {
      evento.preventDefault();
      elegir(i);
    }
  };
  const ranuraVisible = senalado !== null ? g.ranuras[senalado] : undefined;
  const puntoVisible = senalado !== null ? puntos[senalado] : undefined;

  return (
    <div ref={ref} className="relative w-full">
      {g.vacia ? (
        <p className="flex h-[174px] items-center justify-center text-sm text-texto-2">Sin movimientos todavía.</p>
      ) : (
        <>
          <svg role="img" aria-label={titulo ?? 'Gráfica de barras'} width={g.ancho} height={g.alto} viewBox={`0 0 ${g.ancho} ${g.alto}`} className="block max-w-full overflow-visible">
            {g.lineas.map((l) => (
              <g key={l.valor}>
                <line x1={g.margen} x2={g.ancho} y1={l.y} y2={l.y} strokeDasharray={l.discontinua ? '3 3' : undefined} className="stroke-borde" />
                <text x={g.margen - 6} y={l.y} dy="0.32em" textAnchor="end" className="fill-texto-2 text-[10px] cifras">
                  {l.etiqueta}
                </text>
              </g>
            ))}
            {g.ranuras.map((r, i) => (
              <g
                key={i}
                data-ranura={i}
                role={alElegir ? 'button' : undefined}
                tabIndex={alElegir ? 0 : undefined}
                aria-label={alElegir ? puntos[i]?.detalle || puntos[i]?.etiqueta : undefined}
                aria-pressed={alElegir ? elegido === i : undefined}
                onPointerEnter={() => setSenalado(i)}
                onPointerLeave={() => setSenalado((s) => (s === i ? null : s))}
                onFocus={() => setSenalado(i)}
                onBlur={() => setSenalado((s) => (s === i ? null : s))}
                onClick={() => elegir(i)}
                onKeyDown={(e) => alTeclear(e, i)}
                className={`outline-none ${alElegir ? 'cursor-pointer' : ''}`}
              >
                <rect
                  x={r.x}
                  y={0}
                  width={r.ancho}
                  height={g.base}
                  className={senalado === i || elegido === i ? 'fill-texto/8' : 'fill-transparent'}
                />
                {r.barras.map((b, s) => (b.alto > 0 ? <path key={s} d={trazoDeBarra(b)} className={COLORES[s % 2]} /> : null))}
                {r.conEtiqueta && (
                  <text x={r.centro} y={g.base + 15} textAnchor="middle" className="fill-texto-2 text-[10px]">
                    {puntos[i]?.etiqueta}
                  </text>
                )}
              </g>
            ))}
          </svg>
          {ranuraVisible && puntoVisible && (
            <div
              role="tooltip"
              className="pointer-events-none absolute top-0 z-10 min-w-32 -translate-x-1/2 rounded-control border border-borde bg-superficie px-2.5 py-1.5 text-xs shadow-md"
              style={{ left: Math.min(Math.max(ranuraVisible.centro, 70), g.ancho - 70) }}
            >
              <p className="mb-0.5 font-semibold">{puntoVisible.detalle}</p>
              {series.map((nombre, s) => (
                <p key={nombre} className="flex items-center justify-between gap-3">
                  <span className="flex items-center gap-1.5 text-texto-2">
                    <span className={`size-2 rounded-sm ${MUESTRAS[s % 2]}`} aria-hidden />
                    {nombre}
                  </span>
                  <span className="cifras font-medium">{formato(puntoVisible.valores[s] ?? 0)}</span>
                </p>
              ))}
            </div>
          )}
          {series.length === 2 && (
            <div className="mt-1 flex gap-4 pl-11 text-xs text-texto-2">
              {series.map((nombre, s) => (
                <span key={nombre} className="flex items-center gap-1.5">
                  <span className={`size-2.5 rounded-sm ${MUESTRAS[s]}`} aria-hidden />
                  {nombre}
                </span>
              ))}
            </div>
          )}
        </>
      )}
    </div>
  );
}
