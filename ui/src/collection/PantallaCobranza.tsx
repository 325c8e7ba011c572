// /cobranza and /cobranza/:id: the clients beside the chosen client's collection panel; on
// narrow windows one side at a time. Keyboard: arrows move through the clients, Arrow Right
// goes to the panel's registration button, Arrow Left back to the search box.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { hoyDeEmpresa } from '../common/fechas';
import { nucleo } from '../common/nucleo';
import { useClientes } from '../clients/api/consultas';
import type { ClienteResumen, Expediente } from '../clients/api/tipos';
import { useSesion } from '../session/sesion';
import { DialogoCobro } from './DialogoCobro';
import { DialogoPagoAnterior } from './DialogoPagoAnterior';
import { listaRecordada, recordarLista, useEstadoSemana } from './lecturas';
import { ListaCobranza } from './ListaCobranza';
import { PanelCobro, type TipoCobro } from './PanelCobro';

type Abierto = { que: 'cobro'; tipo: TipoCobro; expediente: Expediente } | { que: 'anterior'; fecha: string; expediente: Expediente } | null;

export function PantallaCobranza() {
  const { actual } = useSesion();
  const { id } = useParams();
  const navegar = useNavigate();
  const empresa = actual?.empresa;
  const idRuta = id && /^\d+$/.test(id) ? Number(id) : null;
  const [busqueda, setBusqueda] = useState(() => (empresa ? listaRecordada(empresa.id).busqueda : ''));
  const [abierto, setAbierto] = useState<Abierto>(null);
  const clientes = useClientes(empresa?.id ?? '');
  const cobro = empresa ? nucleo.cobroDelPeriodo(hoyDeEmpresa(empresa), empresa.diaCobro, empresa.periodo) : '';
  const semana = useEstadoSemana(empresa?.id ?? '', cobro);
  const panel = useRef<HTMLElement>(null);
  const lista = useRef<HTMLElement>(null);

  // After a dialog the cashier goes on from the search box (Arrow Down to the next client).
  function cerrarDialogo() {
    setAbierto(null);
    setTimeout(() => lista.current?.querySelector<HTMLInputElement>('input[type=search]')?.focus(), 0);
  }

  // Sorted once per list read and filtered once per search: not again on every click or dialog
  // (each pass carries the whole list into the rules module).
  const ordenados = useMemo(() => (clientes.data ? (nucleo.ordenarClientesPorNombre(clientes.data) as ClienteResumen[]) : []), [clientes.data]);
  const filtrados = useMemo(() => nucleo.filtrarClientesCobranza(ordenados, busqueda) as ClienteResumen[], [ordenados, busqueda]);
  const elegido = clientes.data ? (nucleo.clienteElegido(filtrados, idRuta, empresa ? listaRecordada(empresa.id).id : null) ?? null) : idRuta;

  // Without a client in the route on a wide screen, the selection still shows its panel.
  useEffect(() => {
    if (empresa && elegido !== null) recordarLista(empresa.id, { id: elegido });
  }, [empresa, elegido]);

  if (!actual || !empresa) return null;

  function elegir(idCliente: number) {
    recordarLista(empresa!.id, { id: idCliente });
    navegar(`/cobranza/${idCliente}`);
  }

  function teclas(e: React.KeyboardEvent) {
    if (abierto) return;
    if (e.key === 'ArrowRight' && lista.current?.contains(e.target as Node)) {
      const boton = panel.current?.querySelector<HTMLButtonElement>('[data-registro]:not(:disabled)');
      if (boton) {
        e.preventDefault();
        boton.focus();
      }
    } else if (e.key === 'ArrowLeft' && panel.current?.contains(e.target as Node) && (e.target as HTMLElement).tagName === 'BUTTON') {
      e.preventDefault();
      lista.current?.querySelector<HTMLInputElement>('input[type=search]')?.focus();
    }
  }

  const mostrarPanel = idRuta !== null;
  return (
    <div className="flex h-full min-h-0" onKeyDown={teclas}>
      <section
        ref={lista}
        aria-label="Clientes"
        className={`${mostrarPanel ? 'hidden md:flex' : 'flex'} w-full shrink-0 flex-col border-r border-borde bg-superficie md:w-[340px]`}
      >
        <ListaCobranza
          empresa={empresa.id}
          clientes={clientes.data}
          cargando={clientes.isPending}
          // A list already read stays when reading it again fails (captures go on offline).
          error={clientes.isError && !clientes.data ? clientes.error.message || 'No se pudo cargar la lista de clientes.' : null}
          semana={semana.data ?? new Map()}
          busqueda={busqueda}
          alBuscar={(t) => {
            setBusqueda(t);
            recordarLista(empresa.id, { busqueda: t, scrollTop: 0 });
          }}
          elegido={elegido}
          alElegir={elegir}
          alAbrirExpediente={(c) => navegar(`/clientes/${c}`, { state: { volver: `/cobranza/${c}` } })}
        />
      </section>
      <section ref={panel} aria-label="Cobro del cliente" className={`${mostrarPanel ? 'flex' : 'hidden md:flex'} min-w-0 flex-1 flex-col overflow-y-auto`}>
        {elegido !== null ? (
          <PanelCobro
            key={elegido}
            miembro={actual}
            id={elegido}
            alRegistrar={(tipo, expediente) => setAbierto({ que: 'cobro', tipo, expediente })}
            alPagoAnterior={(fecha, expediente) => setAbierto({ que: 'anterior', fecha, expediente })}
            alAbrirExpediente={() => navegar(`/clientes/${elegido}`, { state: { volver: `/cobranza/${elegido}` } })}
          />
        ) : (
          <p className="m-auto max-w-xs p-6 text-center text-sm text-texto-2">Elige un cliente para registrar su cobro.</p>
        )}
      </section>
      {abierto?.que === 'cobro' && <DialogoCobro miembro={actual} expediente={abierto.expediente} tipo={abierto.tipo} alCerrar={cerrarDialogo} />}
      {abierto?.que === 'anterior' && (
        <DialogoPagoAnterior miembro={actual} expediente={abierto.expediente} fecha={abierto.fecha} alCerrar={cerrarDialogo} />
      )}
    </div>
  );
}
