// The dialogs and views the client screen hosts (registration, editing, operations), kept apart
// from the screen so each can grow on its own.
import { useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import type { Membresia } from '../../session/tipos';
import { DialogoNuevoCliente } from '../formularios/DialogoNuevoCliente';
import { EdicionCliente } from '../formularios/EdicionCliente';
import { DialogoMovimiento } from '../historial/DialogoMovimiento';
import { DialogoCancelarCredito } from '../operaciones/DialogoCancelarCredito';
import { PestanaAcciones } from '../operaciones/PestanaAcciones';
import { tienePermiso } from '../../session/membresias';
import { Boton } from '../../common/ui/Boton';
import type { ClienteConCreditos, Disposicion } from '../api/tipos';
import type { PiezasExpediente } from './ExpedienteCliente';

export function usePiezasExpediente(
  miembro: Membresia | null,
  creando: boolean,
  setCreando: (v: boolean) => void,
): { expediente: PiezasExpediente; dialogos: ReactNode } {
  const navegar = useNavigate();
  const [registro, setRegistro] = useState<{ cliente: number; id: number } | null>(null);
  const [cancelando, setCancelando] = useState<{ expediente: ClienteConCreditos; credito: Disposicion } | null>(null);
  if (!miembro) return { expediente: {}, dialogos: null };
  return {
    expediente: {
      edicion: (expediente, listo) => <EdicionCliente expediente={expediente} miembro={miembro} listo={listo} />,
      acciones: (expediente) => <PestanaAcciones expediente={expediente} miembro={miembro} />,
      verRegistro: (expediente, id) => setRegistro({ cliente: expediente.cliente.id, id }),
      // An active credit of an active client can be cancelled with its refund.
      accionDeCredito: (expediente) => (credito) =>
        credito.estado === 'Activa' && expediente.cliente.estadoCredito === 'Activo' && tienePermiso(miembro, 'credito_cancelar') ? (
          <Boton variante="enlace" className="mt-2 text-peligro" onClick={() => setCancelando({ expediente, credito })}>
            Cancelar crédito (devolución)
          </Boton>
        ) : null,
    },
    dialogos: (
      <>
        <DialogoNuevoCliente miembro={miembro} abierto={creando} alCambiar={setCreando} alCrear={(id) => navegar(`/clientes/${id}`)} />
        {cancelando && <DialogoCancelarCredito {...cancelando} miembro={miembro} alCerrar={() => setCancelando(null)} />}
        {registro && <DialogoMovimiento miembro={miembro} clienteId={registro.cliente} registroId={registro.id} alCerrar={() => setRegistro(null)} />}
      </>
    ),
  };
}
