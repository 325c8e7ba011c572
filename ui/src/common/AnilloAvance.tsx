import { nucleo } from './pantalla';

// A progress ring: the muted full circle, the arc of the percentage from the top clockwise,
// and the figure in the middle with the optional label under it.
export function AnilloAvance({ porcentaje, tamano = 72, grosor = 7, etiqueta }: { porcentaje: number; tamano?: number; grosor?: number; etiqueta?: string }) {
  const g = nucleo.geometriaAnillo(porcentaje, tamano, grosor);
  const centro = g.tamano / 2;
  return (
    <div
      role="img"
      aria-label={etiqueta ? `${g.porcentaje}% ${etiqueta}` : `${g.porcentaje}%`}
      className="relative inline-flex shrink-0 items-center justify-center"
      style={{ width: g.tamano, height: g.tamano }}
    >
      <svg width={g.tamano} height={g.tamano} viewBox={`0 0 ${g.tamano} ${g.tamano}`} aria-hidden className="absolute inset-0">
        <circle cx={centro} cy={centro} r={g.radio} fill="none" strokeWidth={g.grosor} className="stroke-superficie-2" />
        {g.porcentaje > 0 && (
          <circle
            cx={centro}
            cy={centro}
            r={g.radio}
            fill="none"
            strokeWidth={g.grosor}
            strokeLinecap="round"
            strokeDasharray={`${g.trazo} ${g.circunferencia}`}
            transform={`rotate(-90 ${centro} ${centro})`}
            className="stroke-grafica-1"
          />
        )}
      </svg>
      <span aria-hidden className="relative flex flex-col items-center leading-tight">
        <span className="cifras text-sm font-semibold">{g.porcentaje}%</span>
        {etiqueta && <span className="text-[10px] text-texto-2">{etiqueta}</span>}
      </span>
    </div>
  );
}
