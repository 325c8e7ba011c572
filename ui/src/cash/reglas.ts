// The shift-close and cash-box rules of the rules module (core/src/caja, the cut ticket of
// core/src/tickets) with their records, as the module's generated declarations type them; and
// the shapes of the service's answers this module reads. The same rules run in the service,
// so screen and service never disagree.
import { nucleo, type CobroPorForma, type EntradaDeCaja, type MovimientoDeCajaDelTurno, type ResumenDelTurno } from '../common/nucleo';

export type {
  CajaDeForma,
  CobroPorForma,
  CorteCerrado,
  CorteDeCaja,
  EntradaDeCaja,
  FilaDeCaja,
  FormaDelCorte,
  FormaDelTurno,
  LineaDeConcepto,
  MovimientoDeCajaDelTurno,
  MovimientoDelCorte,
  RangoDeFechas,
} from '../common/nucleo';

export const reglasCaja = nucleo;

// The movement types a member records by hand, in the dialog's order.
export type TipoMovimiento = 'Gasto' | 'Retiro' | 'Fondo';
export const TIPOS_DE_MOVIMIENTO = nucleo.tiposDeMovimientoCaja as TipoMovimiento[];

export type EleccionPeriodo = 'dia' | 'semana' | 'mes' | 'otro';

// The answer of turno_resumen: the summary the cut takes, and the shift's cash rows.
export interface ResumenTurno extends ResumenDelTurno {
  caja?: MovimientoDeCajaDelTurno[];
}

// The answer of finanzas_resumen.
export interface ResumenFinanzas {
  entradas: number;
  salidas: number;
  efectivo: number;
  mercancia_prestada: number;
  cobros: CobroPorForma[];
  caja: EntradaDeCaja[];
  cartera: { prestado: number; recuperado: number; cancelado: number; por_cobrar: number; clientes_con_deuda: number };
  cortes: { n: number; con_diferencia: number; faltantes: number; sobrantes: number };
}
