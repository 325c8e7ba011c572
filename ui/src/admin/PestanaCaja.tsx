import { EnConstruccion } from '../shell/Avisos';

// Home of the expense-types editor of the cash box (the cash module provides it: replace
// this notice with its editor, e.g. <EditorTiposGasto />, when it lands).
export function PestanaCaja() {
  return <EnConstruccion modulo={{ titulo: 'Tipos de gasto' }} detalle="El editor de tipos de gasto de la caja aparecerá aquí." />;
}
