import type { ReactNode } from 'react';

export function Tarjeta({ children, className = '' }: { children: ReactNode; className?: string }) {
  return <div className={`rounded-tarjeta border border-borde bg-superficie p-5 shadow-sm ${className}`}>{children}</div>;
}

// A card centred on the page, for the gate's states.
export function TarjetaCentrada({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <div className="flex min-h-full items-center justify-center p-4">
      <Tarjeta className="w-full max-w-md">
        <h1 className="mb-2 text-lg font-semibold">{titulo}</h1>
        {children}
      </Tarjeta>
    </div>
  );
}
