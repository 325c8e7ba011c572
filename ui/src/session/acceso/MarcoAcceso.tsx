import type { ReactNode } from 'react';
import { BotonTema } from '../../common/tema';
import icono from '../../recursos/icono.svg';
import logoMorvik from '../../recursos/morvik.svg';

// Frames every access view: the brand on top, the view in the middle, the maker below.
export function MarcoAcceso({ children, grande = false }: { children: ReactNode; grande?: boolean }) {
  return (
    <div className="flex min-h-full flex-col bg-fondo">
      <header className="mx-auto flex w-full max-w-5xl items-center gap-3 px-4 pt-4 sm:px-6">
        <img src={icono} alt="" className={grande ? 'size-12' : 'size-9'} />
        <div className="min-w-0 flex-1">
          <p className={`font-bold leading-tight tracking-tight ${grande ? 'text-2xl' : 'text-lg'}`}>
            Tandara <span className="text-acento">Morvik</span>
          </p>
          <p className="text-xs text-texto-2">Control de cartera y cobros</p>
        </div>
        <BotonTema />
      </header>
      <main className="flex flex-1 items-center justify-center px-4 py-8">{children}</main>
      <footer className="flex flex-col items-center gap-1 pb-6 text-xs text-texto-2">
        <span>Desarrollado por</span>
        <img src={logoMorvik} alt="Morvik Forge" className={grande ? 'h-8' : 'h-6'} />
      </footer>
    </div>
  );
}
