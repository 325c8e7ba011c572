// "Créditos": the client's credits, newest first, with their conditions.
import type { ReactNode } from 'react';
import type { Disposicion } from '../api/tipos';
import { reglas } from '../reglas';
import { Insignia } from './Insignia';

const tonoCredito = (estado: string) => (estado === 'Activa' ? 'exito' : estado === 'Cancelada' ? 'peligro' : 'neutro');

export function PestanaCreditos({ disposiciones, accion }: { disposiciones: Disposicion[]; accion?(credito: Disposicion): ReactNode }) {
  if (disposiciones.length === 0) return <p className="py-6 text-center text-sm text-texto-2">Sin créditos registrados.</p>;
  const nuevos = [...disposiciones].reverse();
  return (
    <ul className="flex flex-col gap-3" aria-label="Créditos">
      {nuevos.map((d) => {
        const c = reglas.condicionesDeCredito(d);
        return (
          <li key={d.id} className="rounded-tarjeta border border-borde bg-superficie p-4">
            <div className="flex flex-wrap items-center justify-between gap-2">
              <p className="font-medium">{c.titulo}</p>
              <div className="flex items-center gap-2">
                <Insignia tono={tonoCredito(d.estado)}>{d.estado}</Insignia>
                <span className="text-xs text-texto-2 cifras">{reglas.fechaCorta(d.fecha)}</span>
              </div>
            </div>
            <dl className="mt-3 grid grid-cols-3 gap-2 text-sm cifras">
              <div>
                <dt className="text-xs text-texto-2">{c.cancelada ? 'Capital original' : 'Capital'}</dt>
                <dd className="font-medium">{reglas.formatoMoneda(d.capital)}</dd>
              </div>
              <div>
                <dt className="text-xs text-texto-2">{c.cancelada ? 'Total original' : 'Total'}</dt>
                <dd className="font-medium">{reglas.formatoMoneda(d.montoTotal)}</dd>
              </div>
              <div>
                <dt className="text-xs text-texto-2">Pendiente</dt>
                <dd className="font-medium">{reglas.formatoMoneda(d.saldoPendiente)}</dd>
              </div>
            </dl>
            <p className="mt-2 text-xs text-texto-2">
              {c.interes} · {c.mora}
              {c.plazo ? ` · ${c.plazo}` : ''}
            </p>
            {c.cancelada && (
              <div className="mt-2 text-xs text-texto-2">
                <p>No suma al capital entregado ni a ajustes/descuentos.</p>
                {c.motivoCancelacion && <p className="mt-0.5">{c.motivoCancelacion}</p>}
              </div>
            )}
            {accion?.(d)}
          </li>
        );
      })}
    </ul>
  );
}
