// The ticket and printing rules of the rules module that this module uses.
import { nucleo, type ConfiguracionTicket } from '../common/nucleo';

export type { ConfiguracionTicket };
export type AnchoPapel = '58' | '80';

export const reglasTickets = nucleo;
