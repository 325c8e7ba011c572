import { EditorTiposGasto } from '../cash/caja/EditorTiposGasto';
import { useSesion } from '../session/sesion';

// The cash box's expense types (the editor belongs to the cash module).
export function PestanaCaja() {
  const { actual } = useSesion();
  if (!actual) return null;
  return (
    <div className="mx-auto w-full max-w-3xl p-4 md:p-6">
      <EditorTiposGasto empresa={actual.empresa.id} />
    </div>
  );
}
