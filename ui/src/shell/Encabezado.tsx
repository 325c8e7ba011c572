import { LockKeyhole, PanelLeft } from 'lucide-react';
import { Link } from 'react-router';
import { Pista } from '../common/Pista';
import { BotonTema } from '../common/tema';
import type { Empresa } from '../session/tipos';
import { LogoNegocio } from './logo';
import { tituloDeRuta, type Modulo } from './modulos';

export function Encabezado({
  ruta,
  actual,
  empresa,
  angosta,
  alAlternar,
}: {
  ruta: string;
  actual: Modulo | null;
  empresa: Empresa;
  angosta: boolean;
  alAlternar(): void;
}) {
  const enTurno = actual?.clave === 'turno';
  return (
    <header className="flex h-14 shrink-0 items-center gap-1.5 border-b border-borde bg-superficie px-2 md:gap-2 md:px-4">
      <Pista texto="Barra lateral (Ctrl+B)">
        <button
          type="button"
          onClick={alAlternar}
          aria-label="Mostrar u ocultar la barra lateral"
          className="inline-flex size-9 items-center justify-center rounded-control text-texto-2 hover:bg-superficie-2 hover:text-texto"
        >
          <PanelLeft className="size-[18px]" aria-hidden />
        </button>
      </Pista>
      {angosta && (
        <Link to="/" aria-label="Inicio">
          <LogoNegocio empresa={empresa} className="size-7" />
        </Link>
      )}
      <h1 className="min-w-0 flex-1 truncate text-[15px] font-semibold md:text-lg">{tituloDeRuta(ruta)}</h1>
      <Link
        to="/turno"
        aria-current={enTurno ? 'page' : undefined}
        className={`inline-flex h-8 shrink-0 items-center gap-1.5 rounded-full border px-2.5 text-sm font-medium md:px-3 transition-colors ${
          enTurno ? 'border-acento bg-acento text-sobre-acento' : 'border-borde text-texto hover:bg-superficie-2'
        }`}
      >
        <LockKeyhole className="hidden size-3.5 md:block" aria-hidden />
        Cerrar turno
      </Link>
      <BotonTema />
    </header>
  );
}
