// The shift's and the cash box's reads, each with its own sentence for a failure. Each read is
// tried once: the read cache decides about repeating it.
import { llamar, partesDelError } from '../../common/datos/llamar';
import { reglasDeDatos } from '../../common/datos/reglas';
import { clienteNube } from '../../session/nube';
import { reglasCaja, type CorteDeCaja, type FilaDeCaja, type ResumenFinanzas, type ResumenTurno } from '../reglas';

export const COLUMNAS_CORTES =
  'id, usuario, fecha, desde, hora_cierre, cobrado_total, clientes_cobrados, clientes_falta, por_forma, diferencia_total, razon, cambios_posteriores, detalle';

// A read of the shift (fetch, JWT and access failures get the call's own sentence).
async function conTexto<T>(leer: () => Promise<T>, mensaje: string): Promise<T> {
  try {
    return await leer();
  } catch (e) {
    throw new Error(reglasDeDatos.traducirErrorCliente(partesDelError(e), mensaje));
  }
}

// A read of the cash box: "network" and an empty message get the call's sentence too.
async function conTextoDeCaja<T>(leer: () => Promise<T>, mensaje: string): Promise<T> {
  try {
    return await leer();
  } catch (e) {
    throw new Error(reglasCaja.traducirErrorCaja(partesDelError(e).message, mensaje));
  }
}

export function leerTurno(empresa: string): Promise<ResumenTurno> {
  return conTexto(async () => (await llamar('turno_resumen', { p_empresa: empresa })) as ResumenTurno, 'No se pudo cargar tu turno.');
}

// Any failure counts as nothing pending.
export async function leerPendienteAnterior(empresa: string): Promise<string | null> {
  try {
    const r = await llamar('turno_pendiente_anterior', { p_empresa: empresa });
    return typeof r === 'string' && r ? r : null;
  } catch {
    return null;
  }
}

export function leerCortes(empresa: string, desde: string, hasta: string): Promise<CorteDeCaja[]> {
  return conTexto(async () => {
    const { data, error } = await clienteNube()
      .from('cortes_turno')
      .select(COLUMNAS_CORTES)
      .eq('empresa_id', empresa)
      .gte('fecha', desde)
      .lte('fecha', hasta)
      .order('hora_cierre', { ascending: false })
      .retry(false);
    if (error) throw error;
    return ((data ?? []) as Record<string, unknown>[]).map((f) => reglasCaja.corteDeFila(f));
  }, 'No se pudieron cargar los cortes.');
}

export function leerCaja(empresa: string, desde: string, hasta: string): Promise<FilaDeCaja[]> {
  return conTextoDeCaja(
    async () => ((await llamar('caja_lista', { p_empresa: empresa, p_desde: desde, p_hasta: hasta })) ?? []) as FilaDeCaja[],
    'No se pudo leer la caja.',
  );
}

export function leerFinanzas(empresa: string, desde: string, hasta: string): Promise<ResumenFinanzas> {
  return conTextoDeCaja(
    async () => (await llamar('finanzas_resumen', { p_empresa: empresa, p_desde: desde, p_hasta: hasta })) as ResumenFinanzas,
    'No se pudo leer el resumen.',
  );
}

// Any failure has the one sentence.
export async function leerTiposGasto(empresa: string): Promise<string[]> {
  const mensaje = 'No se pudieron leer los tipos de gasto.';
  let r;
  try {
    r = await clienteNube().from('empresas').select('tipos_gasto').eq('id', empresa).single().retry(false);
  } catch {
    throw new Error(mensaje);
  }
  if (r.error) throw new Error(mensaje);
  const tipos = (r.data as { tipos_gasto?: unknown } | null)?.tipos_gasto;
  return Array.isArray(tipos) ? tipos.filter((t): t is string => typeof t === 'string') : [];
}
