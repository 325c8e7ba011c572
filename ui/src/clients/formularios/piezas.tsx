// Small form pieces shared by the client forms: a labelled select, a text area and a section.
import { useId, type ReactNode, type SelectHTMLAttributes, type TextareaHTMLAttributes } from 'react';

const control =
  'rounded-control border border-borde bg-superficie px-3 text-sm text-texto focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60';

export function Selector({
  etiqueta,
  opciones,
  className = '',
  ...resto
}: SelectHTMLAttributes<HTMLSelectElement> & { etiqueta: string; opciones: readonly { valor: string; etiqueta: string }[] }) {
  const id = useId();
  return (
    <div className={`flex flex-col gap-1.5 ${className}`}>
      <label htmlFor={id} className="text-sm font-medium">
        {etiqueta}
      </label>
      <select id={id} className={`h-10 ${control}`} {...resto}>
        {opciones.map((o) => (
          <option key={o.valor} value={o.valor}>
            {o.etiqueta}
          </option>
        ))}
      </select>
    </div>
  );
}

export function AreaTexto({ etiqueta, className = '', ...resto }: TextareaHTMLAttributes<HTMLTextAreaElement> & { etiqueta: string }) {
  const id = useId();
  return (
    <div className={`flex flex-col gap-1.5 ${className}`}>
      <label htmlFor={id} className="text-sm font-medium">
        {etiqueta}
      </label>
      <textarea id={id} rows={3} className={`py-2 ${control}`} {...resto} />
    </div>
  );
}

// A titled group of fields; the title names the group, so fields with the same label in
// different groups stay apart.
export function Seccion({ titulo, extra, children }: { titulo: string; extra?: ReactNode; children: ReactNode }) {
  const id = useId();
  return (
    <div role="group" aria-labelledby={id} className="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-2">
        <h3 id={id} className="text-sm font-semibold text-texto">
          {titulo}
        </h3>
        {extra}
      </div>
      {children}
    </div>
  );
}

export function Interruptor({ activo, alCambiar, etiqueta, deshabilitado }: { activo: boolean; alCambiar(v: boolean): void; etiqueta: string; deshabilitado?: boolean }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={activo}
      aria-label={etiqueta}
      disabled={deshabilitado}
      onClick={() => alCambiar(!activo)}
      className="inline-flex items-center gap-2 text-sm text-texto-2 disabled:opacity-60"
    >
      <span className={`relative h-5 w-9 rounded-full transition-colors ${activo ? 'bg-acento' : 'bg-borde'}`}>
        <span className={`absolute top-0.5 size-4 rounded-full bg-white shadow transition-transform ${activo ? 'translate-x-4' : 'translate-x-0.5'}`} />
      </span>
      {etiqueta}
    </button>
  );
}
