// The left side of /cobranza: every client in Spanish name order, the search (name or folio),
// the week's badges, and keyboard movement so a cashier never needs the mouse.
import { Search } from 'lucide-react';
import { useEffect, useLayoutEffect, useMemo, useRef } from 'react';
import { nucleo } from '../common/nucleo';
import { Girador } from '../common/ui/Girador';
import { AVISO_CLIENTES_INCOMPLETOS, listaDeClientesIncompleta } from '../clients/api/lecturas';
import type { ClienteResumen } from '../clients/api/tipos';
import type { EstadoSemana } from './lecturas';
import { listaRecordada, recordarLista } from './lecturas';

interface Props {
  empresa: string;
  clientes: ClienteResumen[] | undefined;
  cargando: boolean;
  error: string | null;
  semana: Map<number, EstadoSemana>;
  busqueda: string;
  alBuscar(texto: string): void;
  elegido: number | null;
  alElegir(id: number): void;
  alAbrirExpediente(id: number): void;
}

export function ListaCobranza({ empresa, clientes, cargando, error, semana, busqueda, alBuscar, elegido, alElegir, alAbrirExpediente }: Props) {
  const ordenados = useMemo(() => (clientes ? (nucleo.ordenarClientesPorNombre(clientes) as ClienteResumen[]) : []), [clientes]);
  const filtrados = useMemo(() => nucleo.filtrarClientesCobranza(ordenados, busqueda) as ClienteResumen[], [ordenados, busqueda]);
  const contenedor = useRef<HTMLDivElement>(null);
  const folioBuscado = /^\d{1,9}$/.test(busqueda.trim()) ? Number(busqueda.trim()) : null;

  // The scroll offset comes back with the screen.
  useLayoutEffect(() => {
    if (contenedor.current) contenedor.current.scrollTop = listaRecordada(empresa).scrollTop;
  }, [empresa, clientes]);

  // The selected client is kept in view (also once the list arrives after the route's client).
  useEffect(() => {
    contenedor.current?.querySelector(`[data-cliente="${elegido}"]`)?.scrollIntoView({ block: 'nearest' });
  }, [elegido, filtrados]);

  function mover(e: React.KeyboardEvent, paso: number) {
    e.preventDefault();
    const vecino = nucleo.clienteVecino(filtrados, elegido, paso);
    if (vecino !== null && vecino !== undefined) alElegir(vecino);
  }

  function teclas(e: React.KeyboardEvent, enFila: boolean) {
    if (e.key === 'ArrowDown') mover(e, 1);
    else if (e.key === 'ArrowUp') mover(e, -1);
    else if (e.key === 'Enter' && elegido !== null && (enFila || e.currentTarget.tagName === 'INPUT')) {
      e.preventDefault();
      alAbrirExpediente(elegido);
    }
  }

  return (
    <>
      <div className="border-b border-borde p-3">
        <label className="relative block">
          <Search className="pointer-events-none absolute left-2.5 top-1/2 size-4 -translate-y-1/2 text-texto-2" aria-hidden />
          <input
            type="search"
            aria-label="Buscar cliente o folio"
            placeholder={`Buscar entre ${filtrados.length} cliente(s)…`}
            value={busqueda}
            onChange={(e) => alBuscar(e.target.value)}
            onKeyDown={(e) => teclas(e, false)}
            className="h-10 w-full rounded-control border border-borde bg-fondo pl-8 pr-3 text-sm outline-none focus:border-acento focus:ring-2 focus:ring-acento/30"
          />
        </label>
        {listaDeClientesIncompleta(clientes) && (
          <p role="note" className="mt-2 rounded-control bg-aviso-suave px-3 py-2 text-xs text-aviso">
            {AVISO_CLIENTES_INCOMPLETOS}
          </p>
        )}
      </div>
      <div
        ref={contenedor}
        className="min-h-0 flex-1 overflow-y-auto"
        data-testid="lista-cobranza"
        onScroll={(e) => recordarLista(empresa, { scrollTop: e.currentTarget.scrollTop })}
      >
        {cargando ? (
          <div className="flex items-center justify-center gap-2 p-6 text-sm text-texto-2">
            <Girador etiqueta="Cargando clientes" /> Cargando clientes…
          </div>
        ) : error ? (
          <p role="alert" className="p-6 text-sm text-peligro">
            {error}
          </p>
        ) : filtrados.length === 0 ? (
          <div className="flex flex-col items-center gap-2 p-6 text-center text-sm text-texto-2">
            <p>No encontramos clientes.</p>
            {/* Past the list's cut, a folio still opens its client straight from the service. */}
            {listaDeClientesIncompleta(clientes) && folioBuscado !== null && (
              <button type="button" className="text-acento underline-offset-2 hover:underline" onClick={() => alElegir(folioBuscado)}>
                Abrir el folio {folioBuscado}
              </button>
            )}
          </div>
        ) : (
          <ul role="listbox" aria-label="Clientes para cobrar">
            {filtrados.map((c) => (
              <FilaCliente
                key={c.id}
                cliente={c}
                estado={semana.get(c.id)}
                elegido={c.id === elegido}
                alElegir={() => alElegir(c.id)}
                alAbrir={() => alAbrirExpediente(c.id)}
                alTeclear={(e) => teclas(e, true)}
              />
            ))}
          </ul>
        )}
      </div>
    </>
  );
}

interface PropsFila {
  cliente: ClienteResumen;
  estado: EstadoSemana | undefined;
  elegido: boolean;
  alElegir(): void;
  alAbrir(): void;
  alTeclear(e: React.KeyboardEvent): void;
}

function FilaCliente({ cliente, estado, elegido, alElegir, alAbrir, alTeclear }: PropsFila) {
  const tinte =
    cliente.estadoCredito === 'Buro' ? 'bg-peligro-suave/60' : cliente.estadoCredito === 'Liquidado' ? 'bg-sky-100/70 dark:bg-sky-950/40' : '';
  const fila = useRef<HTMLLIElement>(null);
  // The selected row takes the focus when the selection moves by keyboard from another row.
  useEffect(() => {
    if (elegido && document.activeElement?.getAttribute('role') === 'option') fila.current?.focus();
  }, [elegido]);
  return (
    <li
      ref={fila}
      role="option"
      aria-selected={elegido}
      tabIndex={elegido ? 0 : -1}
      data-cliente={cliente.id}
      onClick={alElegir}
      onDoubleClick={alAbrir}
      onKeyDown={alTeclear}
      className={`flex cursor-pointer items-center gap-3 border-b border-borde/60 px-3 py-2.5 outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-acento ${tinte} ${
        elegido ? 'bg-acento/10 shadow-[inset_3px_0_0_var(--acento)]' : 'hover:bg-superficie-2'
      }`}
    >
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1.5">
          <span className="truncate text-sm font-medium">{cliente.nombre}</span>
          {estado === 'Pago' && <span className="shrink-0 rounded-full bg-exito/15 px-1.5 text-xs font-medium text-exito"> Pagó</span>}
          {estado === 'Falta' && <span className="shrink-0 rounded-full bg-peligro/15 px-1.5 text-xs font-medium text-peligro"> Falta</span>}
        </div>
        <div className="text-xs text-texto-2">
          Folio {cliente.id}
          {cliente.estadoCredito === 'Buro' ? ' · En buró' : cliente.estadoCredito === 'Liquidado' ? ' · Liquidado' : ''}
        </div>
      </div>
      <span className="cifras shrink-0 text-sm">{nucleo.formatoMoneda(cliente.saldoActual)}</span>
    </li>
  );
}
