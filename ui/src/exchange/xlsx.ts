// Spreadsheet workbooks: the rules module writes the XML parts (styles, worksheets,
// package parts), this file packs them into the stored container and saves the file.
import { toast } from 'sonner';

import { invocar, dentroDelEscritorio } from '../common/puente';
import { nucleo, type HojaPreparada, type HojaXlsx as HojaDelNucleo } from '../common/nucleo';
import { zipAlmacenado } from './zip';

export type { HojaPreparada } from '../common/nucleo';

export type CeldaXlsx = number | string;

// One sheet of data: the money positions and the title may be left out.
export interface HojaXlsx {
  nombre: string;
  encabezados: string[];
  filas: CeldaXlsx[][];
  dinero?: number[];
  titulo?: string | null;
}

function delNucleo(hoja: HojaXlsx): HojaDelNucleo {
  return { nombre: hoja.nombre, encabezados: hoja.encabezados, filas: hoja.filas, dinero: hoja.dinero ?? [], titulo: hoja.titulo ?? null };
}

export const escaparXml = (texto: string): string => nucleo.escaparXml(texto);
export const letraColumna = (columna: number): string => nucleo.letraColumna(columna);
export const celdaTexto = (referencia: string, estilo: number, texto: string): string =>
  nucleo.celdaTexto(referencia, estilo, texto);
export const celdaNumero = (referencia: string, estilo: number, numero: number): string =>
  nucleo.celdaNumero(referencia, estilo, numero);
export const hojaTabla = (hoja: HojaXlsx): string => nucleo.hojaTabla(delNucleo(hoja));

// A valid sheet name not yet in `usados` (lower-cased names of the workbook), added to it.
export function nombreHojaUnico(nombre: string | null | undefined, usados: Set<string>): string {
  const elegido = nucleo.nombreHojaUnico(nombre ?? null, [...usados]);
  usados.add(elegido.toLocaleLowerCase('es'));
  return elegido;
}

// A workbook of prebuilt worksheets.
export function paqueteXlsx(hojas: HojaPreparada[]): Uint8Array {
  return zipAlmacenado(nucleo.partesXlsx(hojas));
}

export function libroXlsx(hojas: HojaXlsx[]): Uint8Array {
  return zipAlmacenado(nucleo.partesLibroXlsx(hojas.map(delNucleo)));
}

export function libroDeUnaHoja(
  nombre: string,
  encabezados: string[],
  filas: CeldaXlsx[][],
  dinero: number[] = [],
): Uint8Array {
  return libroXlsx([{ nombre, encabezados, filas, dinero }]);
}

export const TIPO_XLSX = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

function mensajeDe(e: unknown): string {
  if (typeof e === 'string' && e) return e;
  if (e instanceof Error && e.message) return e.message;
  return 'No se pudo guardar el archivo Excel.';
}

function descargar(bytes: Uint8Array, nombre: string) {
  const enlace = document.createElement('a');
  enlace.href = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: TIPO_XLSX }));
  enlace.download = nombre;
  document.body.appendChild(enlace);
  enlace.click();
  enlace.remove();
  setTimeout(() => URL.revokeObjectURL(enlace.href), 60_000);
}

// Saves the workbook in Downloads through the host (or as a browser download) and announces
// it; returns at once, the outcome is a notification.
export function guardarXlsx(bytes: Uint8Array, nombre: string): void {
  const archivo = nombre.endsWith('.xlsx') ? nombre : `${nombre}.xlsx`;
  if (!dentroDelEscritorio()) {
    descargar(bytes, archivo);
    return;
  }
  invocar<string>('guardar_archivo', { nombre: archivo, datos: bytes }).then(
    (ruta) =>
      toast.success(`Guardado en Descargas: ${archivo}`, {
        action: {
          label: 'Ver carpeta',
          onClick: () => {
            invocar('mostrar_en_carpeta', { ruta }).catch(() => undefined);
          },
        },
      }),
    (e: unknown) => toast.error(mensajeDe(e)),
  );
}
