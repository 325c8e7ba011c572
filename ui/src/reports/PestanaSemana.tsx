import { useState } from 'react';
import { useNavigate } from 'react-router';
import { Printer, Sheet } from 'lucide-react';
import { imprimirLista } from '../common/impresion';
import { Paginador } from '../common/Paginador';
import { paginar } from '../common/paginar';
import { Boton } from '../common/ui/Boton';
import { Tarjeta } from '../common/ui/Tarjeta';
import { CargandoCentrado } from '../common/ui/Girador';
import { guardarXlsx, libroXlsx } from '../exchange/xlsx';
import { useSesion } from '../session/sesion';
import { NavegadorSemana } from './NavegadorSemana';
import { reglas, reglasSemana, useSemana, type FilaSemana, type SemanaCobro } from './semana';

const COLOR: Record<string, string> = {
  rojo: 'text-red-600 dark:text-red-400',
  ambar: 'text-amber-600 dark:text-amber-400',
  verde: 'text-green-600 dark:text-green-400',
  tenue: 'text-texto-2',
};
const dinero = (x: number) => reglas.formatoMoneda(x);
const conMonto = (f: FilaSemana) => f.estado === 'Pago' || f.estado === 'Abono inicial';

export function AbonosAlEntregar({ semana }: { semana: SemanaCobro }) {
  const grupos = reglasSemana.abonosAlEntregar(semana.filas);
  if (grupos.length === 0) return null;
  return (
    <details className="rounded-tarjeta border border-borde bg-superficie p-3">
      <summary className="cursor-pointer text-sm font-semibold">Abonos al entregar · Ya incluidos en el total cobrado</summary>
      <p className="mt-2 text-xs text-texto-2">Se suman al ingreso del periodo y conservan su fecha real. No sustituyen una cuota pendiente.</p>
      <ul className="mt-2 flex flex-col gap-2">
        {grupos.map((g) => (
          <li key={g.cliente_id} className="rounded-control bg-superficie-2 p-2 text-sm">
            <div className="flex justify-between font-medium">
              <span>{g.nombre}</span>
              <span className="cifras">{dinero(g.total)}</span>
            </div>
            {g.filas.map((f, i) => (
              <div key={i} className="flex justify-between text-xs text-texto-2">
                <span>{`${f.estado === 'Abono inicial' ? 'Abono al entregar' : reglasSemana.etiquetaEstado(f).etiqueta} · ${f.recibido ? reglas.fechaCorta(f.recibido) : 'Sin recepción'}`}</span>
                <span className="cifras">{dinero(f.monto)}</span>
              </div>
            ))}
          </li>
        ))}
      </ul>
    </details>
  );
}

const COLUMNAS = ['Cliente', 'Teléfono', 'Estado', 'Abonó', 'Mínimo', 'Mora', 'Forma de pago', 'Cobró', 'Recibido'];

// "Semana": the week's rows with their filters, printing and export.
export function PestanaSemana() {
  const { actual } = useSesion();
  const navegar = useNavigate();
  const [fecha, setFecha] = useState<string | null>(null);
  const [filtro, setFiltro] = useState('Todos');
  const [pagina, setPagina] = useState(1);
  const semana = useSemana(actual?.empresa.id ?? '', fecha);
  const s = semana.data;
  const elegir = (f: string | null) => {
    setFecha(f);
    setFiltro('Todos');
    setPagina(1);
  };
  const filas = s ? s.filas.filter((f) => reglasSemana.pasaFiltroSemana(f, filtro)) : [];
  const pag = paginar(filas, pagina);
  const completa = s ? (s.vista_completa ?? s.es_admin) : false;
  const celdas = () =>
    filas.map((f) => [
      f.nombre,
      f.telefono ?? '',
      reglasSemana.etiquetaEstado(f).etiqueta,
      f.monto,
      f.minimo,
      f.mora,
      f.forma ?? '',
      f.cobro_por ?? '',
      f.recibido ? reglas.fechaCorta(f.recibido) : '',
    ]);
  return (
    <div className="flex flex-col gap-3 p-4 md:p-6">
      <NavegadorSemana semana={s} alElegir={elegir} />
      {semana.isPending ? (
        <CargandoCentrado etiqueta="Cargando semana" />
      ) : !s ? (
        <p className="text-sm text-peligro">{semana.error?.message}</p>
      ) : (
        <>
          {completa && (
            <div className="flex flex-wrap justify-between gap-2 text-sm">
              <span>
                Cobrado <strong className="cifras">{dinero(s.cobrado)}</strong> de <span className="cifras">{dinero(s.esperado)}</span>
              </span>
              <span className="text-texto-2">{s.por_forma.map((f) => `${f.forma} ${dinero(f.monto)}`).join(' · ')}</span>
            </div>
          )}
          <div role="group" aria-label="Filtrar la semana" className="grid grid-cols-4 gap-2 sm:grid-cols-5">
            {reglasSemana.filtrosSemana(s).map((f) => (
              <button
                key={f.clave}
                type="button"
                aria-pressed={filtro === f.clave}
                onClick={() => {
                  setFiltro(f.clave);
                  setPagina(1);
                }}
                className={`rounded-control border p-2 text-center ${filtro === f.clave ? 'border-acento bg-acento/10' : 'border-borde hover:bg-superficie-2'}`}
              >
                <span className="block text-lg font-semibold cifras">{f.cantidad}</span>
                <span className="block text-xs text-texto-2">{f.etiqueta}</span>
              </button>
            ))}
          </div>
          <AbonosAlEntregar semana={s} />
          <div className="flex justify-end gap-2">
            <Boton
              variante="secundario"
              icono={<Printer className="size-4" aria-hidden />}
              disabled={filas.length === 0}
              onClick={() =>
                imprimirLista(
                  `Semana de cobro · ${filtro}`,
                  `${actual?.empresa.nombre ?? ''} · cobro del ${reglas.fechaCorta(s.fecha)} (periodo ${reglas.fechaCorta(s.desde)} – ${reglas.fechaCorta(s.hasta)}) · ${filas.length} cliente(s)`,
                  COLUMNAS,
                  celdas(),
                  [3, 4, 5],
                  null,
                )
              }
            >
              Imprimir
            </Boton>
            <Boton
              variante="secundario"
              icono={<Sheet className="size-4" aria-hidden />}
              disabled={filas.length === 0}
              onClick={() =>
                guardarXlsx(libroXlsx([{ nombre: `Cobro ${s.fecha}`, encabezados: COLUMNAS, filas: celdas(), dinero: [3, 4, 5] }]), reglasSemana.archivoSemana(s.fecha, filtro))
              }
            >
              Excel
            </Boton>
          </div>
          {filas.length === 0 ? (
            <p className="py-6 text-center text-sm text-texto-2">Nadie en esta lista.</p>
          ) : (
            <Tarjeta className="overflow-hidden">
              <ul aria-label="Clientes de la semana" className="divide-y divide-borde md:hidden">
                {pag.items.map((f, i) => {
                  const e = reglasSemana.etiquetaEstado(f);
                  return (
                    <li key={`${f.cliente_id}-${i}`}>
                      <button type="button" onClick={() => navegar(`/clientes/${f.cliente_id}`, { state: { volver: '/informes?ver=semana' } })} className="flex w-full justify-between gap-2 p-3 text-left">
                        <span className="min-w-0">
                          <span className="block truncate text-sm font-medium">{f.nombre}</span>
                          <span className="text-xs">
                            <span className={COLOR[e.color]}>{e.etiqueta}</span>
                            <span className="text-texto-2">{` · Mín. ${dinero(f.minimo)}${f.forma ? ` · ${f.forma}` : ''}${f.mora > 0 ? ` · Mora ${dinero(f.mora)}` : ''}`}</span>
                          </span>
                        </span>
                        <span className="text-sm cifras">{conMonto(f) ? dinero(f.monto) : '—'}</span>
                      </button>
                    </li>
                  );
                })}
              </ul>
              <table className="hidden w-full text-sm md:table">
                <thead className="bg-superficie-2 text-left text-xs text-texto-2">
                  <tr>
                    {['Cliente', 'Estado', 'Abonó', 'Mínimo', 'Forma', 'Cobró'].map((c) => (
                      <th key={c} className="px-3 py-2 font-medium">
                        {c}
                      </th>
                    ))}
                  </tr>
                </thead>
                <tbody className="divide-y divide-borde">
                  {pag.items.map((f, i) => {
                    const e = reglasSemana.etiquetaEstado(f);
                    return (
                      <tr key={`${f.cliente_id}-${i}`} className="cursor-pointer hover:bg-superficie-2" onClick={() => navegar(`/clientes/${f.cliente_id}`, { state: { volver: '/informes?ver=semana' } })}>
                        <td className="px-3 py-2">
                          <span className="block font-medium">{f.nombre}</span>
                          <span className="text-xs text-texto-2">{f.telefono ?? ''}</span>
                        </td>
                        <td className="px-3 py-2">
                          <span className={COLOR[e.color]}>{e.etiqueta}</span>
                          {f.mora > 0 && <span className="block text-xs text-texto-2">{`mora ${dinero(f.mora)}`}</span>}
                        </td>
                        <td className="px-3 py-2 cifras">{conMonto(f) ? dinero(f.monto) : '—'}</td>
                        <td className="px-3 py-2 cifras">{dinero(f.minimo)}</td>
                        <td className="px-3 py-2">{f.forma ?? '—'}</td>
                        <td className="px-3 py-2">{f.cobro_por ?? '—'}</td>
                      </tr>
                    );
                  })}
                </tbody>
              </table>
            </Tarjeta>
          )}
          <Paginador pagina={pag} alCambiar={setPagina} />
        </>
      )}
    </div>
  );
}
