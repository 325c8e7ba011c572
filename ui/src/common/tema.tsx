import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { Moon, Sun } from 'lucide-react';
import { Pista } from './Pista';

export type Tema = 'light' | 'dark';
const CLAVE_TEMA = 'tandara-tema';

export function temaGuardado(): Tema {
  try {
    return localStorage.getItem(CLAVE_TEMA) === 'dark' ? 'dark' : 'light';
  } catch {
    return 'light';
  }
}

interface ContextoTema {
  tema: Tema;
  fijarTema(tema: Tema): void;
  alternarTema(): void;
}

const Contexto = createContext<ContextoTema | null>(null);

export function ProveedorTema({ children }: { children: ReactNode }) {
  const [tema, fijarTema] = useState<Tema>(temaGuardado);
  useEffect(() => {
    document.documentElement.classList.toggle('dark', tema === 'dark');
    try {
      localStorage.setItem(CLAVE_TEMA, tema);
    } catch {
      // Without storage the theme lasts for this run only.
    }
  }, [tema]);
  const alternarTema = useCallback(() => fijarTema((t) => (t === 'dark' ? 'light' : 'dark')), []);
  const valor = useMemo(() => ({ tema, fijarTema, alternarTema }), [tema, alternarTema]);
  return <Contexto.Provider value={valor}>{children}</Contexto.Provider>;
}

export function useTema(): ContextoTema {
  const valor = useContext(Contexto);
  if (!valor) throw new Error('useTema debe usarse dentro de ProveedorTema');
  return valor;
}

// The theme switch of the header and the access screens.
export function BotonTema({ className = '' }: { className?: string }) {
  const { tema, alternarTema } = useTema();
  const oscuro = tema === 'dark';
  return (
    <Pista texto={oscuro ? 'Tema claro' : 'Tema oscuro'}>
      <button
        type="button"
        onClick={alternarTema}
        aria-label={oscuro ? 'Cambiar a tema claro' : 'Cambiar a tema oscuro'}
        className={`inline-flex size-9 items-center justify-center rounded-control text-texto-2 hover:bg-superficie-2 hover:text-texto ${className}`}
      >
        {oscuro ? <Sun className="size-[18px]" aria-hidden /> : <Moon className="size-[18px]" aria-hidden />}
      </button>
    </Pista>
  );
}
