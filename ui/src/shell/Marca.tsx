import { Link } from 'react-router';
import { nombreDeEmpresa } from '../session/membresias';
import type { Empresa } from '../session/tipos';
import { LogoNegocio } from './logo';

// The business logo, display name and "Tandara Morvik", linking home.
export function Marca({ empresa, compacta = false, alElegir }: { empresa: Empresa; compacta?: boolean; alElegir?(): void }) {
  const nombre = nombreDeEmpresa(empresa);
  return (
    <Link
      to="/"
      onClick={alElegir}
      aria-label={compacta ? `${nombre}, Tandara Morvik` : undefined}
      className={`flex min-w-0 items-center gap-2.5 rounded-control p-1.5 hover:bg-superficie-2 ${compacta ? 'justify-center' : ''}`}
    >
      <LogoNegocio empresa={empresa} />
      {!compacta && (
        <span className="min-w-0">
          <span className="block truncate text-sm font-semibold">{nombre}</span>
          <span className="block truncate text-xs text-texto-2">Tandara Morvik</span>
        </span>
      )}
    </Link>
  );
}
