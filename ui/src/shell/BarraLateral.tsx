import type { Membresia } from '../session/tipos';
import { GruposDeModulos } from './Navegacion';
import { Marca } from './Marca';
import { MenuUsuario } from './MenuUsuario';
import { gruposVisibles, type Modulo } from './modulos';

// The side bar of wide windows. Collapsed it shows icons with the titles as tooltips; its
// edge toggles it like the header's button and Ctrl+B.
export function BarraLateral({
  miembro,
  actual,
  abierta,
  alternar,
}: {
  miembro: Membresia;
  actual: Modulo | null;
  abierta: boolean;
  alternar(): void;
}) {
  const compacta = !abierta;
  return (
    <aside
      data-estado={abierta ? 'abierta' : 'compacta'}
      className={`relative flex h-full shrink-0 flex-col border-r border-borde bg-superficie transition-[width] duration-150 ${
        abierta ? 'w-60' : 'w-[60px]'
      }`}
    >
      <div className="p-2">
        <Marca empresa={miembro.empresa} compacta={compacta} />
      </div>
      <nav aria-label="Módulos" className="min-h-0 flex-1 overflow-y-auto px-2 py-2">
        <GruposDeModulos grupos={gruposVisibles(miembro.rol)} actual={actual} compacto={compacta} />
      </nav>
      <div className="border-t border-borde p-2">
        <MenuUsuario compacto={compacta} />
      </div>
      <button
        type="button"
        tabIndex={-1}
        aria-hidden
        title={abierta ? 'Contraer la barra' : 'Expandir la barra'}
        onClick={alternar}
        className="absolute inset-y-0 -right-1.5 w-3 cursor-ew-resize after:absolute after:inset-y-0 after:left-1/2 after:w-px hover:after:bg-borde"
      />
    </aside>
  );
}
