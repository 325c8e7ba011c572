// The client and credit records as the interface holds them (read from the service's rows by
// the rules module's readers, so numeric texts arrive as numbers and nulls as 0 or null).

export type EstadoCliente = 'Activo' | 'Liquidado' | 'Buro';

export interface ClienteResumen {
  id: number;
  nombre: string;
  estadoCredito: EstadoCliente | string;
  saldoActual: number;
  proximaFecha: string | null;
  clasificacionId: number | null;
  telefono: string | null;
  frecuenciaPago: string;
  fechaInicioCredito: string | null;
  montoInicial: number;
  cobrosPausadosHasta: string | null;
}

export interface Cliente extends ClienteResumen {
  empresaId: string | null;
  // As stored; sent back unchanged when the client's data are edited.
  version: unknown;
  capitalInicial: number;
  pagoMinimo: number;
  interesTipo: string;
  interesValor: number;
  interesFrecuencia: string;
  moraTipo: string;
  moraValor: number;
  montoBuro: number;
  fechaBuro: string | null;
  fechaLiquidado: string | null;
  motivoPausa: string | null;
  vecesBuro: number;
  direccion: string | null;
  notas: string | null;
  referenciaNombre: string | null;
  referenciaTelefono: string | null;
  referenciaNota: string | null;
  ineFrente: string | null;
  ineReverso: string | null;
  tieneAval: boolean;
  avalNombre: string | null;
  avalTelefono: string | null;
  avalDireccion: string | null;
  avalIneFrente: string | null;
  avalIneReverso: string | null;
}

export interface Disposicion {
  id: number;
  fecha: string;
  capital: number;
  montoTotal: number;
  saldoPendiente: number;
  plazoObjetivoPeriodos: number | null;
  interesTipo: string;
  interesValor: number;
  moraTipo: string;
  moraValor: number;
  estado: string;
  notas: string | null;
  motivoCancelacion: string | null;
  canceladaPor: string | null;
}

export interface RegistroPago {
  id: number;
  fecha: string;
  fechaRecepcion: string | null;
  abonoInicial: boolean;
  cubrePrimerCobro: boolean;
  estado: string;
  montoAbonado: number;
  capturadoPor: string | null;
  legado: boolean;
  eraBuro: boolean;
  capturadoEn: string | null;
  interesCargado: number;
  moraCargada: number;
  bajoMinimo: boolean;
  corregidoEn: string | null;
  corregidoPor: string | null;
  motivoCorreccion: string | null;
  anuladoEn: string | null;
  anuladoPor: string | null;
  motivoAnulacion: string | null;
  anulado: boolean;
  creditoCancelado: boolean;
  montoCancelado: number;
}

export interface MovimientoCuenta {
  id: number;
  fecha: string;
  tipo: string;
  monto: number;
  naturaleza: string;
  afectaCaja: boolean;
  motivo: string | null;
  capturadoPor: string | null;
}

// A client file: credits oldest first, payments and movements newest first.
export interface Expediente {
  cliente: Cliente;
  disposiciones: Disposicion[];
  pagos: RegistroPago[];
  movimientos: MovimientoCuenta[];
}

export interface Clasificacion {
  id: number;
  nombre: string;
}
