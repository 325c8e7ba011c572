import { Menu } from 'lucide-react';
import { Link } from 'react-router';
import type { Rol } from '../session/tipos';
import { masResaltado, modulosDeAccesoRapido, type Modulo } from './modulos';

const clase = (activo: boolean) =>
  `flex min-w-0 flex-1 flex-col items-center justify-center gap-0.5 rounded-control py-1 text-[11px] font-medium ${
    activo ? 'text-acento' : 'text-texto-2 hover:text-texto'
  }`;

// Narrow windows: the quick-access modules and "Más".
export function BarraInferior({ rol, actual, hojaAbierta, abrirHoja }: { rol: Rol; actual: Modulo | null; hojaAbierta: boolean; abrirHoja(): void }) {
  const mas = masResaltado(hojaAbierta, actual);
  return (
    <nav
      aria-label="Accesos rápidos"
      className="flex h-16 shrink-0 items-stretch gap-1 border-t border-borde bg-superficie px-1 pb-[env(safe-area-inset-bottom)]"
    >
      {modulosDeAccesoRapido(rol).map((m) => {
        const activo = actual?.clave === m.clave;
        return (
          <Link key={m.clave} to={m.ruta} aria-current={activo ? 'page' : undefined} className={clase(activo)}>
            <m.icono className="size-5" aria-hidden />
            <span className="max-w-full truncate">{m.titulo}</span>
          </Link>
        );
      })}
      <button type="button" onClick={abrirHoja} aria-haspopup="dialog" aria-expanded={hojaAbierta} data-resaltado={mas || undefined} className={clase(mas)}>
        <Menu className="size-5" aria-hidden />
        <span>Más</span>
      </button>
    </nav>
  );
}
