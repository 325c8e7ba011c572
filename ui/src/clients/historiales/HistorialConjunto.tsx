// The joint view: one row per client, one column per collection date grouped under its month,
// 200 clients a page.
import { Pause } from 'lucide-react';
import { useMemo, useState } from 'react';
import { Paginador } from '../../common/Paginador';
import { paginar } from '../../common/paginar';
import { nucleo, type CalendarioConjunto, type CambioDeCredito, type CeldaHistorial, type ClienteResumen, type PrestamoHistorial } from '../../common/nucleo';
import { reglas } from '../reglas';
import { Circulo } from './Celda';

export const FILAS_POR_PAGINA = 200;
const MESES = ['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO', 'AGOSTO', 'SEPTIEMBRE', 'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'];

function Simbolo({ celda }: { celda: CeldaHistorial }) {
  if (celda.estado === 'PAGO') return <>✓</>;
  if (celda.estado === 'FALTA') return <>F</>;
  if (celda.estado === 'ABONO') return <>A</>;
  if (celda.estado === 'PAUSA') return <Pause className="size-3" aria-hidden />;
  return <>—</>;
}

interface Props {
  clientes: ClienteResumen[];
  conjunto: CalendarioConjunto;
  inicio: string;
  fin: string;
  prestamos: PrestamoHistorial[] | null;
  // Credit changes are listed in each client's dialog; the joint cells do not mark them yet.
  cambios: CambioDeCredito[];
  alVerCreditos(cliente: ClienteResumen): void;
  alElegir(id: number): void;
  alAbrirRegistro(cliente: number, pago: number): void;
}

export function HistorialConjunto({ clientes, conjunto, inicio, fin, prestamos, alVerCreditos, alElegir, alAbrirRegistro }: Props) {
  const [pagina, setPagina] = useState(1);
  const p = paginar(clientes, pagina, FILAS_POR_PAGINA);
  // Month headers: each month spans its dates.
  const meses = useMemo(() => {
    const grupos: { clave: string; titulo: string; n: number }[] = [];
    for (const f of conjunto.fechas) {
      const clave = f.slice(0, 7);
      if (grupos.at(-1)?.clave !== clave) grupos.push({ clave, titulo: `${MESES[Number(f.slice(5, 7)) - 1]} ${f.slice(0, 4)}`, n: 0 });
      grupos.at(-1)!.n++;
    }
    return grupos;
  }, [conjunto.fechas]);
  if (clientes.length === 0) return <p className="px-3 py-6 text-center text-sm text-texto-2">No hay clientes con ese filtro.</p>;
  return (
    <div className="flex flex-col gap-2">
      <p className="text-sm cifras">
        {clientes.length} clientes · {conjunto.fechas.length} fechas · {inicio} a {fin}
      </p>
      <p className="text-xs text-texto-2">Desliza para ver las fechas. Toca un nombre para abrir su historial.</p>
      <p className="text-xs text-texto-2">Pago · Falta · Pausa · Sin registro · «·» No programado · «*» Bajo mínimo</p>
      <div className="max-h-[65vh] overflow-auto rounded-control border border-borde">
        <table className="border-separate border-spacing-0 text-xs">
          <thead className="sticky top-0 z-10 bg-superficie-2">
            <tr>
              <th rowSpan={2} className="sticky left-0 z-20 min-w-32 md:min-w-44 bg-superficie-2 px-2 py-1 text-left font-medium">
                Nombre / Folio
              </th>
              <th rowSpan={2} className="px-2 py-1 text-left font-medium">
                Inicio crédito
              </th>
              <th rowSpan={2} className="px-2 py-1 text-right font-medium">
                Saldo
              </th>
              {meses.map((m) => (
                <th key={m.clave} colSpan={m.n} className="border-l border-borde px-2 py-1 text-left font-semibold">
                  {m.titulo}
                </th>
              ))}
            </tr>
            <tr>
              {conjunto.fechas.map((f) => (
                <th key={f} className="min-w-16 px-1 py-1 text-center font-normal text-texto-2 cifras">
                  {Number(f.slice(8, 10))}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {p.items.map((c) => {
              const cal = conjunto.porCliente[String(c.id)];
              return (
                <tr key={c.id} className="border-t border-borde">
                  <td className="sticky left-0 z-[5] border-t border-borde bg-superficie px-2 py-1">
                    <button type="button" className="text-left font-medium hover:text-acento" onClick={() => alElegir(c.id)}>
                      {c.nombre}
                    </button>
                    <div className="text-[10px] text-texto-2">Folio {c.id}</div>
                  </td>
                  <InicioDeFila cliente={c} prestamos={prestamos} alVerCreditos={alVerCreditos} />
                  <td className="border-t border-borde px-2 py-1 text-right cifras">{reglas.formatoMoneda(c.saldoActual)}</td>
                  {conjunto.fechas.map((f) => {
                    const celda = cal?.porFecha[f];
                    if (!celda)
                      return (
                        <td key={f} className="border-t border-borde text-center text-texto-2" title="No programado">
                          ·
                        </td>
                      );
                    const texto = nucleo.textoCeldaHistorial(celda, true);
                    const etiqueta = `${c.nombre} · ${f} · ${texto}${celda.bajoMinimo ? ' · Bajo mínimo' : ''}`;
                    const cuerpo = (
                      <span className="flex flex-col items-center gap-0.5">
                        <Circulo celda={celda}>
                          <Simbolo celda={celda} />
                        </Circulo>
                        <span className="whitespace-nowrap text-[10px] cifras">{texto}</span>
                      </span>
                    );
                    return (
                      <td key={f} className="border-t border-borde px-1 py-1 text-center">
                        {celda.pagoId != null ? (
                          <button type="button" aria-label={etiqueta} title={nucleo.ayudaCeldaHistorial(celda)} className="rounded-control p-0.5 hover:bg-superficie-2" onClick={() => alAbrirRegistro(c.id, celda.pagoId!)}>
                            {cuerpo}
                          </button>
                        ) : (
                          <span aria-label={etiqueta} title={nucleo.ayudaCeldaHistorial(celda)}>
                            {cuerpo}
                          </span>
                        )}
                      </td>
                    );
                  })}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      <Paginador pagina={p} alCambiar={setPagina} />
    </div>
  );
}

function InicioDeFila({ cliente, prestamos, alVerCreditos }: { cliente: ClienteResumen; prestamos: PrestamoHistorial[] | null; alVerCreditos(c: ClienteResumen): void }) {
  const i = nucleo.inicioDeCredito(cliente, prestamos ?? []);
  const vigente = i.origen === 'vigente';
  return (
    <td
      className="whitespace-nowrap border-t border-borde px-2 py-1 cifras"
      title={vigente ? 'Inicio del préstamo vigente más antiguo' : 'Fecha guardada en ficha; no demuestra inicio de préstamo vigente'}
    >
      {i.inicio ?? '—'}
      {vigente ? (
        <button type="button" className="block text-[10px] text-acento hover:underline" onClick={() => alVerCreditos(cliente)}>
          {i.vigentes} vigente(s) · Ver créditos
        </button>
      ) : (
        <div className="text-[10px] text-texto-2">Fecha de ficha</div>
      )}
    </td>
  );
}
