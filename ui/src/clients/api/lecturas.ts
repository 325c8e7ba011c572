// The three reads every client screen uses: the client list, the classifications and the client
// file. Rows are read into records by the rules module (numeric texts become numbers).
import type { SupabaseClient } from '@supabase/supabase-js';
import { llamar, partesDelError, type ParametrosDe } from '../../common/datos/llamar';
import { reglasDeDatos } from '../../common/datos/reglas';
import type {
  DesglosePeriodo,
  EntradaDe,
  FigurasExpediente,
  FilaCliente,
  FilaClienteResumen,
  FilaDisposicion,
  FilaMovimientoCuenta,
  FilaPagoConAsignaciones,
} from '../../common/nucleo';
import { clienteNube } from '../../session/nube';
import type { Clasificacion, Cliente, ClienteResumen, Disposicion, Expediente, MovimientoCuenta } from './tipos';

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

// The file in pages, as its screen reads it: the client, its credits, the figures that count the
// whole history (worked out by the service with the same rules) and the latest movements; older
// movements page by page. Nothing here counts records, so the first answer stays the same size
// however long the history.
export const MOVIMIENTOS_POR_PAGINA = 50;

export interface CursorExpediente {
  fecha: string;
  id: number;
}

export interface PaginaDeMovimientos {
  movimientos: MovimientoCuenta[];
  // The cursor of the next older page; null at the oldest.
  movimientosAntes: CursorExpediente | null;
}

export interface ArchivoCliente extends PaginaDeMovimientos {
  cliente: Cliente;
  disposiciones: Disposicion[];
  figuras: FigurasExpediente;
}

interface RespuestaExpediente {
  cliente?: unknown;
  disposiciones?: unknown;
  pagos?: unknown;
  movimientos?: unknown;
  movimientos_antes?: CursorExpediente | null;
  figuras?: FigurasExpediente;
}

async function llamarExpediente(parametros: ParametrosDe<'clientes_expediente'>, cliente: SupabaseClient, mensaje: string) {
  try {
    return ((await llamar('clientes_expediente', parametros, cliente)) ?? {}) as RespuestaExpediente;
  } catch (e) {
    throw fallo(partesDelError(e), mensaje);
  }
}

// `hoy` is the day the ratings count up to (the screen's today).
export async function cargarArchivoCliente(
  empresa: string,
  id: number,
  hoy: string,
  cliente: SupabaseClient = clienteNube(),
  limite = MOVIMIENTOS_POR_PAGINA,
): Promise<ArchivoCliente> {
  const r = await llamarExpediente(
    { p_empresa: empresa, p_cliente: id, p_limite: limite, p_hoy: hoy, p_con_pagos: false },
    cliente,
    'No se pudo cargar el expediente.',
  );
  if (!r.cliente || !r.figuras) throw new Error(CLIENTE_INEXISTENTE);
  const e = reglasDeDatos.expedienteDeFilas(
    r.cliente as EntradaDe<FilaCliente>,
    (r.disposiciones ?? []) as Filas<FilaDisposicion>,
    [],
    (r.movimientos ?? []) as Filas<FilaMovimientoCuenta>,
  );
  return { cliente: e.cliente, disposiciones: e.disposiciones, figuras: r.figuras, movimientos: e.movimientos, movimientosAntes: r.movimientos_antes ?? null };
}

export async function cargarMovimientosAnteriores(
  empresa: string,
  id: number,
  antes: CursorExpediente,
  cliente: SupabaseClient = clienteNube(),
  limite = MOVIMIENTOS_POR_PAGINA,
): Promise<PaginaDeMovimientos> {
  const r = await llamarExpediente(
    { p_empresa: empresa, p_cliente: id, p_limite: limite, p_movimientos_antes: { ...antes } },
    cliente,
    'No se pudieron cargar los movimientos anteriores.',
  );
  const movimientos = ((r.movimientos ?? []) as Filas<FilaMovimientoCuenta>).map((f) => reglasDeDatos.movimientoDeFila(f));
  return { movimientos, movimientosAntes: r.movimientos_antes ?? null };
}

// One record's collection period broken down (the movement dialog's "Total del periodo"), by the
// service with the core's rule over the records that can belong to it; null when the period
// holds no money apart from its instalment.
export interface DesgloseDeRegistro {
  nombre: string;
  desglose: DesglosePeriodo | null;
}

export async function cargarDesglose(empresa: string, id: number, registro: number, cliente: SupabaseClient = clienteNube()): Promise<DesgloseDeRegistro> {
  const r = (await llamarExpediente({ p_empresa: empresa, p_cliente: id, p_desglose: registro }, cliente, 'No se pudo consultar el registro.')) as Partial<DesgloseDeRegistro>;
  return { nombre: r.nombre ?? '', desglose: r.desglose ?? null };
}
