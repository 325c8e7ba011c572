import { Link } from 'react-router';
import { Pista } from '../common/Pista';
import type { Grupo, Modulo } from './modulos';

// The grouped module links of the side bar and of the "Más" sheet.
export function GruposDeModulos({
  grupos,
  actual,
  compacto = false,
  alElegir,
}: {
  grupos: Grupo[];
  actual: Modulo | null;
  compacto?: boolean;
  alElegir?(): void;
}) {
  return (
    <div className="flex flex-col gap-4">
      {grupos.map((g) => (
        <div key={g.titulo} role="group" aria-label={g.titulo}>
          {compacto ? (
            <div className="mx-3 mb-2 h-px bg-borde" aria-hidden />
          ) : (
            <p className="mb-1 px-3 text-[11px] font-semibold tracking-wide text-texto-2 uppercase" aria-hidden>
              {g.titulo}
            </p>
          )}
          <ul className="flex flex-col gap-0.5">
            {g.modulos.map((m) => {
              const activo = actual?.clave === m.clave;
              const enlace = (
                <Link
                  to={m.ruta}
                  onClick={alElegir}
                  aria-current={activo ? 'page' : undefined}
                  aria-label={compacto ? m.titulo : undefined}
                  className={`flex h-9 items-center gap-3 rounded-control px-3 text-sm transition-colors ${
                    compacto ? 'justify-center px-0' : ''
                  } ${activo ? 'bg-acento-suave font-semibold text-acento-fuerte' : 'text-texto hover:bg-superficie-2'}`}
                >
                  <m.icono className={`size-[18px] shrink-0 ${activo ? 'text-acento' : 'text-texto-2'}`} aria-hidden />
                  {!compacto && <span className="truncate">{m.titulo}</span>}
                </Link>
              );
              return <li key={m.clave}>{compacto ? <Pista texto={m.titulo} lado="right">{enlace}</Pista> : enlace}</li>;
            })}
          </ul>
        </div>
      ))}
    </div>
  );
}
