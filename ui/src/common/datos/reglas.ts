// The rules the data layer calls (error wording, the lost-answer test, the row readers), from
// the rules module with its generated types.
import { nucleo } from '../nucleo';

export type { ErrorDeLlamada } from '../nucleo';

export const reglasDeDatos = nucleo;
