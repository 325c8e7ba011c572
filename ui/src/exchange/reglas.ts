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

export interface ColumnaImportacion {
  clave: string;
  titulo: string;
  obligatoria: boolean;
  ayuda: string;
  ejemplo: string;
}

export interface ContextoImportacion {
  hoy: string;
  diaCobro?: number | null;
  periodo?: { inicio: number; anterior: number | null; cambioDesde: string | null } | null;
  clasificaciones: string[];
  clientes: string[];
}

export interface FilaImportacion {
  renglon: number;
  valores: Record<string, string>;
  errores: string[];
  existe: boolean;
}

export interface AnalisisImportacion {
  filas: FilaImportacion[];
  columnasIgnoradas: string[];
  faltanColumnas: string[];
  aImportar: number;
  saltados: number;
  conErrores: number;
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

  readonly columnasImportacion: readonly ColumnaImportacion[];
  readonly sinonimosColumnas: Readonly<Record<string, readonly string[]>>;
  normalizarEncabezado(texto: string): string;
  plantillaClientes(): HojaXlsx[];
  leerNumeroImportado(texto: string): string | null;
  leerFrecuencia(texto: string): string | null;
  leerTipoMora(texto: string): string | null;
  leerFechaImportada(texto: string): string | null;
  leerCsv(bytes: number[]): string[][];
  esParteDeLibro(ruta: string): boolean;
  filasDeLibro(partes: Record<string, string>): string[][];
  formaArchivoClientes(nombre: string, esZip: boolean): 'libro' | 'csv';
  analizarImportacion(filas: string[][], contexto: ContextoImportacion): AnalisisImportacion;
  cargaDeImportacion(analisis: AnalisisImportacion): Record<string, string>[];
}

export const reglas = nucleo as unknown as ReglasIntercambio;

export interface ExportacionNegocio {
  empresa: { codigo: string; hoy: string };
  hojas: { titulo: string; encabezados: string[]; dinero: number[]; filas: unknown[][] }[];
}

export interface ReglasExportacion {
  hojasDeExportacion(exportacion: ExportacionNegocio): HojaXlsx[];
  nombreDeExportacion(exportacion: ExportacionNegocio): string;
  avisoDeExportacion(exportacion: ExportacionNegocio, nombre: string): string;
}

export const reglasExportacion = nucleo as unknown as ReglasExportacion;
