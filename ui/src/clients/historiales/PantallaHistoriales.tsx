// The payment history screen: filters, range and quick periods, the individual view (a client
// list and that client's calendar) and the joint view (every filtered client by date).
import { useQueryClient } from '@tanstack/react-query';
import { useEffect, useMemo, useState } from 'react';
import { useLocation, useNavigate, useParams } from 'react-router';
import { Paginador } from '../../common/Paginador';
import { paginar } from '../../common/paginar';
import { hoyDeEmpresa } from '../../common/fechas';
import { nucleo } from '../../common/nucleo';
import { Alerta } from '../../common/ui/Alerta';
import { Boton } from '../../common/ui/Boton';
import { CargandoCentrado } from '../../common/ui/Girador';
import { useSesion } from '../../session/sesion';
import type { Membresia } from '../../session/tipos';
import { useClasificaciones, useClientes } from '../api/consultas';
import { reglas } from '../reglas';
import { estadoInicial, rangoValido, recordar, type EstadoHistoriales, type PedidoHistoriales } from './estado';
import { HistorialCliente } from './HistorialCliente';
import { HistorialConjunto } from './HistorialConjunto';
import { clientesAExportar, exportarHistorial } from './exportar';
import { cargarPagosRango, clavePagosRango, usePagosRango, useVistaConjunta } from './lecturas';
import { useHistorialCreditos } from './creditos';
import { DialogoCreditosCliente } from './DialogoCreditosCliente';
import { DialogoMovimiento } from '../historial/DialogoMovimiento';
import { claves } from '../../common/datos/claves';
import type { ClienteResumen } from '../../common/nucleo';
import { FileSpreadsheet } from 'lucide-react';
import { toast } from 'sonner';

const ESTADOS: [string, string][] = [
  ['Activo', 'Estado: Activos'],
  ['Buro', 'Estado: En buró'],
  ['Liquidado', 'Estado: Liquidados'],
  ['Todos', 'Estado: Todos'],
];
const control = 'h-9 rounded-control border border-borde bg-superficie px-2 text-sm';

export function PantallaHistoriales() {
  const { actual } = useSesion();
  if (!actual) return null;
  return <Pantalla key={actual.empresa.id} miembro={actual} />;
}

function Pantalla({ miembro }: { miembro: Membresia }) {
  const empresa = miembro.empresa;
  const hoy = hoyDeEmpresa(empresa);
  const { id } = useParams();
  const navegar = useNavigate();
  const { state: deOtraPantalla } = useLocation() as { state: PedidoHistoriales | null };
  const [e, setE] = useState<EstadoHistoriales>(() => estadoInicial(empresa.id, hoy, empresa.diaCobro, deOtraPantalla));
  const cambiar = (parte: Partial<EstadoHistoriales>) => setE((x) => ({ ...x, ...parte }));
  useEffect(() => recordar(empresa.id, e), [empresa.id, e]);
  const [pagina, setPagina] = useState(1);

  const clientes = useClientes(empresa.id);
  const clasificaciones = useClasificaciones(empresa.id);
  const valido = rangoValido(e);
  const consultas = useQueryClient();
  const [exportando, setExportando] = useState(false);
  const historial = useHistorialCreditos(empresa.id, miembro.rol === 'administrador');
  const cambios = useMemo(() => (historial.data ? nucleo.clasificarCreditos(historial.data, empresa.diaCobro, empresa.periodo) : []), [historial.data, empresa.diaCobro, empresa.periodo]);
  const prestamos = historial.data?.prestamos ?? null;
  const [viendoCreditos, setViendoCreditos] = useState<ClienteResumen | null>(null);
  const [movimiento, setMovimiento] = useState<{ cliente: number; registro: number } | null>(null);

  const filtrados = useMemo(
    () => nucleo.filtrarClientesHistorial(clientes.data ?? [], e.busqueda, e.estado, e.clasificacionId),
    [clientes.data, e.busqueda, e.estado, e.clasificacionId],
  );
  const deRuta = id && /^\d+$/.test(id) ? Number(id) : null;
  const pedido = deRuta ?? e.clienteId;
  const elegido = filtrados.find((c) => c.id === pedido) ?? filtrados[0] ?? null;
  const lista = paginar(filtrados, pagina);
  // The individual view reads only the chosen client's records; the count of dates over every
  // filtered client comes from the service's joint view without cells.
  const pagos = usePagosRango(empresa.id, e.inicio, e.fin, elegido?.id ?? null, valido && !e.vistaTodos && elegido != null);
  const idsFiltrados = useMemo(() => filtrados.map((c) => c.id), [filtrados]);
  const fechasEnRango = useVistaConjunta(empresa.id, e.inicio, e.fin, idsFiltrados, [], valido && !e.vistaTodos && filtrados.length > 0);
  // The client shown is the one remembered for the next visit.
  const mostrado = elegido?.id ?? null;
  useEffect(() => {
    if (mostrado != null) setE((x) => (x.clienteId === mostrado ? x : { ...x, clienteId: mostrado }));
  }, [mostrado]);

  const elegir = (cliente: number) => {
    cambiar({ clienteId: cliente, vistaTodos: false });
    navegar(`/historiales/${cliente}`);
  };
  const exportar = async () => {
    if (!valido) {
      toast.warning('Revisa que la fecha de inicio no sea mayor que la fecha final.');
      return;
    }
    const { clientes: lista, solo } = clientesAExportar({
      todos: clientes.data ?? [],
      filtrados,
      elegido,
      vistaTodos: e.vistaTodos,
      exportarTodos: e.exportarTodos,
      busqueda: e.busqueda,
      clasificacionId: e.clasificacionId,
    });
    setExportando(true);
    let registros;
    try {
      // One client's records, or every client's: those already read, else read now.
      const delCliente = solo ? lista[0]!.id : null;
      registros = await consultas.fetchQuery({
        queryKey: clavePagosRango(empresa.id, e.inicio, e.fin, delCliente),
        queryFn: () => cargarPagosRango(empresa.id, e.inicio, e.fin, delCliente),
      });
    } catch (x) {
      toast.error(x instanceof Error && x.message ? x.message : 'No se pudo generar el archivo Excel.');
      return;
    } finally {
      setExportando(false);
    }
    exportarHistorial({
      datos: { clientes: lista, pagos: registros, diaCobro: empresa.diaCobro, periodo: empresa.periodo, desde: e.inicio, hasta: e.fin, hoy },
      solo,
      clasificaciones: clasificaciones.data ?? [],
      clasificacionId: e.clasificacionId,
    });
  };
  const abrirRegistro = (cliente: number, registro: number) => setMovimiento({ cliente, registro });

  return (
    <div className="flex flex-col gap-3 p-4 md:p-6">
      <div className="flex flex-wrap items-end gap-2">
        <label className="flex min-w-48 flex-1 flex-col gap-1 text-xs text-texto-2">
          Buscar cliente o folio
          <input type="search" className={control} placeholder="Nombre o folio…" value={e.busqueda} onChange={(x) => cambiar({ busqueda: x.target.value })} />
        </label>
        <Boton variante="secundario" className="h-9" icono={<FileSpreadsheet className="size-4" aria-hidden />} ocupado={exportando} disabled={filtrados.length === 0 || exportando} onClick={() => void exportar()}>
          Excel
        </Boton>
        <select aria-label="Estado" className={control} value={e.estado} onChange={(x) => cambiar({ estado: x.target.value })}>
          {ESTADOS.map(([v, t]) => (
            <option key={v} value={v}>
              {t}
            </option>
          ))}
        </select>
        <select
          aria-label="Clasificación"
          className={control}
          value={e.clasificacionId ?? ''}
          onChange={(x) => cambiar({ clasificacionId: x.target.value ? Number(x.target.value) : null })}
        >
          <option value="">Clasificación: Todas</option>
          {(clasificaciones.data ?? []).map((c) => (
            <option key={c.id} value={c.id}>
              {c.nombre}
            </option>
          ))}
        </select>
      </div>
      <div className="flex flex-wrap items-end gap-2">
        <div className="flex gap-1" role="group" aria-label="Periodos rápidos">
          {[3, 6, 9].map((n) => {
            const r = nucleo.rangoDeMeses(hoy, empresa.diaCobro, n);
            const marcado = r.inicio === e.inicio && r.fin === e.fin;
            return (
              <Boton key={n} variante={marcado ? 'principal' : 'secundario'} className="h-9" aria-pressed={marcado} onClick={() => cambiar({ inicio: r.inicio, fin: r.fin, mesesPreset: n })}>
                {n} meses
              </Boton>
            );
          })}
        </div>
        <label className="flex h-9 items-center gap-2 text-sm">
          <input type="checkbox" checked={e.vistaTodos || e.exportarTodos} disabled={e.vistaTodos} onChange={(x) => cambiar({ exportarTodos: x.target.checked })} />
          Exportar todos
        </label>
        <div className="flex gap-2">
          <label className="flex min-w-0 flex-1 flex-col gap-1 text-xs text-texto-2">
            Desde
            <input type="date" className={control} value={e.inicio} onChange={(x) => cambiar({ inicio: x.target.value, mesesPreset: null })} />
          </label>
          <label className="flex min-w-0 flex-1 flex-col gap-1 text-xs text-texto-2">
            Hasta
            <input type="date" className={control} value={e.fin} onChange={(x) => cambiar({ fin: x.target.value, mesesPreset: null })} />
          </label>
        </div>
      </div>
      {!valido && <Alerta texto="La fecha de inicio no puede ser mayor que la fecha final." />}
      <div className="flex flex-wrap items-center justify-between gap-2 rounded-control bg-superficie-2 px-3 py-2 text-sm">
        <span>{e.vistaTodos ? 'Vista conjunta · Excel exporta los clientes filtrados' : 'Vista individual'}</span>
        <Boton variante="secundario" className="h-8" onClick={() => cambiar({ vistaTodos: !e.vistaTodos })}>
          {e.vistaTodos ? 'Vista individual' : 'Ver todos'}
        </Boton>
      </div>

      {historial.isPending && <p className="text-xs text-texto-2">Verificando préstamos vigentes y cambios de crédito…</p>}
      {historial.isError && (
        <div className="flex flex-wrap items-center gap-2 rounded-control bg-aviso-suave px-3 py-2 text-sm text-aviso">
          No se pudieron verificar los créditos. Las fechas mostradas son las de la ficha.{' '}
          <Boton variante="secundario" className="h-8" ocupado={historial.isFetching} onClick={() => void historial.refetch()}>
            Reintentar
          </Boton>
        </div>
      )}
      {movimiento && (
        <DialogoMovimiento
          miembro={miembro}
          clienteId={movimiento.cliente}
          registroId={movimiento.registro}
          alCerrar={() => {
            setMovimiento(null);
            // A correction changes the range's records: read them again.
            void consultas.invalidateQueries({ queryKey: claves.historiales(empresa.id) });
          }}
        />
      )}
      <DialogoCreditosCliente
        cliente={viendoCreditos}
        cambios={cambios}
        inicio={viendoCreditos ? nucleo.inicioDeCredito(viendoCreditos, prestamos ?? []) : null}
        alCerrar={() => setViendoCreditos(null)}
      />
      {clientes.isPending ? (
        <CargandoCentrado etiqueta="Cargando clientes" />
      ) : clientes.isError ? (
        <Alerta texto={clientes.error.message} />
      ) : e.vistaTodos ? (
        !valido ? (
          <p className="text-sm text-texto-2">Ajusta el rango de fechas para ver los historiales.</p>
        ) : (
          <HistorialConjunto
            empresa={empresa.id}
            clientes={filtrados}
            prestamos={prestamos}
            cambios={cambios}
            alVerCreditos={setViendoCreditos}
            inicio={e.inicio}
            fin={e.fin}
            alElegir={elegir}
            alAbrirRegistro={abrirRegistro}
          />
        )
      ) : (
        <div className="grid gap-4 md:grid-cols-[18rem_1fr]">
          <section aria-label="Clientes del historial" className={`flex flex-col gap-2 ${deRuta ? 'hidden md:flex' : ''}`}>
            <p className="text-xs text-texto-2 cifras">
              Clientes: {filtrados.length} · Fechas en rango: {fechasEnRango.data?.fechas.length ?? '…'}
            </p>
            {filtrados.length === 0 ? (
              <p className="text-sm text-texto-2">No hay clientes con ese filtro.</p>
            ) : (
              <ul className="flex flex-col gap-1">
                {lista.items.map((c) => (
                  <li key={c.id}>
                    <button
                      type="button"
                      aria-current={elegido?.id === c.id || undefined}
                      onClick={() => elegir(c.id)}
                      className={`flex w-full items-center justify-between gap-2 rounded-control border px-3 py-2 text-left text-sm ${elegido?.id === c.id ? 'border-acento bg-acento-suave' : 'border-borde bg-superficie hover:bg-superficie-2'}`}
                    >
                      <span className="min-w-0">
                        <span className="block truncate font-medium">{c.nombre}</span>
                        <span className="block text-xs text-texto-2">
                          Folio {c.id} · {reglas.etiquetaDe(reglas.estadosCliente, c.estadoCredito)}
                        </span>
                      </span>
                      <span className="shrink-0 cifras">{reglas.formatoMoneda(c.saldoActual)}</span>
                    </button>
                  </li>
                ))}
              </ul>
            )}
            <Paginador pagina={lista} alCambiar={setPagina} />
          </section>
          <section aria-label="Historial del cliente" className={deRuta ? '' : 'hidden md:block'}>
            {!valido ? (
              <p className="text-sm text-texto-2">Ajusta las fechas arriba para ver el calendario.</p>
            ) : !elegido ? (
              <p className="text-sm text-texto-2">Selecciona un cliente para consultar su historial.</p>
            ) : pagos.isPending ? (
              <CargandoCentrado etiqueta="Cargando historial" />
            ) : pagos.isError ? (
              <Alerta texto={pagos.error.message} />
            ) : (
              <HistorialCliente
                empresa={empresa.id}
                cliente={elegido}
                pagos={pagos.data}
                diaCobro={empresa.diaCobro}
                periodo={empresa.periodo}
                inicio={e.inicio}
                fin={e.fin}
                hoy={hoy}
                prestamos={prestamos}
                cambios={cambios}
                alVerCreditos={() => setViendoCreditos(elegido)}
                alAbrirRegistro={(registro) => abrirRegistro(elegido.id, registro)}
              />
            )}
          </section>
        </div>
      )}
    </div>
  );
}
