// The capture queue's rules of the rules module, and the queue entry as the interface keeps it
// (its conflict typed; the module's own record leaves it free).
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

export type { AvisoDeSubida, EstadoAvisoCola, OperacionCaptura } from '../common/nucleo';

// The queue's rules as this module calls them; the entry keeps its typed conflict here and
// crosses into the module as the record the rule takes.
export const reglasCola = {
  operacionDeCaptura: (captura: CapturaPendiente) => nucleo.operacionDeCaptura({ ...captura, choque: captura.choque ?? null }),
  claveDeCola: (empresa: string, usuario: string) => nucleo.claveDeCola(empresa, usuario),
  esFallaDeConexion: (mensaje: string, enLinea: boolean, estadoHttp: number | null) => nucleo.esFallaDeConexion(mensaje, enLinea, estadoHttp),
  choqueDeResultado: (resultado: unknown) => nucleo.choqueDeResultado(resultado) as ChoqueCaptura | null,
  avisoCola: (enLinea: boolean, porSubir: number, conChoque: boolean) => nucleo.avisoCola(enLinea, porSubir, conChoque),
  avisoDeSubida: (subidas: number, manual: boolean, choque: boolean) => nucleo.avisoDeSubida(subidas, manual, choque),
};
