// The rules of the clients module, typed (until the rules module's generated declarations
// cover every export). Each is the core's; none is re-implemented here.
import { nucleo } from '../common/nucleo';
import type { Periodo } from '../common/nucleo';
import type { Cliente, ClienteResumen, Disposicion, MovimientoCuenta, RegistroPago } from './api/tipos';

export interface Opcion {
  valor: string;
  etiqueta: string;
}

export interface Calificacion {
  texto: string;
  tono: 'nuevo' | 'excelente' | 'buena' | 'regular' | 'mala' | 'muy-mala' | string;
  porcentaje: number;
}

export interface CalificacionesCliente {
  actual: Calificacion;
  anterior: Calificacion | null;
  ultimos: RegistroPago[];
}

export interface IndicadoresCliente {
  capitalEntregado: number;
  creditos: number;
  dineroRecibido: number;
  porcentajeRecuperado: number;
  saldoPendiente: number;
  cumplimiento: number;
  pagosCumplidos: number;
  faltas: number;
  vecesBuro: number;
  ajustesYDescuentos: number;
}

export interface RitmoRecuperacion {
  estado: 'Sin plazo' | 'En tiempo' | 'Atencion' | 'Atrasado' | string;
  esperado: number;
  recuperado: number;
  diferencia: number;
  fechaObjetivo: string | null;
  fechaProyectada: string | null;
}

export interface BarraCobro {
  id: number;
  alto: number;
  tono: 'pago' | 'bajo' | 'falta';
  etiqueta: string;
  titulo: string;
}

export interface GraficaCobros {
  tope: number;
  paso: number;
  ejes: string[];
  barras: BarraCobro[];
  lineaMinimo: number | null;
  tituloMinimo: string;
  periodo: string;
  leyendaMinimo: string;
}

export interface FilaListaEspecial {
  clienteId: number;
  nombre: string;
  telefono: string | null;
  estado: string;
  saldoActual: number;
  fechaBuro: string | null;
  fechaLiquidado: string | null;
  abonadoBuro: number;
  interesBuro: number;
  totalHistorial: number;
  buenosHistorial: number;
  totalUltimo: number;
  buenosUltimo: number;
}

export interface Tramo {
  texto: string;
  negrita: boolean;
}

export interface VistaListaEspecial {
  resumen: string;
  clientes: { id: number; detalle: Tramo[] }[];
}

export interface AbonoDeEntrega {
  id: number;
  monto: number;
  fecha: string;
  nota: string;
}

export interface AvisosExpediente {
  pausadoHasta: string | null;
  motivoPausa: string | null;
  buro: string | null;
  liquidado: string | null;
}

export interface CondicionesCredito {
  titulo: string;
  interes: string;
  mora: string;
  plazo: string | null;
  cancelada: boolean;
}

export interface TotalesCredito {
  capital: number;
  interes: number;
  total: number;
  periodico: boolean;
}

export interface FormularioDatosCliente {
  nombre: string;
  telefono: string;
  direccion: string;
  notas: string;
  referenciaNombre: string;
  referenciaTelefono: string;
  referenciaNota: string;
  tieneAval: boolean;
  avalNombre: string;
  avalTelefono: string;
  avalDireccion: string;
  clasificacionId: string;
}

export interface FormularioCredito {
  fecha: string;
  frecuencia: string;
  capital: string;
  pagoMinimo: string;
  interesTipo: string;
  interesValor: string;
  interesFrecuencia: string;
  moraTipo: string;
  moraValor: string;
  plazo: string;
  entrega: string;
}

export interface Lectura {
  error: string | null;
  valor: Record<string, unknown> | null;
}

export interface VistaPreviaCredito {
  capital: number;
  interes: number;
  total: number;
  periodico: boolean;
  plazoSugerido: number;
}

export interface VistaAbonoInicial {
  primerCobro: string | null;
  primerCobroPasado: boolean;
  lineaCubre: string;
  saldo: number;
  lineaSaldo: string;
}

export interface ReglasClientes {
  formularioDatosNuevo(clasificaciones: { id: number; nombre: string }[]): FormularioDatosCliente;
  formularioDatosDeCliente(cliente: Cliente): FormularioDatosCliente;
  leerDatosCliente(f: FormularioDatosCliente): Lectura;
  datosConFotos(datos: Record<string, unknown>, cliente: Cliente): Record<string, unknown>;
  formularioCreditoNuevo(hoy: string): FormularioCredito;
  leerCredito(f: FormularioCredito): Lectura;
  vistaPreviaCredito(f: FormularioCredito): VistaPreviaCredito;
  vistaAbonoInicial(credito: FormularioCredito, abono: string, cubre: boolean, diaCobro: number | null, hoy: string): VistaAbonoInicial;
  comprobarAbonoInicial(credito: FormularioCredito, abono: string, diaCobro: number | null, hoy: string): string | null;
  avisoDeAlta(resultado: unknown, conAbono: boolean): string;
  soloDigitos(texto: string): string;
  buscarCliente(cliente: ClienteResumen, texto: string): boolean;
  fijarListaDeBusqueda(nombre: string, clientes: ClienteResumen[]): number;
  buscarEnLista(nombre: string, texto: string, estado: string): number[];
  graficaUltimosCobros(ultimos: RegistroPago[], pagoMinimo: number): GraficaCobros;
  listasEspecialesDeFilas(filas: Record<string, unknown>[]): FilaListaEspecial[];
  deudaAlIrseABuro(fila: FilaListaEspecial): number;
  vistaListaEspecial(clientes: number[], filas: FilaListaEspecial[], estado: string): VistaListaEspecial;
  abonosDeEntrega(pagos: RegistroPago[], hoy: string, regla: Periodo | null): AbonoDeEntrega[];
  avisosDelExpediente(cliente: Cliente, hoy: string): AvisosExpediente;
  condicionesDeCredito(credito: Disposicion): CondicionesCredito;
  motivoDeMovimiento(motivo: string | null): string | null;
  calificacionesDelCliente(cliente: ClienteResumen, registros: RegistroPago[], hoy: string): CalificacionesCliente;
  indicadoresDelCliente(
    cliente: Cliente,
    disposiciones: Disposicion[],
    registros: RegistroPago[],
    movimientos: MovimientoCuenta[],
  ): IndicadoresCliente;
  ritmoDelCliente(cliente: Cliente, disposiciones: Disposicion[], diaCobro: number | null, hoy: string): RitmoRecuperacion | null;
  etiquetaDe(tabla: Opcion[], valor: string): string;
  readonly estadosCliente: Opcion[];
  readonly frecuenciasPago: Opcion[];
  readonly tiposInteres: Opcion[];
  readonly tiposMora: Opcion[];
  readonly formasEntrega: Opcion[];
  readonly categoriasAjuste: Opcion[];
  totalDelCredito(capital: number, interesTipo: string, interesValor: number): TotalesCredito;
  // 0: no suggestion.
  plazoSugerido(total: number, pagoMinimo: number): number;
}

export const reglas = nucleo as unknown as ReglasClientes & Omit<typeof nucleo, keyof ReglasClientes>;
