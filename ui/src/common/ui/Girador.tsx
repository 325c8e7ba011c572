import { Loader2 } from 'lucide-react';

// A spinner; with `etiqueta` it is announced to screen readers under that name.
export function Girador({ etiqueta, className = 'size-4' }: { etiqueta?: string; className?: string }) {
  return (
    <Loader2
      className={`animate-spin ${className}`}
      role={etiqueta ? 'status' : undefined}
      aria-label={etiqueta}
      aria-hidden={etiqueta ? undefined : true}
    />
  );
}

export function CargandoCentrado({ etiqueta = 'Cargando' }: { etiqueta?: string }) {
  return (
    <div className="flex h-full min-h-[50vh] w-full items-center justify-center gap-3 text-texto-2">
      <Girador etiqueta={etiqueta} className="size-6 text-acento" />
      <span aria-hidden>{etiqueta}</span>
    </div>
  );
}
