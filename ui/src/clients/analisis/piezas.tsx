// Small pieces of the analysis dialog: chips coloured by the rules' tone, tiles and titled blocks.
import type { ReactNode } from 'react';
import type { Mosaico } from '../../common/nucleo';

const tonos: Record<string, string> = {
  pago: 'bg-exito-suave text-exito',
  falta: 'bg-peligro-suave text-peligro',
  neutro: 'bg-superficie-2 text-texto-2',
};

export function Chip({ tono, children }: { tono: string; children: ReactNode }) {
  return <span className={`inline-flex items-center rounded-full px-2 py-0.5 text-xs font-semibold whitespace-nowrap ${tonos[tono] ?? tonos.neutro}`}>{children}</span>;
}

export function Mosaicos({ mosaicos }: { mosaicos: Mosaico[] }) {
  return (
    <div className="grid grid-cols-2 gap-2 md:grid-cols-4">
      {mosaicos.map((m) => (
        <div key={m.titulo} className="rounded-control border border-borde bg-superficie p-3">
          <p className="text-xs text-texto-2">{m.titulo}</p>
          <p className="mt-0.5 text-lg font-semibold cifras">{m.valor}</p>
          {m.nota && <p className="text-[11px] text-texto-2">{m.nota}</p>}
        </div>
      ))}
    </div>
  );
}

export function Bloque({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <section className="rounded-tarjeta border border-borde bg-superficie p-4">
      <h4 className="text-sm font-semibold">{titulo}</h4>
      <div className="mt-2">{children}</div>
    </section>
  );
}
