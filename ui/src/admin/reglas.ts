// The administration rules of the rules module, with their types. The module's generated
// declarations replace this list once every export is typed there.
import { nucleo } from '../common/nucleo';
import type { VersionInstalada } from '../common/nucleo';

export interface Opcion {
  valor: string;
  etiqueta: string;
}

export interface PermisoCatalogo {
  clave: string;
  etiqueta: string;
  cajeroPorDefecto: boolean;
}

export interface PeriodoActual {
  desde: string;
  hasta: string;
  cobro: string;
}

export interface VersionPublicada {
  version: string;
  build: number;
  urlDescarga: string;
  notas: string;
  bytes: number;
}

export interface CambioBitacora {
  campo: string;
  antes: string | null;
  despues: string;
}

export interface ReglasAdministracion {
  readonly catalogoPermisos: PermisoCatalogo[];
  readonly etiquetasPermiso: Record<string, string>;
  readonly etiquetasRol: Record<string, string>;
  readonly opcionesRol: Opcion[];
  etiquetaPermiso(clave: string): string;
  readonly zonasHorarias: Opcion[];
  opcionesZona(actual: string | null): Opcion[];
  textoPeriodo(inicio: number, hora: string): string;
  validarPagoSugerido(monto: number | null): string | null;
  validarFormasPago(formas: string[]): string | null;
  validarCierreHora(hora: string): string | null;
  validarCodigoPais(codigo: string): string | null;
  validarAjustes(cambios: Record<string, unknown>): string | null;
  cambiosDeAjustes(cargado: Record<string, unknown>, nuevos: Record<string, unknown>): Record<string, unknown>;
  periodoActual(hoy: string, diaCobro: number, regla: unknown): PeriodoActual;
  leerVersionPublicada(registro: unknown, base: string): VersionPublicada | null;
  hayVersionNueva(instalada: VersionInstalada, publicada: VersionPublicada | null): boolean;
  estadoVersion(build: number | null, publicada: VersionPublicada | null): string;
  tamanoLegible(bytes: unknown): string;
  mensajeInvitacion(negocio: string, rol: string, codigo: string, sitio: string | null): string;
  enlaceWhatsAppConTexto(mensaje: string, chat: string | null): string;
  etiquetaAccion(entidad: string, accion: string): string;
  readonly etiquetasCampo: Record<string, string>;
  etiquetaCampo(clave: string): string;
  valorBitacora(clave: string, valor: unknown): string;
  cambiosBitacora(antes: unknown, despues: unknown): CambioBitacora[];
  filtroClienteBitacora(texto: string, actual: number | null): number | null;
  falloDeAdministracion(mensaje: string | null, fijo: string): string;
}

export const reglas = nucleo as unknown as ReglasAdministracion;
