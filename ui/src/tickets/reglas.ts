// The ticket and printing rules of the rules module, typed for this module until the module's
// own generated declarations cover them.
import { nucleo } from '../common/nucleo';

export type AnchoPapel = '58' | '80';

// This computer's ticket settings (local storage `tandara.ticket`).
export interface ConfiguracionTicket {
  ancho: AnchoPapel;
  impresora: string;
  letra: number;
}

interface ReglasTickets {
  leerConfiguracionTicket(guardado: string | null): ConfiguracionTicket;
  letraTecleada(texto: string): number;
  paginaDeTicket(texto: string, configuracion: ConfiguracionTicket, titulo: string): string;
  ticketPrueba(configuracion: ConfiguracionTicket): string;
  anchoTicket(papel: string): number;
  trabajoDeTicketRaw(texto: string): number[];
}

export const reglasTickets = nucleo as unknown as ReglasTickets;
