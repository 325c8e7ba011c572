import { useState } from 'react';
import { CalendarDays, ChevronLeft, ChevronRight } from 'lucide-react';
import { Boton } from '../common/ui/Boton';
import { reglas } from '../collection/atrasados/reglas';
import type { SemanaCobro } from './semana';

const sumarDia = (fecha: string, n: number) => new Date(Date.parse(`${fecha}T12:00:00Z`) + n * 86400000).toISOString().slice(0, 10);

// The week navigator at the top of "Semana" and "Reporte sem.": the week before, the one
// after (not past the current one), a chosen date and back to the current week.
export function NavegadorSemana({ semana, alElegir }: { semana: SemanaCobro | undefined; alElegir(fecha: string | null): void }) {
  const [calendario, setCalendario] = useState(false);
  return (
    <div className="flex flex-wrap items-center justify-between gap-2">
      <Boton variante="secundario" aria-label="Semana anterior" disabled={!semana} icono={<ChevronLeft className="size-4" aria-hidden />} onClick={() => semana && alElegir(sumarDia(semana.desde, -1))} />
      <div className="min-w-0 flex-1 text-center">
        <p className="text-sm font-semibold">{semana ? `Cobro del ${reglas.fechaCorta(semana.fecha)}` : '…'}</p>
        {semana && (
          <p className="text-xs text-texto-2">{`${reglas.fechaCorta(semana.desde)} – ${reglas.fechaCorta(semana.hasta)}${semana.abierta ? ' · en curso' : ''}`}</p>
        )}
      </div>
      <div className="flex items-center gap-1">
        <Boton
          variante="secundario"
          aria-label="Semana siguiente"
          disabled={!semana || semana.abierta}
          icono={<ChevronRight className="size-4" aria-hidden />}
          onClick={() => semana && alElegir(sumarDia(semana.hasta, 1))}
        />
        <Boton variante="secundario" title="Elegir otra fecha" aria-label="Elegir fecha en el calendario" icono={<CalendarDays className="size-4" aria-hidden />} onClick={() => setCalendario((v) => !v)} />
        {semana && !semana.abierta && (
          <Boton variante="fantasma" onClick={() => alElegir(null)}>
            Actual
          </Boton>
        )}
      </div>
      {calendario && (
        <label className="flex w-full items-center justify-end gap-2 text-sm">
          Ir a una fecha
          <input
            type="date"
            max={semana?.hoy}
            onChange={(e) => {
              if (e.target.value) {
                alElegir(e.target.value);
                setCalendario(false);
              }
            }}
            className="h-9 rounded-control border border-borde bg-superficie px-2"
          />
        </label>
      )}
    </div>
  );
}
