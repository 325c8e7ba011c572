// The screen rules of the rules module (page arithmetic, chart and ring geometry, printable
// markup) and their records.
import { nucleo } from './nucleo';

export type { Paginacion, Barra, Ranura, LineaGuia, GeometriaBarras, GeometriaAnillo } from './nucleo';

// A table cell as the printable-table rules read it.
export type Celda = string | number | null | undefined;

export { nucleo };
