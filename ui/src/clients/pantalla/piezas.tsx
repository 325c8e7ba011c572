// The dialogs and views the client file hosts (registration, editing, operations), kept apart
// from the screen so each can grow on its own.
import type { ReactNode } from 'react';
import type { Membresia } from '../../session/tipos';
import type { PiezasExpediente } from './ExpedienteCliente';

export function usePiezasExpediente(
  _miembro: Membresia | null,
  _creando: boolean,
  _setCreando: (v: boolean) => void,
): { expediente: PiezasExpediente; dialogos: ReactNode } {
  return { expediente: {}, dialogos: null };
}
