// The administration rules come from the rules module, typed by its generated declarations.
import { nucleo } from '../common/nucleo';

export type { CambioBitacora, OpcionRol, OpcionZona, PermisoCatalogo, VersionPublicada } from '../common/nucleo';

export const reglas = nucleo;
