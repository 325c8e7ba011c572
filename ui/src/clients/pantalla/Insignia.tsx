import type { ReactNode } from 'react';

export type TonoInsignia = 'exito' | 'aviso' | 'peligro' | 'neutro' | 'info' | 'acento';

const tonos: Record<TonoInsignia, string> = {
  exito: 'bg-exito-suave text-exito',
  aviso: 'bg-aviso-suave text-aviso',
  peligro: 'bg-peligro-suave text-peligro',
  neutro: 'bg-superficie-2 text-texto-2',
  info: 'bg-info-suave text-info',
  acento: 'bg-acento-suave text-acento',
};

export function Insignia({ tono, children }: { tono: TonoInsignia; children: ReactNode }) {
  return <span className={`inline-flex items-center rounded-full px-2 py-0.5 text-xs font-semibold whitespace-nowrap ${tonos[tono]}`}>{children}</span>;
}

// Green for an active client, orange in the bureau, grey once settled.
export function tonoDeEstado(estado: string): TonoInsignia {
  return estado === 'Activo' ? 'exito' : estado === 'Buro' ? 'aviso' : 'neutro';
}

export function tonoDeCalificacion(tono: string): TonoInsignia {
  switch (tono) {
    case 'excelente':
    case 'buena':
      return 'exito';
    case 'regular':
      return 'aviso';
    case 'mala':
    case 'muy-mala':
      return 'peligro';
    case 'nuevo':
      return 'info';
    default:
      return 'neutro';
  }
}
