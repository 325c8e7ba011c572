// Client import files: the chosen file's bytes to rows of cell texts (the container is
// opened here, the CSV and workbook XML are read by the rules module), then the review.
import { nucleo, type AnalisisImportacion, type ContextoImportacion, type HojaXlsx } from '../common/nucleo';
import { libroXlsx } from './xlsx';
import { descomprimir } from './deflate';
import { finDelDirectorio, recorrerDirectorio } from './zip';

export type { AnalisisImportacion, ContextoImportacion, FilaImportacion } from '../common/nucleo';

export class ErrorImportacion extends Error {}

const NO_ES_EXCEL = 'El archivo no es un Excel válido.';
// A client list of tens of thousands of rows is a few megabytes of XML; a part that inflates
// past this was made to exhaust the page's memory.
export const LIMITE_PARTE_LIBRO = 256 * 1024 * 1024;

function esZip(bytes: Uint8Array): boolean {
  return bytes.length > 4 && bytes[0] === 0x50 && bytes[1] === 0x4b;
}

// The parts of a workbook that the reader needs; the CRC is not checked (a spreadsheet
// program's own files are trusted as far as their XML goes).
async function partesDeLibro(bytes: Uint8Array): Promise<Record<string, string>> {
  const fin = finDelDirectorio(bytes);
  if (fin < 0) throw new ErrorImportacion(NO_ES_EXCEL);
  const { entradas, roto } = recorrerDirectorio(bytes, fin);
  if (roto) throw new ErrorImportacion(NO_ES_EXCEL);
  const texto = new TextDecoder('utf-8');
  const partes: Record<string, string> = {};
  for (const e of entradas) {
    if (!nucleo.esParteDeLibro(e.nombre)) continue;
    if (e.metodo !== 0 && e.metodo !== 8)
      throw new ErrorImportacion('El Excel usa una compresión que no se puede leer. Guárdalo de nuevo desde Excel.');
    if (e.datos === null) throw new ErrorImportacion(NO_ES_EXCEL);
    let contenido = e.datos;
    if (e.metodo === 8) {
      try {
        contenido = await descomprimir(e.datos, LIMITE_PARTE_LIBRO);
      } catch {
        throw new ErrorImportacion(NO_ES_EXCEL);
      }
    }
    partes[e.nombre] = texto.decode(contenido);
  }
  return partes;
}

function comoError(e: unknown): never {
  throw new ErrorImportacion(e instanceof Error ? e.message : String(e));
}

// The file's rows, each a list of cell texts.
export async function leerArchivoClientes(bytes: Uint8Array, nombre: string): Promise<string[][]> {
  let forma: string;
  try {
    forma = nucleo.formaArchivoClientes(nombre, esZip(bytes));
  } catch (e) {
    comoError(e);
  }
  if (forma === 'csv') return nucleo.leerCsv(Array.from(bytes));
  const partes = await partesDeLibro(bytes);
  try {
    return nucleo.filasDeLibro(partes);
  } catch (e) {
    comoError(e);
  }
}

export function analizarImportacion(filas: string[][], contexto: ContextoImportacion): AnalisisImportacion {
  return nucleo.analizarImportacion(filas, contexto);
}

// What importar_clientes receives as p_filas.
export function cargaDeImportacion(analisis: AnalisisImportacion): Record<string, string>[] {
  return nucleo.cargaDeImportacion(analisis);
}

export const columnasImportacion = nucleo.columnasImportacion;

// The two sheets of the template, and the workbook saved as plantilla_clientes.xlsx.
export function plantillaClientes(): HojaXlsx[] {
  return nucleo.plantillaClientes();
}

export function libroPlantillaClientes(): Uint8Array {
  return libroXlsx(plantillaClientes() as { nombre: string; encabezados: string[]; filas: string[][] }[]);
}
