// The dashboard's reads: the summary of one period (cached per business, member and date,
// read again every 60 seconds only while the current period shows) and the payments of a day.
import { useQuery } from '@tanstack/react-query';
import { claves } from '../common/datos/claves';
import { llamar, partesDelError } from '../common/datos/llamar';
import { clienteNube } from '../session/nube';
import { reglas } from '../collection/atrasados/reglas';

export interface PorForma {
  forma: string;
  monto: number;
  pagos: number;
}
export interface Resumen {
  hoy_fecha: string;
  semana: {
    desde: string;
    hasta: string;
    fecha_cobro: string;
    es_actual: boolean;
    esperado: number;
    cobrado: number;
    clientes: number;
    pagaron: number;
    faltas: number;
    pendientes: number;
  };
  vista_completa?: boolean;
  hoy: { total: number; por_forma?: PorForma[] };
  dias?: { fecha: string; cobrado: number }[];
  turno?: { cobrado: number; movimientos: number; desde: string | null };
  cartera?: { saldo_activos: number; activos: number; saldo_buro: number; buro: number; recuperado: number; prestado: number };
  riesgo?: { id: number; nombre: string; saldo: number; telefono: string | null }[];
  mayores?: { id: number; nombre: string; saldo: number; estado: string }[];
  pausas?: { id: number; nombre: string; hasta: string }[];
  semanas?: { fecha: string; cobrado: number; esperado: number; estimados: number }[];
  meses?: { mes: string; cobrado: number; prestado: number }[];
}

export const TARDA = 'El resumen está tardando demasiado. Vuelve a intentarlo.';
export const SIN_RESUMEN = 'No se pudo cargar el resumen.';

export async function cargarResumen(empresa: string, fecha: string | null): Promise<Resumen> {
  try {
    return (await llamar('dashboard_resumen', { p_empresa: empresa, p_fecha: fecha })) as Resumen;
  } catch (e) {
    const partes = partesDelError(e);
    if (partes.code === '57014') throw new Error(TARDA);
    if (/fetch|jwt|permission/i.test(partes.message) || partes.message === '') throw new Error(SIN_RESUMEN);
    throw new Error(partes.message);
  }
}

export function useResumen(empresa: string, usuario: string, fecha: string | null) {
  return useQuery({
    queryKey: claves.dashboard(empresa, usuario, fecha ?? 'actual'),
    queryFn: () => cargarResumen(empresa, fecha),
    refetchInterval: fecha === null ? 60_000 : false,
    retry: false,
  });
}

export interface CobroDelDia {
  id: number;
  nombre: string;
  monto: number;
}

export async function cargarCobrosDia(empresa: string, dia: string): Promise<CobroDelDia[]> {
  const { data, error } = await clienteNube()
    .from('pagos')
    .select('id, monto_abonado, cliente:clientes(nombre)')
    .eq('empresa_id', empresa)
    .is('anulado_en', null)
    .gt('monto_abonado', 0)
    .or(`fecha_recepcion.eq.${dia},and(fecha_recepcion.is.null,fecha.eq.${dia})`)
    .order('capturado_en', { ascending: false });
  if (error) throw new Error(reglas.traducirErrorCliente(error, 'No se pudieron cargar los cobros de ese día.'));
  return (data ?? []).map((f) => {
    const fila = f as { id: number; monto_abonado: number | string; cliente: { nombre?: string } | null };
    return { id: fila.id, nombre: fila.cliente?.nombre ?? 'Cliente', monto: Number(fila.monto_abonado) || 0 };
  });
}
