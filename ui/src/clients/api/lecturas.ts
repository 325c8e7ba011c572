// The three reads every client screen uses: the client list, the classifications and the client
// file. Rows are read into records by the rules module (numeric texts become numbers).
import type { SupabaseClient } from '@supabase/supabase-js';
import { reglasDeDatos } from '../../common/datos/reglas';
import type { EntradaDe, FilaCliente, FilaClienteResumen, FilaDisposicion, FilaMovimientoCuenta, FilaPagoConAsignaciones } from '../../common/nucleo';
import { clienteNube } from '../../session/nube';
import type { Clasificacion, ClienteResumen, Expediente } from './tipos';

// The service's rows as the row readers take them (columns in snake_case, any of them null or
// a numeric text).
type Filas<T> = EntradaDe<T>[];

export const COLUMNAS_LISTA =
  'id, nombre, estado_credito, saldo_actual, proxima_fecha, clasificacion_id, telefono, frecuencia_pago, fecha_inicio_credito, monto_inicial, cobros_pausados_hasta';
export const COLUMNAS_MOVIMIENTOS = 'id, fecha, tipo, monto, naturaleza, afecta_caja, motivo, capturado_por';
export const LIMITE_CLIENTES = 5000;
// The list is cut at LIMITE_CLIENTES for memory; a full answer may have left clients out, and
// the screens say so instead of passing it off as the whole business.
export const listaDeClientesIncompleta = (clientes: readonly unknown[] | undefined) => (clientes?.length ?? 0) >= LIMITE_CLIENTES;
export const AVISO_CLIENTES_INCOMPLETOS = `Se muestran los primeros ${new Intl.NumberFormat('es-MX').format(LIMITE_CLIENTES)} clientes por nombre: la lista está incompleta.`;

export const CLIENTE_INEXISTENTE = 'El cliente ya no existe.';

function fallo(error: { code?: string | null; message?: string | null }, mensaje: string): Error {
  return new Error(reglasDeDatos.traducirErrorCliente({ code: error.code ?? '', message: error.message ?? '' }, mensaje));
}

// Each read is tried once: the read cache decides about repeating it. A transport failure that
// rejects instead of answering is worded the same way.
async function leer<T>(consulta: PromiseLike<{ data: T | null; error: { code?: string; message?: string } | null }>, mensaje: string) {
  let r;
  try {
    r = await consulta;
  } catch (e) {
    throw fallo({ code: '', message: e instanceof Error ? e.message : '' }, mensaje);
  }
  if (r.error) throw fallo(r.error, mensaje);
  return r.data;
}

export async function cargarClientes(empresa: string, cliente: SupabaseClient = clienteNube()): Promise<ClienteResumen[]> {
  const filas = await leer(
    cliente.from('clientes').select(COLUMNAS_LISTA).eq('empresa_id', empresa).order('nombre', { ascending: true }).limit(LIMITE_CLIENTES).retry(false),
    'No se pudieron cargar los clientes.',
  );
  return reglasDeDatos.clientesDeFilas((filas ?? []) as Filas<FilaClienteResumen>);
}

export async function cargarClasificaciones(empresa: string, cliente: SupabaseClient = clienteNube()): Promise<Clasificacion[]> {
  const filas = await leer(
    cliente.from('clasificaciones').select('id, nombre').eq('empresa_id', empresa).order('nombre').retry(false),
    'No se pudieron cargar las clasificaciones.',
  );
  return reglasDeDatos.clasificacionesConGeneralPrimero((filas ?? []) as unknown as Clasificacion[]);
}

export async function cargarExpediente(empresa: string, id: number, cliente: SupabaseClient = clienteNube()): Promise<Expediente> {
  const mensaje = 'No se pudo cargar el expediente.';
  // The four reads go out together; any failure fails the file.
  const [fila, disposiciones, pagos, movimientos] = await Promise.all([
    leer(cliente.from('clientes').select('*').eq('empresa_id', empresa).eq('id', id).maybeSingle().retry(false), mensaje),
    leer(
      cliente
        .from('disposiciones')
        .select('*')
        .eq('empresa_id', empresa)
        .eq('cliente_id', id)
        .order('fecha', { ascending: true })
        .order('id', { ascending: true })
        .retry(false),
      mensaje,
    ),
    leer(
      cliente
        .from('pagos')
        .select('*, asignaciones_abono(disposicion_id,monto)')
        .eq('empresa_id', empresa)
        .eq('cliente_id', id)
        .order('fecha', { ascending: false })
        .order('id', { ascending: false })
        .retry(false),
      mensaje,
    ),
    leer(
      cliente
        .from('movimientos_cuenta')
        .select(COLUMNAS_MOVIMIENTOS)
        .eq('empresa_id', empresa)
        .eq('cliente_id', id)
        .order('fecha', { ascending: false })
        .order('id', { ascending: false })
        .retry(false),
      mensaje,
    ),
  ]);
  if (!fila) throw new Error(CLIENTE_INEXISTENTE);
  return reglasDeDatos.expedienteDeFilas(
    fila as EntradaDe<FilaCliente>,
    (disposiciones ?? []) as Filas<FilaDisposicion>,
    (pagos ?? []) as Filas<FilaPagoConAsignaciones>,
    (movimientos ?? []) as Filas<FilaMovimientoCuenta>,
  );
}
