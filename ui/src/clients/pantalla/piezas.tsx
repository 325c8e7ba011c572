// The dialogs and views the client screen hosts (registration, editing, operations), kept apart
// from the screen so each can grow on its own.
import { useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import type { Membresia } from '../../session/tipos';
import { DialogoNuevoCliente } from '../formularios/DialogoNuevoCliente';
import { EdicionCliente } from '../formularios/EdicionCliente';
import { DialogoMovimiento } from '../historial/DialogoMovimiento';
import { PestanaAcciones } from '../operaciones/PestanaAcciones';
import type { PiezasExpediente } from './ExpedienteCliente';

export function usePiezasExpediente(
  miembro: Membresia | null,
  creando: boolean,
  setCreando: (v: boolean) => void,
): { expediente: PiezasExpediente; dialogos: ReactNode } {
  const navegar = useNavigate();
  const [registro, setRegistro] = useState<{ cliente: number; id: number } | null>(null);
  if (!miembro) return { expediente: {}, dialogos: null };
  return {
    expediente: {
      edicion: (expediente, listo) => <EdicionCliente expediente={expediente} miembro={miembro} listo={listo} />,
      acciones: (expediente) => <PestanaAcciones expediente={expediente} miembro={miembro} />,
      verRegistro: (expediente, id) => setRegistro({ cliente: expediente.cliente.id, id }),
    },
    dialogos: (
      <>
        <DialogoNuevoCliente miembro={miembro} abierto={creando} alCambiar={setCreando} alCrear={(id) => navegar(`/clientes/${id}`)} />
        {registro && <DialogoMovimiento miembro={miembro} clienteId={registro.cliente} registroId={registro.id} alCerrar={() => setRegistro(null)} />}
      </>
    ),
  };
}
