import type { ButtonHTMLAttributes, ReactNode } from 'react';
import { Girador } from './Girador';

export type VarianteBoton = 'principal' | 'secundario' | 'fantasma' | 'peligro' | 'enlace';

const variantes: Record<VarianteBoton, string> = {
  principal: 'bg-acento text-sobre-acento hover:bg-acento-fuerte shadow-sm',
  secundario: 'border border-borde bg-superficie text-texto hover:bg-superficie-2',
  fantasma: 'text-texto hover:bg-superficie-2',
  peligro: 'bg-peligro text-white hover:opacity-90',
  enlace: 'text-acento hover:underline px-0 h-auto',
};

interface Props extends ButtonHTMLAttributes<HTMLButtonElement> {
  variante?: VarianteBoton;
  ocupado?: boolean;
  icono?: ReactNode;
  ancho?: boolean;
}

// Every write button spins and disables itself while its call is in flight.
export function Boton({ variante = 'principal', ocupado = false, icono, ancho = false, className = '', children, disabled, type = 'button', ...resto }: Props) {
  return (
    <button
      type={type}
      disabled={disabled || ocupado}
      aria-busy={ocupado || undefined}
      className={`inline-flex h-10 items-center justify-center gap-2 rounded-control px-4 text-sm font-medium transition-colors disabled:cursor-not-allowed disabled:opacity-60 ${variantes[variante]} ${ancho ? 'w-full' : ''} ${className}`}
      {...resto}
    >
      {ocupado ? <Girador /> : icono}
      {children}
    </button>
  );
}
