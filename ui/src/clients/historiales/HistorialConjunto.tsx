// The joint view: one row per client, one column per collection date grouped under its month,
// 200 clients a page, the credit changes marked in the period they were granted in.
import { Pause } from 'lucide-react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useMemo, useRef, useState } from 'react';
import { Paginador } from '../../common/Paginador';
import { paginar } from '../../common/paginar';
import { nucleo, type CambioDeCredito, type CeldaConjunta, type ClienteResumen, type InicioDeCredito, type PrestamoHistorial } from '../../common/nucleo';
import { Alerta } from '../../common/ui/Alerta';
import { CargandoCentrado } from '../../common/ui/Girador';
import { reglas } from '../reglas';
import { Circulo, COLORES } from './Celda';
import { useVistaConjunta } from './lecturas';

export const FILAS_POR_PAGINA = 200;
// Name, credit start and balance (px), narrower on a phone so more dates fit beside the name.
const ANCHOS_ANCHA = [152, 136, 88];
const ANCHOS_ANGOSTA = [116, 112, 80];
const ANCHO_FECHA = 80;
const ALTO_FILA = 72;
const ALTO_CABECERA = 50;
const MESES = ['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO', 'AGOSTO', 'SEPTIEMBRE', 'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'];

const LEYENDA: [string, string][] = [
  ['PAGO', 'Pago'],
  ['FALTA', 'Falta'],
  ['PAUSA', 'Pausa'],
  ['SIN_REGISTRO', 'Sin registro'],
];
const MARCA = 'rounded-md border border-acento/50 bg-acento-suave px-1.5 py-px text-[10px] font-medium text-acento hover:bg-acento hover:text-white';

function Simbolo({ estado }: { estado: string }) {
  if (estado === 'PAGO') return <>✓</>;
  if (estado === 'FALTA') return <>F</>;
  if (estado === 'ABONO') return <>A</>;
  if (estado === 'PAUSA') return <Pause className="size-3" aria-hidden />;
  return <>—</>;
}

interface Props {
  empresa: string;
  clientes: ClienteResumen[];
  inicio: string;
  fin: string;
  prestamos: PrestamoHistorial[] | null;
  cambios: CambioDeCredito[];
  alVerCreditos(cliente: ClienteResumen): void;
  alElegir(id: number): void;
  alAbrirRegistro(cliente: number, pago: number): void;
}

export function HistorialConjunto({ empresa, clientes, inicio, fin, prestamos, cambios, alVerCreditos, alElegir, alAbrirRegistro }: Props) {
  const [pagina, setPagina] = useState(1);
  const p = useMemo(() => paginar(clientes, pagina, FILAS_POR_PAGINA), [clientes, pagina]);
  const ids = useMemo(() => clientes.map((c) => c.id), [clientes]);
  const idsPagina = useMemo(() => p.items.map((c) => c.id), [p.items]);
  const vista = useVistaConjunta(empresa, inicio, fin, ids, idsPagina, true);
  // Credit changes add their collection dates to the columns and a mark to their cell (worked
  // out once the page's answer is in: until then only the spinner shows).
  const fechasDeVista = vista.data?.fechas;
  const marcas = useMemo(
    () => (fechasDeVista ? nucleo.marcasDeCredito(cambios, ids, fechasDeVista, inicio, fin) : { fechas: [], marcas: [] }),
    [cambios, ids, fechasDeVista, inicio, fin],
  );
  const marcaDe = useMemo(() => new Map(marcas.marcas.map((m) => [`${m.clienteId}|${m.fecha}`, m])), [marcas]);
  const celdasDe = useMemo(() => {
    const m = new Map<number, Map<string, CeldaConjunta>>();
    for (const f of vista.data?.filas ?? []) m.set(f.clienteId, new Map(f.celdas.map((c) => [c.fecha, c])));
    return m;
  }, [vista.data]);
  const fechas = marcas.fechas;
  const anchos = typeof window !== 'undefined' && window.matchMedia?.('(max-width: 767px)').matches ? ANCHOS_ANGOSTA : ANCHOS_ANCHA;
  const anchoFijo = anchos[0]! + anchos[1]! + anchos[2]!;
  // A page holds 200 rows of some 50 dates each: only the rows in sight (and three around
  // them) are drawn, so showing a page does not lay out ten thousand cells.
  const desplazable = useRef<HTMLDivElement>(null);
  const virtual = useVirtualizer({
    count: p.items.length,
    getScrollElement: () => desplazable.current,
    estimateSize: () => ALTO_FILA,
    paddingStart: ALTO_CABECERA,
    overscan: 3,
    initialRect: { width: 1280, height: 600 },
  });
  const aLaVista = new Set(virtual.getVirtualItems().map((v) => v.index));
  // Where each row's credit starts, for the whole page in one call.
  const hayVista = vista.data != null;
  const inicios = useMemo(() => {
    if (!hayVista) return new Map<number, InicioDeCredito>();
    const lista = nucleo.iniciosDeCredito(p.items, prestamos ?? []);
    return new Map(p.items.map((c, i) => [c.id, lista[i]!]));
  }, [hayVista, p.items, prestamos]);
  // Month headers: each month spans its dates.
  const meses = useMemo(() => {
    const grupos: { clave: string; titulo: string; n: number }[] = [];
    for (const f of fechas) {
      const clave = f.slice(0, 7);
      if (grupos.at(-1)?.clave !== clave) grupos.push({ clave, titulo: `${MESES[Number(f.slice(5, 7)) - 1]} ${f.slice(0, 4)}`, n: 0 });
      grupos.at(-1)!.n++;
    }
    return grupos;
  }, [fechas]);
  if (clientes.length === 0) return <p className="px-3 py-6 text-center text-sm text-texto-2">No hay clientes con ese filtro.</p>;
  if (vista.isPending) return <CargandoCentrado etiqueta="Cargando historial" />;
  if (vista.isError) return <Alerta texto={vista.error.message} />;
  return (
    <div className="flex flex-col gap-2" aria-busy={vista.isFetching || undefined}>
      <p className="text-sm cifras">
        {clientes.length} clientes · {fechas.length} fechas · {inicio} a {fin}
      </p>
      <p className="text-xs text-texto-2">Desliza para ver las fechas. Toca un nombre para abrir su historial.</p>
      <div className="flex flex-wrap items-center gap-x-3 gap-y-1 text-xs text-texto-2">
        {LEYENDA.map(([e, t]) => (
          <span key={e} className="inline-flex items-center gap-1">
            <span className={`size-3 rounded-full ${COLORES[e]}`} aria-hidden /> {t}
          </span>
        ))}
        <span>· No programado</span>
        <span>* Bajo mínimo</span>
        <span className="inline-flex items-center gap-1">
          <span className={`${MARCA} pointer-events-none`} aria-hidden>
            Cambio
          </span>
          Cambios de crédito: en su periodo de otorgamiento · Fecha real en detalle
        </span>
      </div>
      <div ref={desplazable} className="max-h-[65vh] overflow-auto rounded-control border border-borde">
        {/* Fixed column widths: the browser lays out thousands of cells without measuring each. */}
        <table className="table-fixed border-separate border-spacing-0 text-xs" style={{ width: anchoFijo + fechas.length * ANCHO_FECHA }}>
          <colgroup>
            <col style={{ width: anchos[0] }} />
            <col style={{ width: anchos[1] }} />
            <col style={{ width: anchos[2] }} />
            {fechas.map((f) => (
              <col key={f} style={{ width: ANCHO_FECHA }} />
            ))}
          </colgroup>
          <thead className="sticky top-0 z-10 bg-superficie-2">
            <tr>
              <th rowSpan={2} className="sticky left-0 z-20 bg-superficie-2 px-2 py-1 text-left font-medium">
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
              {fechas.map((f) => (
                <th key={f} className="px-1 py-1 text-center font-normal text-texto-2 cifras">
                  {Number(f.slice(8, 10))}
                </th>
              ))}
            </tr>
          </thead>
          <tbody className="bg-superficie">
            {p.items.map((c, i) => {
              // Rows out of sight keep their place and their height, empty.
              if (!aLaVista.has(i))
                return (
                  <tr key={c.id} style={{ height: ALTO_FILA }}>
                    <td colSpan={fechas.length + 3} className="border-t border-borde" />
                  </tr>
                );
              const celdas = celdasDe.get(c.id);
              return (
                <tr key={c.id} className="border-t border-borde" style={{ height: ALTO_FILA }}>
                  <td className="sticky left-0 z-[5] border-t border-borde bg-superficie px-2 py-1">
                    <button type="button" className="text-left font-medium hover:text-acento" onClick={() => alElegir(c.id)}>
                      {c.nombre}
                    </button>
                    <div className="text-[10px] text-texto-2">Folio {c.id}</div>
                  </td>
                  <InicioDeFila cliente={c} inicio={inicios.get(c.id)!} alVerCreditos={alVerCreditos} />
                  <td className="border-t border-borde px-2 py-1 text-right cifras">{reglas.formatoMoneda(c.saldoActual)}</td>
                  {fechas.map((f) => {
                    const celda = celdas?.get(f);
                    const marca = marcaDe.get(`${c.id}|${f}`);
                    const boton = marca && (
                      <button type="button" title={marca.ayuda} aria-label={`${c.nombre} · ${f} · ${marca.texto}`} className={MARCA} onClick={() => alVerCreditos(c)}>
                        {marca.texto}
                      </button>
                    );
                    if (!celda)
                      return (
                        <td key={f} className="border-t border-borde px-1 py-1 text-center text-texto-2">
                          <span className="flex flex-col items-center gap-0.5">
                            <span title="No programado">·</span>
                            {boton}
                          </span>
                        </td>
                      );
                    const etiqueta = `${c.nombre} · ${f} · ${celda.texto}${celda.bajoMinimo ? ' · Bajo mínimo' : ''}`;
                    const cuerpo = (
                      <span className="flex flex-col items-center gap-0.5">
                        <Circulo celda={celda}>
                          <Simbolo estado={celda.estado} />
                        </Circulo>
                        <span className="text-[10px] leading-tight cifras">{celda.texto}</span>
                      </span>
                    );
                    return (
                      <td key={f} className="border-t border-borde px-1 py-1 text-center">
                        <span className="flex flex-col items-center gap-0.5">
                          {celda.pagoId != null ? (
                            <button type="button" aria-label={etiqueta} title={celda.ayuda} className="rounded-control p-0.5 hover:bg-superficie-2" onClick={() => alAbrirRegistro(c.id, celda.pagoId!)}>
                              {cuerpo}
                            </button>
                          ) : (
                            <span aria-label={etiqueta} title={celda.ayuda}>
                              {cuerpo}
                            </span>
                          )}
                          {boton}
                        </span>
                      </td>
                    );
                  })}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      <Paginador
        pagina={p}
        alCambiar={(n) => {
          setPagina(n);
          desplazable.current?.scrollTo({ top: 0 });
        }}
      />
    </div>
  );
}

function InicioDeFila({ cliente, inicio: i, alVerCreditos }: { cliente: ClienteResumen; inicio: InicioDeCredito; alVerCreditos(c: ClienteResumen): void }) {
  const vigente = i.origen === 'vigente';
  return (
    <td
      className="border-t border-borde px-2 py-1 cifras"
      title={vigente ? 'Inicio del préstamo vigente más antiguo' : 'Fecha guardada en ficha; no demuestra inicio de préstamo vigente'}
    >
      {i.inicio ?? '—'}
      {vigente ? (
        <button type="button" className="block text-left text-[10px] text-acento hover:underline" onClick={() => alVerCreditos(cliente)}>
          {i.vigentes} vigente(s) · Ver créditos
        </button>
      ) : (
        <div className="text-[10px] text-texto-2">Fecha de ficha</div>
      )}
    </td>
  );
}
