// The administrator's daily automatic backup: a while after a business becomes current, a
// backup is stored on this PC unless one of yesterday or today is already there. It never
// interrupts work: a failure is one notification, and it is tried again next time.
import { toast } from 'sonner';
import { hoyDeEmpresa, ZONA_POR_OMISION_MERIDA } from '../common/fechas';
import { partesDelError } from '../common/datos/llamar';
import type { Membresia } from '../session/tipos';
import { guardarRespaldoEnPc, respaldoDelDia, respaldosEnPcDisponibles } from './respaldoNube';

export const ESPERA_RESPALDO_MS = 5000;

export const avisoFallaRespaldo = (mensaje: string) => `No se hizo el respaldo del día: ${mensaje}. Se intentará después.`;

export interface PiezaRespaldo {
  clave: string;
  aplica(contexto: { miembro: Membresia }): boolean;
  iniciar(contexto: { miembro: Membresia; empresaId: string }): () => void;
}

export const piezaRespaldoDelDia: PiezaRespaldo = {
  clave: 'respaldo-del-dia',
  aplica: ({ miembro }) => miembro.rol === 'administrador' && respaldosEnPcDisponibles(),
  iniciar: ({ miembro, empresaId }) => {
    const espera = setTimeout(() => {
      const empresa = miembro.empresa;
      respaldoDelDia(empresaId, empresa.codigo, hoyDeEmpresa(empresa, ZONA_POR_OMISION_MERIDA)).then(
        (guardado) => {
          if (guardado) toast.success('Respaldo del día guardado en esta PC.');
        },
        (e: unknown) => toast.error(avisoFallaRespaldo(partesDelError(e).message)),
      );
    }, ESPERA_RESPALDO_MS);
    return () => clearTimeout(espera);
  },
};

// The copy stored at once after a shift close, a restore or a version-1 load, without the
// recency test: an administrator's PC only. It never fails its caller; the promise ends when
// the copy is stored or its failure was shown, so a sign-out can wait for it.
export function respaldoInmediato(miembro: Membresia): Promise<void> {
  if (miembro.rol !== 'administrador' || !respaldosEnPcDisponibles()) return Promise.resolve();
  // A large business takes seconds: the notice says what is being waited for.
  const aviso = toast.loading('Guardando el respaldo en esta PC…');
  return guardarRespaldoEnPc(miembro.empresa.id, miembro.empresa.codigo).then(
    () => {
      toast.success('Respaldo del día guardado en esta PC.', { id: aviso });
    },
    (e: unknown) => {
      toast.error(avisoFallaRespaldo(partesDelError(e).message), { id: aviso });
    },
  );
}
