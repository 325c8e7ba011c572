// The records table of the "Reporte" tab and of the records behind an answer: 20 records, 30 more
// at each "Mostrar más"; a table on wide windows and one card per record on narrow ones.
import { useState } from 'react';
import { Boton } from '../../common/ui/Boton';
import { nucleo, type FilaDeRegistro } from '../../common/nucleo';
import { Chip } from './piezas';

export function TablaRegistros({ filas, vacio = 'Sin registros en este rango.' }: { filas: FilaDeRegistro[]; vacio?: string }) {
  const [veces, setVeces] = useState(0);
  if (filas.length === 0) return <p className="rounded-control border border-dashed border-borde px-3 py-4 text-center text-sm text-texto-2">{vacio}</p>;
  const visibles = nucleo.registrosVisibles(filas.length, veces);
  const mostradas = filas.slice(0, visibles.mostrados);
  return (
    <div className="flex flex-col gap-2">
      <div className="hidden overflow-x-auto rounded-control border border-borde md:block">
        <table className="w-full text-sm">
          <thead className="bg-superficie-2 text-left text-xs text-texto-2">
            <tr>
              <th className="px-3 py-2 font-medium">Cobro</th>
              <th className="px-3 py-2 font-medium">Recepción</th>
              <th className="px-3 py-2 font-medium">Estado</th>
              <th className="px-3 py-2 text-right font-medium">Importe</th>
              <th className="px-3 py-2 font-medium">Registrado por</th>
            </tr>
          </thead>
          <tbody>
            {mostradas.map((f) => (
              <tr key={f.id} className={`border-t border-borde ${f.tachado ? 'text-texto-2' : ''}`}>
                <td className="px-3 py-2 cifras">
                  <div>{f.cobro}</div>
                  <div className="text-xs text-texto-2">{f.registro}</div>
                </td>
                <td className="px-3 py-2 cifras">{f.recepcion}</td>
                <td className="px-3 py-2">
                  <div className="flex flex-wrap gap-1">
                    <Chip tono={f.tono}>{f.estado}</Chip>
                    {f.corregido && <Chip tono="neutro">Corregido</Chip>}
                  </div>
                </td>
                <td className={`px-3 py-2 text-right cifras ${f.tachado ? 'line-through' : ''}`}>{f.importe}</td>
                <td className="px-3 py-2">
                  <div>{f.registradoPor}</div>
                  {f.tachado && <div className="text-xs text-texto-2">No suma al recibido</div>}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <ul className="flex flex-col gap-2 md:hidden">
        {mostradas.map((f) => (
          <li key={f.id} className="rounded-control border border-borde p-3 text-sm">
            <div className="flex items-start justify-between gap-2">
              <span className="cifras">
                {f.cobro} · {f.registro}
              </span>
              <span className={`font-semibold cifras ${f.tachado ? 'line-through text-texto-2' : ''}`}>{f.importe}</span>
            </div>
            <div className="mt-1.5 flex flex-wrap gap-1">
              <Chip tono={f.tono}>{f.estado}</Chip>
              {f.corregido && <Chip tono="neutro">Corregido</Chip>}
              {f.tachado && <Chip tono="neutro">No suma</Chip>}
            </div>
            <p className="mt-1.5 text-xs text-texto-2">
              Recepción real: <span className="cifras">{f.recepcion}</span>
            </p>
            <p className="text-xs text-texto-2">Registrado por: {f.registradoPor}</p>
          </li>
        ))}
      </ul>
      <div className="flex flex-wrap items-center justify-between gap-2 text-xs text-texto-2">
        <span className="cifras">{visibles.linea}</span>
        {visibles.mostrados < filas.length && (
          <Boton variante="secundario" className="h-8" onClick={() => setVeces((v) => v + 1)}>
            Mostrar más
          </Boton>
        )}
      </div>
    </div>
  );
}
