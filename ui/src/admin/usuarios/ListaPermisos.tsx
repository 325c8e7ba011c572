import type { PermisoDelCatalogo } from '../api';

// The permission checklist of a cashier.
export function ListaPermisos({
  catalogo,
  elegidos,
  alCambiar,
  bloqueado = false,
}: {
  catalogo: PermisoDelCatalogo[];
  elegidos: string[];
  alCambiar(permisos: string[]): void;
  bloqueado?: boolean;
}) {
  const alternar = (clave: string, si: boolean) => {
    // Kept in the catalogue's order whatever the order of the clicks.
    const nuevos = new Set(elegidos);
    if (si) nuevos.add(clave);
    else nuevos.delete(clave);
    alCambiar(catalogo.map((p) => p.clave).filter((k) => nuevos.has(k)));
  };
  return (
    <fieldset className="flex flex-col gap-2" disabled={bloqueado}>
      <div className="flex items-center justify-between gap-2">
        <legend className="text-sm font-medium">Qué puede hacer</legend>
        <div className="flex gap-2">
          <button type="button" className="text-xs font-medium text-acento hover:underline" onClick={() => alCambiar(catalogo.map((p) => p.clave))}>
            Todo
          </button>
          <button
            type="button"
            className="text-xs font-medium text-acento hover:underline"
            onClick={() => alCambiar(catalogo.filter((p) => p.cajero_por_defecto).map((p) => p.clave))}
          >
            Lo de siempre
          </button>
        </div>
      </div>
      <div className="max-h-56 overflow-y-auto rounded-control border border-borde p-2">
        {catalogo.map((p) => (
          <label key={p.clave} className="flex cursor-pointer items-start gap-2 rounded px-1 py-1.5 text-sm hover:bg-superficie-2">
            <input type="checkbox" className="mt-0.5 size-4 accent-[var(--acento)]" checked={elegidos.includes(p.clave)} onChange={(e) => alternar(p.clave, e.target.checked)} />
            <span>{p.descripcion}</span>
          </label>
        ))}
      </div>
    </fieldset>
  );
}
