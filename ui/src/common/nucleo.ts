// The rules module (build/nucleo/nucleo.mjs), loaded once for the whole interface. The same
// rules run natively in the service, so the interface never re-implements them.
import crearNucleo from '@nucleo';

export interface Periodo {
  inicio: number;
  anterior: number | null;
  cambioDesde: string | null;
}

export interface Moneda {
  codigo: string;
  simbolo: string;
  nombre: string;
  bandera: string;
  espacio: boolean;
}

export interface VersionInstalada {
  version: string;
  build: number;
}

// One line per exported rule; add the signature here when a rule is exported from core/.
export interface Nucleo {
  // identidad
  idDeEquipo(plataforma: string, idCrudo: string): string;
  numeroDeBuild(texto: string): number;
  versionInstalada(version?: string | null): VersionInstalada;
  normalizarCodigo(codigo: string): string;
  normalizarUsuario(usuario: string): string;
  correoDeAcceso(codigo: string, usuario: string): string;
  validarUsuario(usuario: string): string | null;
  validarContrasena(contrasena: string, repeticion: string): string | null;
  contrasenaParaServicio(contrasena: string): string;
  formatoCodigoInvitacion(texto: string): string;
  fijarAjustesDeAcceso(dominio: string | null, sufijo: string | null): void;
  // calendario
  sumarDias(fecha: string, dias: number): string;
  diasEntre(a: string, b: string): number;
  diaSemana(fecha: string): number;
  siguienteDiaDeCobro(fecha: string, diaSemanaCobro: number): string;
  inicioDelPeriodo(fecha: string, regla?: Periodo | null): string;
  cobroDelPeriodo(fecha: string, diaCobro?: number | null, regla?: Periodo | null): string;
  ultimoDiaDelPeriodo(inicio: number): number;
  fechaCorta(fecha?: string | null): string;
  readonly diasSemana: string[];
  readonly mesesCortos: string[];
  // dinero
  readonly monedas: Moneda[];
  buscarMoneda(codigo?: string | null): Moneda;
  fijarMoneda(codigo?: string | null): void;
  monedaActual(): Moneda;
  formatoMoneda(monto: number | string | null | undefined): string;
  leerImporte(texto: string): number | null;
  redondear(monto: number): number;
  diferenciaContada(contado: number | null, registrado: number): number | null;
}

export const nucleo: Nucleo = (await crearNucleo()) as Nucleo;
