// The client list: search by name or folio, the four state filters, the special list's summary
// and order for "Buró" and "Liquidados", and rows virtualised so thousands scroll smoothly.
import { useVirtualizer } from '@tanstack/react-virtual';
import { Plus, Search } from 'lucide-react';
import { useDeferredValue, useEffect, useMemo, useRef, useState } from 'react';
import { Link } from 'react-router';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { Girador } from '../../common/ui/Girador';
import { useClientes } from '../api/consultas';
import { AVISO_CLIENTES_INCOMPLETOS, listaDeClientesIncompleta } from '../api/lecturas';
import { useListasEspeciales } from '../api/listas';
import type { ClienteResumen } from '../api/tipos';
import { reglas, type Tramo } from '../reglas';
import { Insignia, tonoDeEstado } from './Insignia';

export const FILTROS = [
  { estado: '', titulo: 'Todos' },
  { estado: 'Activo', titulo: 'Activos' },
  { estado: 'Buro', titulo: 'Buró' },
  { estado: 'Liquidado', titulo: 'Liquidados' },
] as const;

const LISTA = 'clientes';

interface Fila {
  cliente: ClienteResumen;
  detalle: Tramo[];
}

interface Props {
  empresa: string;
  elegido: number | null;
  puedeCrear: boolean;
  alCrear(): void;
}

export function ListaClientes({ empresa, elegido, puedeCrear, alCrear }: Props) {
  const clientes = useClientes(empresa);
  const [texto, setTexto] = useState('');
  const [filtro, setFiltro] = useState<string>('');
  const busqueda = useDeferredValue(texto);
  const especial = filtro === 'Buro' || filtro === 'Liquidado';
  const listas = useListasEspeciales(empresa, especial);

  // The list is handed to the rules module once per read; each keystroke sends only its text.
  const guardada = useMemo(() => {
    if (!clientes.data) return null;
    // Only the fields the search reads cross into the module (the reader leaves the rest empty).
    reglas.fijarListaDeBusqueda(
      LISTA,
      clientes.data.map(({ id, nombre, estadoCredito }) => ({ id, nombre, estadoCredito }) as ClienteResumen),
    );
    return clientes.data;
  }, [clientes.data]);

  const vista = useMemo(() => {
    if (!guardada) return { filas: [] as Fila[], resumen: null as string | null };
    const encontrados = reglas.buscarEnLista(LISTA, busqueda, filtro).map((i) => guardada[i]);
    if (!especial || !listas.data) return { filas: encontrados.map((cliente) => ({ cliente, detalle: [] })), resumen: null };
    const porId = new Map(encontrados.map((c) => [c.id, c]));
    const v = reglas.vistaListaEspecial(
      encontrados.map((c) => c.id),
      listas.data,
      filtro,
    );
    return { filas: v.clientes.map((x) => ({ cliente: porId.get(x.id)!, detalle: x.detalle })), resumen: v.resumen };
  }, [guardada, busqueda, filtro, especial, listas.data]);

  const total = clientes.data?.length ?? 0;

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex flex-col gap-3 border-b border-borde p-3">
        <div className="flex items-center justify-between gap-2">
          <p className="text-sm text-texto-2 cifras" aria-live="polite">
            {clientes.data ? `${vista.filas.length} de ${total} cliente(s)` : ' '}
          </p>
          {puedeCrear && (
            <Boton icono={<Plus className="size-4" aria-hidden />} onClick={alCrear} className="h-9">
              Nuevo
            </Boton>
          )}
        </div>
        <label className="relative block">
          <span className="sr-only">Buscar cliente</span>
          <Search className="pointer-events-none absolute left-3 top-1/2 size-4 -translate-y-1/2 text-texto-2" aria-hidden />
          <input
            type="search"
            aria-label="Buscar cliente"
            placeholder="Buscar por nombre o folio…"
            value={texto}
            onChange={(e) => setTexto(e.target.value)}
            className="h-10 w-full rounded-control border border-borde bg-superficie pl-9 pr-3 text-sm text-texto placeholder:text-texto-2/70 focus:border-acento focus:outline-none focus:ring-2 focus:ring-acento/25"
          />
        </label>
        <div role="group" aria-label="Filtrar por estado" className="grid grid-cols-4 gap-1 rounded-control bg-superficie-2 p-1">
          {FILTROS.map((f) => (
            <button
              key={f.estado}
              type="button"
              aria-pressed={filtro === f.estado}
              onClick={() => setFiltro(f.estado)}
              className="h-8 rounded-[5px] px-1 text-xs font-medium text-texto-2 hover:text-texto aria-pressed:bg-superficie aria-pressed:text-texto aria-pressed:shadow-sm"
            >
              {f.titulo}
            </button>
          ))}
        </div>
        {listaDeClientesIncompleta(clientes.data) && (
          <p role="note" className="rounded-control bg-aviso-suave px-3 py-2 text-xs text-aviso">
            {AVISO_CLIENTES_INCOMPLETOS}
          </p>
        )}
        {especial && (listas.isError ? <Alerta texto={listas.error.message} /> : vista.resumen && <p className="text-xs text-texto-2 cifras">{vista.resumen}</p>)}
      </div>
      {clientes.isPending ? (
        <div className="flex flex-1 items-center justify-center gap-2 p-6 text-sm text-texto-2">
          <Girador etiqueta="Cargando clientes" className="size-5 text-acento" />
          <span aria-hidden>Cargando clientes</span>
        </div>
      ) : clientes.isError ? (
        <div className="p-3">
          <Alerta texto={clientes.error.message} />
        </div>
      ) : total === 0 ? (
        <p className="p-6 text-center text-sm text-texto-2">Todavía no hay clientes. Da de alta el primero con “Nuevo”.</p>
      ) : vista.filas.length === 0 ? (
        <p className="p-6 text-center text-sm text-texto-2">Ningún cliente coincide con la búsqueda.</p>
      ) : (
        <FilasVirtuales filas={vista.filas} elegido={elegido} />
      )}
    </div>
  );
}

function FilasVirtuales({ filas, elegido }: { filas: Fila[]; elegido: number | null }) {
  const contenedor = useRef<HTMLDivElement>(null);
  const virtual = useVirtualizer({
    count: filas.length,
    getScrollElement: () => contenedor.current,
    estimateSize: (i) => (filas[i].detalle.length ? 78 : 62),
    overscan: 8,
    getItemKey: (i) => filas[i].cliente.id,
  });
  // A file opened from elsewhere (or a filter change) keeps the chosen client in sight.
  const posicion = elegido === null ? -1 : filas.findIndex((f) => f.cliente.id === elegido);
  useEffect(() => {
    if (posicion >= 0) virtual.scrollToIndex(posicion, { align: 'auto' });
  }, [posicion, virtual]);
  return (
    <div ref={contenedor} className="min-h-0 flex-1 overflow-y-auto" data-testid="lista-clientes">
      <ul aria-label="Clientes" style={{ height: virtual.getTotalSize(), position: 'relative' }}>
        {virtual.getVirtualItems().map((fila) => {
          const { cliente, detalle } = filas[fila.index];
          const actual = cliente.id === elegido;
          return (
            <li
              key={fila.key}
              data-index={fila.index}
              ref={virtual.measureElement}
              style={{ position: 'absolute', top: 0, left: 0, width: '100%', transform: `translateY(${fila.start}px)` }}
            >
              <Link
                to={`/clientes/${cliente.id}`}
                aria-current={actual ? 'page' : undefined}
                className={`flex items-center gap-3 border-b border-borde px-3 py-2.5 hover:bg-superficie-2 focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-foco ${actual ? 'bg-acento-suave hover:bg-acento-suave' : ''}`}
              >
                <div className="min-w-0 flex-1">
                  <p className="truncate text-sm font-medium">{cliente.nombre}</p>
                  <p className="text-xs text-texto-2 cifras">Folio {cliente.id}</p>
                  {detalle.length > 0 && (
                    <p className="truncate text-xs text-texto-2 cifras">
                      {detalle.map((t, i) => (t.negrita ? <strong key={i} className="text-texto">{t.texto}</strong> : <span key={i}>{t.texto}</span>))}
                    </p>
                  )}
                </div>
                <div className="flex shrink-0 flex-col items-end gap-1">
                  <span className="text-sm font-semibold cifras">{reglas.formatoMoneda(cliente.saldoActual)}</span>
                  <Insignia tono={tonoDeEstado(cliente.estadoCredito)}>{reglas.etiquetaDe(reglas.estadosCliente, cliente.estadoCredito)}</Insignia>
                </div>
              </Link>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
