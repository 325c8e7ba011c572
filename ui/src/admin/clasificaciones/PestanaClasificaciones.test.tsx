import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { Clasificacion } from '../api';
import { PestanaClasificaciones, preguntaBorrar } from './PestanaClasificaciones';

const servidor = vi.hoisted(() => ({
  lista: [] as { id: number; nombre: string; clientes: number }[],
  fallaEn: null as number | null,
  borradas: [] as number[],
}));

vi.mock('../../session/sesion', () => ({ useSesion: () => ({ actual: { empresa: { id: 'e1' } }, recargar: async () => {} }) }));
vi.mock('../api', async (original) => ({
  ...(await original<typeof import('../api')>()),
  cargarClasificaciones: async () => servidor.lista.map((k) => ({ ...k })),
  borrarClasificacion: async (_e: string, id: number) => {
    if (id === servidor.fallaEn) {
      const { FalloAdministracion } = await import('../api');
      throw new FalloAdministracion('Esa clasificación está ocupada.');
    }
    servidor.borradas.push(id);
    servidor.lista = servidor.lista.filter((k) => k.id !== id);
  },
}));

function montar(confirmar: (t: string) => boolean) {
  const cache = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={cache}>
      <PestanaClasificaciones confirmar={confirmar} />
    </QueryClientProvider>,
  );
}

describe('clasificaciones', () => {
  beforeEach(() => {
    servidor.lista = [1, 2, 3, 4, 5].map((id) => ({ id, nombre: `K${id}`, clientes: id === 2 ? 3 : 0 }));
    servidor.fallaEn = null;
    servidor.borradas = [];
  });

  it('la pregunta de borrar lleva la cuenta de clientes, o la forma corta sin ellos', () => {
    const k = (clientes: number): Clasificacion => ({ id: 1, nombre: 'Mercado', clientes });
    expect(preguntaBorrar(k(3))).toBe('¿Eliminar "Mercado"? Sus 3 cliente(s) quedarán sin clasificación (General).');
    expect(preguntaBorrar(k(0))).toBe('¿Eliminar la clasificación "Mercado"?');
  });

  it('"Eliminar todas" se detiene en la primera falla y deja borradas las anteriores', async () => {
    servidor.fallaEn = 3;
    const preguntas: string[] = [];
    montar((t) => {
      preguntas.push(t);
      return true;
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Eliminar todas' }));
    expect(await screen.findByText('Esa clasificación está ocupada.')).toBeInTheDocument();
    expect(preguntas).toEqual(['¿Eliminar todas las 5 clasificaciones? Todos los clientes quedarán en General.']);
    expect(servidor.borradas).toEqual([1, 2]);
    await waitFor(() => expect(screen.queryByText('K1')).not.toBeInTheDocument());
    for (const n of ['K3', 'K4', 'K5']) expect(screen.getByText(n)).toBeInTheDocument();
  });

  it('sin aceptar la pregunta no se borra nada, y un nombre en blanco no se puede agregar', async () => {
    montar(() => false);
    fireEvent.click(await screen.findByRole('button', { name: 'Eliminar K2' }));
    expect(servidor.borradas).toEqual([]);
    fireEvent.change(screen.getByLabelText('Nueva clasificación'), { target: { value: '   ' } });
    expect(screen.getByRole('button', { name: 'Agregar' })).toBeDisabled();
  });
});
