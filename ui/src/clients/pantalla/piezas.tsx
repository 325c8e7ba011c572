// The dialogs and views the client screen hosts (registration, editing, operations), kept apart
// from the screen so each can grow on its own.
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import type { Membresia } from '../../session/tipos';
import { DialogoNuevoCliente } from '../formularios/DialogoNuevoCliente';
import { EdicionCliente } from '../formularios/EdicionCliente';
import type { PiezasExpediente } from './ExpedienteCliente';

export function usePiezasExpediente(
  miembro: Membresia | null,
  creando: boolean,
  setCreando: (v: boolean) => void,
): { expediente: PiezasExpediente; dialogos: ReactNode } {
  const navegar = useNavigate();
  if (!miembro) return { expediente: {}, dialogos: null };
  return {
    expediente: {
      edicion: (expediente, listo) => <EdicionCliente expediente={expediente} miembro={miembro} listo={listo} />,
    },
    dialogos: <DialogoNuevoCliente miembro={miembro} abierto={creando} alCambiar={setCreando} alCrear={(id) => navegar(`/clientes/${id}`)} />,
  };
}
