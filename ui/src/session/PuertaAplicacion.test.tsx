import { beforeAll, describe, expect, it } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import * as Tooltip from '@radix-ui/react-tooltip';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { MemoryRouter } from 'react-router';
import type { Session } from '@supabase/supabase-js';
import { ProveedorTema } from '../common/tema';
import { Aplicacion } from '../shell/Aplicacion';
import { miembro, prepararDom } from '../shell/prueba-shell';
import { PuertaAplicacion } from './PuertaAplicacion';
import { ContextoSesionReact } from './sesion';
import type { ContextoSesion } from './tipos';

const sesion = { user: { id: 'u1', email: 'ana@ejemplo.mx' } } as unknown as Session;

function mostrar(estado: Partial<ContextoSesion>) {
  const llamadas: string[] = [];
  const valor: ContextoSesion = {
    cargando: false,
    error: null,
    sesion: null,
    membresias: [],
    actual: null,
    elegirEmpresa: (id) => llamadas.push(`elegir:${id}`),
    salir: async () => void llamadas.push('salir'),
    recargar: async (silencioso) => void llamadas.push(`recargar:${silencioso ?? false}`),
    recuperando: false,
    terminarRecuperacion: () => llamadas.push('terminar'),
    avisoAcceso: null,
    ...estado,
  };
  render(
    <ProveedorTema>
      <QueryClientProvider client={new QueryClient()}>
        <Tooltip.Provider>
          <MemoryRouter>
            <ContextoSesionReact.Provider value={valor}>
              <PuertaAplicacion aplicacion={<Aplicacion />} />
            </ContextoSesionReact.Provider>
          </MemoryRouter>
        </Tooltip.Provider>
      </QueryClientProvider>
    </ProveedorTema>,
  );
  return llamadas;
}

const dos = [miembro('administrador', {}, 'e1'), { ...miembro('cajero', {}, 'e2'), empresa: { ...miembro('cajero').empresa, id: 'e2', negocioNombre: 'Préstamos Norte' } }];

describe('PuertaAplicacion', () => {
  beforeAll(() => prepararDom());

  it.each<[string, Partial<ContextoSesion>, string]>([
    ['cargando gana a todo', { cargando: true, sesion, error: 'x' }, 'Cargando'],
    ['recuperando con sesión', { recuperando: true, sesion, membresias: dos, actual: dos[0] }, 'Pon tu contraseña nueva'],
    ['recuperando sin sesión va al acceso', { recuperando: true }, 'Tu cobranza,'],
    ['error de carga', { sesion, error: 'No se pudieron cargar tus empresas.' }, 'No se pudo cargar'],
    ['sin membresías', { sesion }, 'Tu cuenta no tiene empresa'],
    ['varias sin elegir', { sesion, membresias: dos }, 'Elige la empresa'],
    ['sin sesión', {}, 'Tu cobranza,'],
  ])('%s', (_caso, estado, texto) => {
    mostrar(estado);
    expect(screen.getAllByText(texto).length).toBeGreaterThan(0);
  });

  it('con empresa actual muestra el armazón de esa empresa', () => {
    mostrar({ sesion, membresias: dos, actual: dos[1] });
    expect(screen.getAllByText('Préstamos Norte').length).toBeGreaterThan(0);
    expect(screen.queryByText('Elige la empresa')).toBeNull();
  });

  it('la tarjeta de error reintenta sin silencio o sale', async () => {
    const llamadas = mostrar({ sesion, error: 'No se pudieron cargar tus empresas.' });
    expect(screen.getByText('No se pudieron cargar tus empresas.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Reintentar' }));
    await userEvent.click(screen.getByRole('button', { name: 'Salir' }));
    expect(llamadas).toEqual(['recargar:false', 'salir']);
  });

  it('sin empresa muestra el correo de la cuenta', () => {
    mostrar({ sesion });
    expect(screen.getByText('ana@ejemplo.mx no pertenece a ninguna empresa activa. Pide a tu administrador que te dé acceso.')).toBeInTheDocument();
  });

  it('el selector ofrece cada empresa por su nombre visible, en orden', async () => {
    const llamadas = mostrar({ sesion, membresias: dos });
    expect(screen.getByText('Tu cuenta tiene acceso a varias empresas.')).toBeInTheDocument();
    const botones = screen.getAllByRole('button').map((b) => b.textContent);
    expect(botones.indexOf('Créditos Lupita')).toBeLessThan(botones.indexOf('Préstamos Norte'));
    await userEvent.click(screen.getByRole('button', { name: 'Préstamos Norte' }));
    await userEvent.click(screen.getByRole('button', { name: 'Salir' }));
    expect(llamadas).toEqual(['elegir:e2', 'salir']);
  });

  it('el aviso de acceso abre directo en Iniciar sesión', () => {
    mostrar({ avisoAcceso: 'El enlace para cambiar la contraseña venció o ya se usó. Pide uno nuevo.' });
    expect(screen.getByRole('heading', { name: 'Iniciar sesión' })).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('venció o ya se usó');
  });
});
