// The pieces that run for the current business whatever screen shows, mounted once with
// the shell (and dropped with it when the business changes or the member signs out).
// Each module registers its piece here, one line each (see fondo.ts):
//   - the dialog about collections not yet in any cash cut (shift close);
//   - the refresh of the late-clients query every 60 s and on window focus (late collection);
//   - the replay of the capture queue (offline capture);
//   - the administrator's daily automatic backup (backups).
// The device re-registration on visibility and reconnection is mounted by the gate beside
// the shell.
import { useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { piezaRespaldoDelDia } from '../exchange/fondo';
import { piezaSubidaCola } from '../offline/subida';
import { useSesion } from '../session/sesion';
import { iniciarPiezas, registrarPieza } from './fondo';

registrarPieza(piezaSubidaCola);
registrarPieza(piezaRespaldoDelDia);

export function PiezasDeFondo() {
  const { actual } = useSesion();
  const cache = useQueryClient();
  const empresaId = actual?.empresa.id;
  const usuario = actual?.usuario;
  useEffect(() => {
    if (!actual || !empresaId || !usuario) return;
    return iniciarPiezas({ miembro: actual, empresaId, usuario, cache });
    // Once per business and member: a refreshed membership record does not restart the work.
  }, [empresaId, usuario, cache]);
  return null;
}
