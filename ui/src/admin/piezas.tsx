// Small pieces shared by the administration tabs.
import type { ReactNode, SelectHTMLAttributes } from 'react';
import { useId } from 'react';
import { Girador } from '../common/ui/Girador';

export function TarjetaAdmin({ titulo, descripcion, children, acciones }: { titulo: string; descripcion?: string; children?: ReactNode; acciones?: ReactNode }) {
  return (
    <section aria-label={titulo} className="rounded-tarjeta border border-borde bg-superficie p-4 shadow-sm md:p-5">
      <div className="mb-3 flex flex-wrap items-start justify-between gap-2">
        <div className="min-w-0">
          <h2 className="text-base font-semibold">{titulo}</h2>
          {descripcion && <p className="mt-0.5 text-sm text-texto-2">{descripcion}</p>}
        </div>
        {acciones}
      </div>
      {children}
    </section>
  );
}

export function Cargando({ texto = 'Cargando…' }: { texto?: string }) {
  return (
    <div role="status" className="flex items-center gap-2 p-6 text-sm text-texto-2">
      <Girador />
      {texto}
    </div>
  );
}

interface PropsSelector extends SelectHTMLAttributes<HTMLSelectElement> {
  etiqueta: string;
  opciones: { valor: string | number; etiqueta: string }[];
  ayuda?: ReactNode;
}

export function Selector({ etiqueta, opciones, ayuda, className = '', id, ...resto }: PropsSelector) {
  const propio = useId();
  const campoId = id ?? propio;
  return (
    <div className={`flex flex-col gap-1.5 ${className}`}>
      <label htmlFor={campoId} className="text-sm font-medium">
        {etiqueta}
      </label>
      <select
        id={campoId}
        className="h-10 rounded-control border border-borde bg-superficie px-3 text-sm text-texto focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60"
        {...resto}
      >
        {opciones.map((o) => (
          <option key={String(o.valor)} value={o.valor}>
            {o.etiqueta}
          </option>
        ))}
      </select>
      {ayuda && <p className="text-xs text-texto-2">{ayuda}</p>}
    </div>
  );
}

export function Insignia({ children, tono = 'neutro', titulo }: { children: ReactNode; tono?: 'neutro' | 'aviso' | 'exito' | 'acento' | 'peligro'; titulo?: string }) {
  const tonos = {
    neutro: 'bg-superficie-2 text-texto-2',
    aviso: 'bg-aviso-suave text-aviso',
    exito: 'bg-exito-suave text-exito',
    acento: 'bg-acento-suave text-acento',
    peligro: 'bg-peligro-suave text-peligro',
  } as const;
  return (
    <span title={titulo} className={`inline-flex items-center rounded-full px-2 py-0.5 text-xs font-medium ${tonos[tono]}`}>
      {children}
    </span>
  );
}

// Weekday choices with a capital initial, valued by their number.
export function diasParaElegir(dias: string[]) {
  return dias.map((d, i) => ({ valor: i, etiqueta: d.charAt(0).toUpperCase() + d.slice(1) }));
}

const formatosInstante = new Map<string, Intl.DateTimeFormat>();

// An instant in the business's zone as Mexican Spanish writes it: day, short month, year,
// hours and minutes.
export function instanteEnZona(instante: string, zona: string | null): string {
  const z = zona || 'America/Mexico_City';
  let f = formatosInstante.get(z);
  if (!f) {
    try {
      f = new Intl.DateTimeFormat('es-MX', { timeZone: z, day: '2-digit', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit' });
    } catch {
      f = new Intl.DateTimeFormat('es-MX', { day: '2-digit', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit' });
    }
    formatosInstante.set(z, f);
  }
  const fecha = new Date(instante);
  return Number.isNaN(fecha.getTime()) ? instante : f.format(fecha);
}
