// /clientes and /clientes/:id: the client list beside the chosen client's file; on narrow
// windows one side at a time.
import { useState } from 'react';
import { useLocation, useNavigate, useParams } from 'react-router';
import { tienePermiso } from '../../session/membresias';
import { useSesion } from '../../session/sesion';
import { ExpedienteCliente } from './ExpedienteCliente';
import { ListaClientes } from './ListaClientes';
import { usePiezasExpediente } from './piezas';

export function PantallaClientes() {
  const { actual } = useSesion();
  const { id } = useParams();
  const navegar = useNavigate();
  const { state } = useLocation() as { state: { volver?: string } | null };
  const [creando, setCreando] = useState(false);
  const piezas = usePiezasExpediente(actual, creando, setCreando);
  if (!actual) return null;
  const elegido = id && /^\d+$/.test(id) ? Number(id) : null;
  // The file opened from another screen returns there.
  const volver = () => navegar(state?.volver ?? '/clientes');
  return (
    <div className="flex h-full min-h-0">
      <section
        aria-label="Lista de clientes"
        className={`${elegido ? 'hidden md:flex' : 'flex'} w-full shrink-0 flex-col border-r border-borde bg-superficie md:w-[360px]`}
      >
        <ListaClientes empresa={actual.empresa.id} elegido={elegido} puedeCrear={tienePermiso(actual, 'clientes_editar')} alCrear={() => setCreando(true)} />
      </section>
      <section aria-label="Expediente del cliente" className={`${elegido ? 'flex' : 'hidden md:flex'} min-w-0 flex-1 flex-col overflow-y-auto`}>
        {elegido ? (
          <ExpedienteCliente key={elegido} miembro={actual} id={elegido} alVolver={volver} conRegreso={Boolean(state?.volver)} piezas={piezas.expediente} />
        ) : (
          <p className="m-auto max-w-xs p-6 text-center text-sm text-texto-2">Elige un cliente de la lista para ver su expediente.</p>
        )}
      </section>
      {piezas.dialogos}
    </div>
  );
}
