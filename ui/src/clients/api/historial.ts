// The two history procedures: the record view or a correction's simulation (never cached, never
// retried by itself), and the save of a correction.
import type { SupabaseClient } from '@supabase/supabase-js';
import { llamar, partesDelError } from '../../common/datos/llamar';
import { clienteNube } from '../../session/nube';
import { reglas, type SimulacionCorreccion, type VistaRegistro } from '../reglas';

export const FALLO_PREPARAR = 'No se pudo preparar la revisión del movimiento.';
export const FALLO_GUARDAR = 'No se pudo guardar la corrección. Revisa tu conexión y permisos.';

async function preparar(empresa: string, pago: number, accion: string, estado: string | null, monto: number | null, cliente: SupabaseClient) {
  try {
    return await llamar('historial_preparar', { p_empresa: empresa, p_pago: pago, p_accion: accion, p_estado: estado, p_monto: monto }, cliente);
  } catch (e) {
    throw new Error(reglas.traducirErrorHistorial(partesDelError(e), FALLO_PREPARAR));
  }
}

export async function prepararVista(empresa: string, pago: number, cliente: SupabaseClient = clienteNube()): Promise<VistaRegistro> {
  return reglas.vistaRegistroDeFila(await preparar(empresa, pago, 'vista', null, null, cliente));
}

export async function simularCorreccion(
  empresa: string,
  pago: number,
  accion: string,
  estado: string | null,
  monto: number | null,
  cliente: SupabaseClient = clienteNube(),
): Promise<SimulacionCorreccion> {
  return reglas.simulacionDeFila(await preparar(empresa, pago, accion, estado, monto, cliente));
}
