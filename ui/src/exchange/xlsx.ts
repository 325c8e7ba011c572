// Spreadsheet workbooks: the rules module writes the XML parts (styles, worksheets,
// package parts), this file packs them into the stored container and saves the file.
import { toast } from 'sonner';

import { invocar, dentroDelEscritorio } from '../common/puente';
import { reglas, type CeldaXlsx, type HojaPreparada, type HojaXlsx } from './reglas';
import { zipAlmacenado } from './zip';

export type { CeldaXlsx, HojaPreparada, HojaXlsx } from './reglas';

export const escaparXml = (texto: string): string => reglas.escaparXml(texto);
export const letraColumna = (columna: number): string => reglas.letraColumna(columna);
export const celdaTexto = (referencia: string, estilo: number, texto: string): string =>
  reglas.celdaTexto(referencia, estilo, texto);
export const celdaNumero = (referencia: string, estilo: number, numero: number): string =>
  reglas.celdaNumero(referencia, estilo, numero);
export const hojaTabla = (hoja: HojaXlsx): string => reglas.hojaTabla(hoja);

// A valid sheet name not yet in `usados` (lower-cased names of the workbook), added to it.
export function nombreHojaUnico(nombre: string | null | undefined, usados: Set<string>): string {
  const elegido = reglas.nombreHojaUnico(nombre, [...usados]);
  usados.add(elegido.toLocaleLowerCase('es'));
  return elegido;
}

// A workbook of prebuilt worksheets.
export function paqueteXlsx(hojas: HojaPreparada[]): Uint8Array {
  return zipAlmacenado(reglas.partesXlsx(hojas));
}

export function libroXlsx(hojas: HojaXlsx[]): Uint8Array {
  return zipAlmacenado(reglas.partesLibroXlsx(hojas));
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
