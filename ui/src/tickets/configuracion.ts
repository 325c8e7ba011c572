// The ticket settings belong to this computer: one JSON object in local storage, read when a
// print is asked for, so a change applies to the next print.
import { reglasTickets, type ConfiguracionTicket } from './reglas';

export const CLAVE_CONFIGURACION_TICKET = 'tandara.ticket';

function leerGuardado(): string | null {
  try {
    return localStorage.getItem(CLAVE_CONFIGURACION_TICKET);
  } catch {
    return null;
  }
}

export function leerConfiguracionTicket(): ConfiguracionTicket {
  return reglasTickets.leerConfiguracionTicket(leerGuardado());
}

// Replaces the whole object.
export function guardarConfiguracionTicket(configuracion: ConfiguracionTicket): void {
  try {
    localStorage.setItem(CLAVE_CONFIGURACION_TICKET, JSON.stringify(configuracion));
  } catch {
    // Storage full or refused: the settings only last until the dialog closes.
  }
}
