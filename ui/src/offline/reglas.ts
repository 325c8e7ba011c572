// The capture queue's rules of the rules module, typed for this module until the module's own
// generated declarations cover them.
import { nucleo } from '../common/nucleo';

export type EstadoCaptura = 'Pago' | 'Falta';

// Why the service did not take an entry; `motivo` other than these reads as `error`.
export interface ChoqueCaptura {
  motivo: 'ya_hay' | 'cambio' | 'error' | string;
  mensaje?: string;
  existente?: { id: number; estado: string; monto: number; capturado_por: string | null; capturado_en: string | null };
  cliente?: { saldo: number; estado: string; proxima_fecha: string | null };
}

// One queue entry; the collection dialog fills every field but `choque`.
export interface CapturaPendiente {
  id: string;
  tipo: 'cobro';
  clienteId: number;
  clienteNombre: string;
  estado: EstadoCaptura;
  monto: number;
  formaPago: string | null;
  confirmarMenor: boolean;
  capturadoEn: string;
  fecha: string;
  saldoVisto: number;
  estadoVisto: string;
  usuario: string;
  choque?: ChoqueCaptura;
}

// The upload record (`p_op`).
export interface OperacionCaptura {
  tipo: string;
  cliente_id: number;
  estado: string;
  monto: number;
  forma_pago: string | null;
  confirmar_menor: boolean;
  capturado_en: string;
  fecha: string;
  saldo_visto: number;
  estado_visto: string;
}

export interface EstadoAvisoCola {
  visible: boolean;
  enLinea: boolean;
  texto: string;
  cuenta: string;
  boton: '' | 'Subir ahora' | 'Revisar';
}

export interface AvisoDeSubida {
  tipo: '' | 'exito' | 'info';
  texto: string;
}

interface ReglasCola {
  operacionDeCaptura(captura: CapturaPendiente): OperacionCaptura;
  claveDeCola(empresa: string, usuario: string): string;
  esFallaDeConexion(mensaje: string, enLinea: boolean | null, estadoHttp: number | null): boolean;
  choqueDeResultado(resultado: unknown): ChoqueCaptura | null;
  avisoCola(enLinea: boolean, porSubir: number, conChoque: boolean): EstadoAvisoCola;
  avisoDeSubida(subidas: number, manual: boolean, choque: boolean): AvisoDeSubida;
}

export const reglasCola = nucleo as unknown as ReglasCola;
