// The rules of the clients module come from the rules module, typed by its generated
// declarations (the records are described once, in core/). Only the operation keys are
// narrowed here, as the screens switch on them.
import { nucleo } from '../common/nucleo';

export type {
  AbonoDeEntrega,
  AccionCorreccion,
  AvisosExpediente,
  BarraCobro,
  Calificacion,
  CalificacionesCliente,
  CondicionesCredito,
  DesglosePeriodo,
  FilaListaEspecial,
  FormularioCredito,
  FormularioDatosCliente,
  GraficaCobros,
  IndicadoresCliente,
  Lectura,
  Opcion,
  PasoDosCredito,
  ResumenMovimiento,
  RitmoRecuperacion,
  SimulacionCorreccion,
  TarjetaOperacion,
  TextosDialogo,
  Tramo,
  VistaAbonoInicial,
  VistaCancelacion,
  VistaListaEspecial,
  VistaPreviaCredito,
  VistaRefinanciar,
  VistaRegistro,
} from '../common/nucleo';

export type ClaveOperacion = 'nuevo-credito' | 'ajuste' | 'condiciones' | 'refinanciar' | 'pausa' | 'liquidar' | 'descuento' | 'buro' | 'eliminar';

export const reglas = nucleo;

// The record a reader gave back (the procedure's parameters), once its refusal was checked.
export function valorDe(lectura: { valor: unknown }): Record<string, unknown> {
  return (lectura.valor ?? {}) as Record<string, unknown>;
}
