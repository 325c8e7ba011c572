// Renders the shell for tests with a given member, route and window width.
import * as Tooltip from '@radix-ui/react-tooltip';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { ProveedorTema } from '../common/tema';
import { ContextoSesionReact } from '../session/sesion';
import type { ContextoSesion, Membresia, Rol } from '../session/tipos';
import { Aplicacion } from './Aplicacion';

export function miembro(rol: Rol, extra: Partial<Membresia> = {}, empresa = 'e1'): Membresia {
  return {
    rol,
    usuario: 'maria_luisa.g',
    nombreCompleto: null,
    permisos: [],
    empresa: {
      id: empresa,
      nombre: 'Créditos Lupita',
      codigo: 'LUPITA',
      negocioNombre: null,
      diaCobro: 6,
      zonaHoraria: null,
      moneda: 'MXN',
      formasPago: ['Efectivo'],
      periodo: { inicio: 4, anterior: null, cambioDesde: null },
      pagoSugerido: 250,
      logoRuta: null,
    },
    ...extra,
  };
}

function Ruta() {
  const { pathname, search } = useLocation();
  return <output data-testid="ruta">{pathname + search}</output>;
}

// Radix measures and scrolls elements jsdom does not lay out.
export function prepararDom({ angosta = false } = {}) {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  Element.prototype.scrollIntoView ??= () => undefined;
  Element.prototype.hasPointerCapture ??= () => false;
  Element.prototype.releasePointerCapture ??= () => undefined;
  window.matchMedia = ((consulta: string) => ({
    matches: angosta && consulta.includes('max-width'),
    media: consulta,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  })) as unknown as typeof window.matchMedia;
}

export function mostrarShell(actual: Membresia, { ruta = '/', membresias = [actual], sesion = {} as Partial<ContextoSesion> } = {}) {
  const llamadas = { elegirEmpresa: [] as (string | null)[], salir: 0 };
  const valor: ContextoSesion = {
    cargando: false,
    error: null,
    sesion: null,
    membresias,
    actual,
    elegirEmpresa: (id) => llamadas.elegirEmpresa.push(id),
    salir: async () => {
      llamadas.salir += 1;
    },
    recargar: async () => undefined,
    recuperando: false,
    terminarRecuperacion: () => undefined,
    avisoAcceso: null,
    ...sesion,
  };
  const resultado = render(
    <ProveedorTema>
      <QueryClientProvider client={new QueryClient()}>
        <Tooltip.Provider>
          <MemoryRouter initialEntries={[ruta]}>
            <ContextoSesionReact.Provider value={valor}>
              <Aplicacion />
              <Ruta />
            </ContextoSesionReact.Provider>
          </MemoryRouter>
        </Tooltip.Provider>
      </QueryClientProvider>
    </ProveedorTema>,
  );
  return { ...resultado, llamadas };
}
