import { nucleo, type Celda } from './pantalla';

// A table for printed reports: every text escaped, money columns right-aligned and written
// with the current currency; with an extra header each row ends in an empty notes cell.
export function tablaImprimible(encabezados: string[], filas: Celda[][], columnasDinero: number[] = [], encabezadoExtra: string | null = null): string {
  return nucleo.tablaImprimible(encabezados, filas, columnasDinero, encabezadoExtra);
}

// Sends a complete page to the system's print dialog (where a PDF can be saved too) through a
// hidden frame, removed a second after the dialog returns.
export function imprimirPagina(pagina: string): void {
  const marco = document.createElement('iframe');
  marco.setAttribute('aria-hidden', 'true');
  marco.tabIndex = -1;
  marco.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0;';
  document.body.appendChild(marco);
  try {
    const documento = marco.contentDocument;
    const ventana = marco.contentWindow;
    if (!documento || !ventana) return;
    documento.open();
    documento.write(pagina);
    documento.close();
    ventana.focus();
    ventana.print();
  } finally {
    window.setTimeout(() => marco.remove(), 1000);
  }
}

// A report page with its title and body markup, printed through imprimirPagina.
export function imprimirDocumento(titulo: string, cuerpo: string, horizontal = false): void {
  imprimirPagina(nucleo.documentoImprimible(titulo, cuerpo, horizontal));
}

// A landscape list: the title as heading, the subtitle and the table with a notes column
// ("Visitado / notas" unless another header, or null for none, is given).
export function imprimirLista(
  titulo: string,
  subtitulo: string,
  encabezados: string[],
  filas: Celda[][],
  columnasDinero: number[] = [],
  encabezadoExtra: string | null = 'Visitado / notas',
): void {
  imprimirDocumento(titulo, nucleo.cuerpoDeLista(titulo, subtitulo, encabezados, filas, columnasDinero, encabezadoExtra), true);
}
