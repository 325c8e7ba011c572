// The rules module (build/nucleo/nucleo.mjs), loaded once for the whole interface. The same
// rules run natively in the service, so the interface never re-implements them. Its types
// (the Nucleo interface and every record it takes or gives back) are generated from the
// module's own registry when core/ is built, so a changed rule fails the type check here.
import crearNucleo, { type Nucleo } from '@nucleo';

export type * from '@nucleo';

export const nucleo: Nucleo = await crearNucleo();
