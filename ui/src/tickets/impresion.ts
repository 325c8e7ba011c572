// Printing a ticket: raw ESC/POS on the receipt printer chosen in this computer's settings,
// through the desktop host; otherwise, and whenever raw printing fails, the system's print
// window with the ticket as a small monospaced page (from which a PDF can be saved too).
import { toast } from 'sonner';
import { imprimirPagina } from '../common/impresion';
import { dentroDelEscritorio, invocar } from '../common/puente';
import { reglasTickets, type ConfiguracionTicket } from './reglas';

export interface ListaImpresoras {
  impresoras: string[];
  predeterminada: string;
}

export const TITULO_POR_OMISION = 'Corte de caja';
const FALLA_RAW = 'No se pudo imprimir en modo RAW; abriendo ventana de impresión.';

// Raw printing needs the desktop host's printer commands.
export function hostDeImpresion(): boolean {
  return dentroDelEscritorio();
}

// The installed printers; without the host, or when the query fails, an empty list quietly.
export async function listarImpresoras(): Promise<ListaImpresoras> {
  const vacia: ListaImpresoras = { impresoras: [], predeterminada: '' };
  if (!hostDeImpresion()) return vacia;
  try {
    const r = (await invocar('listar_impresoras')) as Partial<Record<keyof ListaImpresoras, unknown>> | null;
    const impresoras = Array.isArray(r?.impresoras) ? r.impresoras.filter((n): n is string => typeof n === 'string') : [];
    const predeterminada = typeof r?.predeterminada === 'string' ? r.predeterminada : '';
    return { impresoras, predeterminada };
  } catch {
    return vacia;
  }
}

export function imprimirEnVentana(texto: string, configuracion: ConfiguracionTicket, titulo: string): void {
  imprimirPagina(reglasTickets.paginaDeTicket(texto, configuracion, titulo));
}

export type Via = 'raw' | 'ventana';

// Returns at once for its callers (the outcome is a notification or the print window); the
// promise, which says which way the ticket went, is for whoever wants to wait.
export async function imprimirTicket(texto: string, configuracion: ConfiguracionTicket, titulo: string = TITULO_POR_OMISION): Promise<Via> {
  const impresora = configuracion.impresora.trim();
  if (hostDeImpresion() && impresora) {
    try {
      await invocar('imprimir_ticket_raw', { impresora, texto, titulo });
      toast.success(`Ticket enviado a ${impresora}`);
      return 'raw';
    } catch (e) {
      // The host words its failures; the same ticket still reaches the print window.
      const mensaje = e instanceof Error && e.message ? e.message : typeof e === 'string' && e ? e : FALLA_RAW;
      toast.error(mensaje);
    }
  }
  imprimirEnVentana(texto, configuracion, titulo);
  return 'ventana';
}
