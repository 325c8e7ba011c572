import { useId, type InputHTMLAttributes, type ReactNode } from 'react';

interface Props extends InputHTMLAttributes<HTMLInputElement> {
  etiqueta: string;
  ayuda?: ReactNode;
  extra?: ReactNode;
}

// A labelled text input; the label names it for screen readers and tests.
export function Campo({ etiqueta, ayuda, extra, className = '', id, ...resto }: Props) {
  const propio = useId();
  const campoId = id ?? propio;
  const ayudaId = ayuda ? `${campoId}-ayuda` : undefined;
  return (
    <div className={`flex flex-col gap-1.5 ${className}`}>
      <div className="flex items-baseline justify-between gap-2">
        <label htmlFor={campoId} className="text-sm font-medium">
          {etiqueta}
        </label>
        {extra}
      </div>
      <input
        id={campoId}
        aria-describedby={ayudaId}
        className="h-10 rounded-control border border-borde bg-superficie px-3 text-sm text-texto placeholder:text-texto-2/70 focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25 disabled:opacity-60"
        {...resto}
      />
      {ayuda && (
        <p id={ayudaId} className="text-xs text-texto-2">
          {ayuda}
        </p>
      )}
    </div>
  );
}
