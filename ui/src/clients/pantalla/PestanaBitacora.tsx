// "Bitácora": the client's account statement, newest first, seven per page. The file holds its
// latest movements; older ones come from the service on "Ver más antiguos".
import { useState } from 'react';
import { Paginador } from '../../common/Paginador';
import { paginar } from '../../common/paginar';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import type { MovimientoCuenta } from '../api/tipos';
import { reglas } from '../reglas';
import { Insignia } from './Insignia';

// The older movements' state, for "Ver más antiguos".
export interface MovimientosDelArchivo {
  hayMas: boolean;
  cargando: boolean;
  error: string | null;
  cargarMas(): void;
}

export function PestanaBitacora({ movimientos, anteriores }: { movimientos: MovimientoCuenta[]; anteriores?: MovimientosDelArchivo }) {
  const [pagina, setPagina] = useState(1);
  if (movimientos.length === 0 && !anteriores?.hayMas) return <p className="py-6 text-center text-sm text-texto-2">Sin movimientos de cuenta.</p>;
  const p = paginar(movimientos, pagina);
  return (
    <div>
      <ul className="flex flex-col divide-y divide-borde rounded-tarjeta border border-borde bg-superficie" aria-label="Movimientos de cuenta">
        {p.items.map((m) => {
          const abono = m.naturaleza === 'abono' && m.monto > 0;
          const motivo = reglas.motivoDeMovimiento(m.motivo);
          return (
            <li key={m.id} className="px-4 py-3">
              <div className="flex items-baseline justify-between gap-3">
                <p className="text-sm font-medium">{m.tipo}</p>
                <p className={`text-sm font-semibold cifras ${abono ? 'text-exito' : ''}`}>
                  {abono ? `−${reglas.formatoMoneda(m.monto)}` : reglas.formatoMoneda(m.monto)}
                </p>
              </div>
              <div className="mt-1 flex flex-wrap items-center gap-2 text-xs text-texto-2 cifras">
                <span>{reglas.fechaCorta(m.fecha.slice(0, 10))}</span>
                {m.capturadoPor && <span>· {m.capturadoPor}</span>}
                {m.afectaCaja && <Insignia tono="info">Entró a caja</Insignia>}
              </div>
              {motivo && <p className="mt-1 text-xs text-texto-2">{motivo}</p>}
            </li>
          );
        })}
      </ul>
      <Paginador pagina={p} alCambiar={setPagina} hayMas={anteriores?.hayMas} />
      {anteriores?.error && <Alerta texto={anteriores.error} />}
      {anteriores?.hayMas && (
        <div className="mt-2 flex flex-wrap items-center justify-between gap-2 text-xs text-texto-2 cifras">
          <span>{`Se muestran los ${movimientos.length} movimientos más recientes.`}</span>
          <Boton variante="secundario" className="h-8" ocupado={anteriores.cargando} onClick={anteriores.cargarMas}>
            {anteriores.error ? 'Reintentar' : 'Ver más antiguos'}
          </Boton>
        </div>
      )}
    </div>
  );
}
