// The rules of this module that live in the rules module (core/src/respaldo, libros,
// importacion), typed here until the module's generated declarations cover them.
import { nucleo } from '../common/nucleo';

export interface MiembroTabla {
  presente: boolean;
  valido: boolean;
  filas: number;
}

export type CeldaXlsx = number | string;

export interface HojaXlsx {
  nombre: string;
  encabezados: string[];
  filas: CeldaXlsx[][];
  dinero?: number[];
  titulo?: string | null;
}

export interface HojaPreparada {
  nombre: string;
  xml: string;
}

export interface ParteXlsx {
  ruta: string;
  contenido: string;
}

export interface ReglasIntercambio {
  readonly tablasRespaldo: readonly string[];
  readonly tablasOpcionales: readonly string[];
  manifiestoRespaldo(resumen: string): string;
  tablaIncompleta(conteos: Record<string, unknown> | null | undefined, filas: Record<string, number>): string | null;
  revisarRespaldo(manifiesto: string | null, tablas: Record<string, MiembroTabla>): Record<string, unknown>;
  claveNegocio(codigo: string): string;
  nombreRespaldo(codigo: string, hoy: string): string;
  fechaDeRespaldo(nombre: string): string | null;

  escaparXml(texto: string): string;
  letraColumna(columna: number): string;
  celdaTexto(referencia: string, estilo: number, texto: string): string;
  celdaNumero(referencia: string, estilo: number, numero: number): string;
  nombreHojaUnico(nombre: string | null | undefined, usados: string[]): string;
  hojaTabla(hoja: HojaXlsx): string;
  readonly estilosXlsx: string;
  partesXlsx(hojas: HojaPreparada[]): ParteXlsx[];
  partesLibroXlsx(hojas: HojaXlsx[]): ParteXlsx[];
}

export const reglas = nucleo as unknown as ReglasIntercambio;
