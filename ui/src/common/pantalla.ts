// The screen rules of the rules module (page arithmetic, chart and ring geometry, printable
// markup), typed for the interface.
import { nucleo } from './nucleo';

export interface Paginacion {
  pagina: number;
  paginas: number;
  desde: number;
  hasta: number;
  total: number;
  inicio: number;
}

export interface Barra {
  x: number;
  y: number;
  ancho: number;
  alto: number;
  radio: number;
}

export interface Ranura {
  x: number;
  ancho: number;
  centro: number;
  conEtiqueta: boolean;
  barras: Barra[];
}

export interface LineaGuia {
  valor: number;
  y: number;
  etiqueta: string;
  discontinua: boolean;
}

export interface GeometriaBarras {
  ancho: number;
  alto: number;
  base: number;
  margen: number;
  maximo: number;
  vacia: boolean;
  lineas: LineaGuia[];
  ranuras: Ranura[];
}

export interface GeometriaAnillo {
  porcentaje: number;
  tamano: number;
  grosor: number;
  radio: number;
  circunferencia: number;
  trazo: number;
}

export type Celda = string | number | null | undefined;

declare module './nucleo' {
  interface Nucleo {
    paginacion(total: number, pagina?: number | null, tamano?: number | null): Paginacion;
    formatoEje(valor: number, dinero: boolean): string;
    geometriaBarras(ancho: number | null, valores: number[][], dinero: boolean): GeometriaBarras;
    geometriaAnillo(porcentaje?: number | null, tamano?: number | null, grosor?: number | null): GeometriaAnillo;
    escaparHtml(texto: string): string;
    tablaImprimible(encabezados: string[], filas: Celda[][], columnasDinero: number[], encabezadoExtra: string | null): string;
    documentoImprimible(titulo: string, cuerpo: string, horizontal: boolean): string;
    cuerpoDeLista(
      titulo: string,
      subtitulo: string,
      encabezados: string[],
      filas: Celda[][],
      columnasDinero: number[],
      encabezadoExtra: string | null,
    ): string;
  }
}

export { nucleo };
