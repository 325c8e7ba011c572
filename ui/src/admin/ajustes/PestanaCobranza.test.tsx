import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Toaster } from 'sonner';
import type { Ajustes } from '../api';
import { clavesAdmin } from '../datos';
import { PestanaCobranza } from './PestanaCobranza';

const servidor = vi.hoisted(() => ({ enviados: [] as Record<string, unknown>[], falla: null as string | null }));

vi.mock('../../session/sesion', () => ({ useSesion: () => ({ actual: { empresa: { id: 'e1' } }, recargar: async () => {} }) }));
vi.mock('../api', async (original) => {
  const real = await original<typeof import('../api')>();
  return {
    ...real,
    cargarAjustes: async () => base(),
    guardarAjustes: async (_e: string, cambios: Record<string, unknown>) => {
      servidor.enviados.push(cambios);
      if (servidor.falla) throw new real.FalloAdministracion(servidor.falla);
      return { ...base(), ...cambios, clientes_reacomodados: 'dia_cobro' in cambios ? 7 : 0 };
    },
  };
});

function base(): Ajustes {
  return {
    codigo: 'demo', nombre: 'Demo', negocio_nombre: null, negocio_telefono: null, negocio_direccion: null, negocio_eslogan: null,
    negocio_logo_url: null, dia_cobro: 6, periodo_inicio: 4, cierre_hora: '21:00', formas_pago: ['Efectivo'], pago_sugerido: 250,
    codigo_pais: '52', zona_horaria: 'America/Mexico_City', moneda: 'MXN',
    periodo_actual: { desde: '2026-01-02', hasta: '2026-01-08', cobro: '2026-01-04' }, cambio_pendiente: null,
  };
}

function montar() {
  const cache = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  cache.setQueryData(clavesAdmin.ajustes('e1'), base());
  render(
    <QueryClientProvider client={cache}>
      <PestanaCobranza />
      <Toaster />
    </QueryClientProvider>,
  );
}

const guardar = () => fireEvent.click(screen.getByRole('button', { name: 'Guardar ajustes' }));

describe('pestaña Cobranza', () => {
  beforeEach(() => {
    servidor.enviados = [];
    servidor.falla = null;
  });

  it('sin cambios no envía nada', async () => {
    montar();
    guardar();
    expect(await screen.findByText('No hay cambios que guardar.')).toBeInTheDocument();
    expect(servidor.enviados).toEqual([]);
  });

  it('solo la hora de cierre pregunta por el periodo y envía solo ese campo', async () => {
    montar();
    fireEvent.change(screen.getByLabelText('Cierre automático (el jueves)'), { target: { value: '20:00' } });
    guardar();
    const dialogo = await screen.findByRole('dialog', { name: '¿Cambiar la semana de cobro?' });
    expect(within(dialogo).getByText(/El periodo será de/)).toBeInTheDocument();
    expect(within(dialogo).queryByText(/El día de cobro pasa al/)).not.toBeInTheDocument();
    expect(dialogo).toHaveTextContent('Empieza al terminar el periodo actual, que acaba el 8 ene 2026; el de hoy no cambia.');
    fireEvent.click(within(dialogo).getByRole('button', { name: 'Sí, cambiar' }));
    await waitFor(() => expect(servidor.enviados).toEqual([{ cierre_hora: '20:00' }]));
  });

  it('un nuevo día de cobro avisa cuántos clientes se movieron', async () => {
    montar();
    fireEvent.change(screen.getByLabelText('Día de cobro'), { target: { value: '2' } });
    guardar();
    const dialogo = await screen.findByRole('dialog', { name: '¿Cambiar la semana de cobro?' });
    expect(dialogo).toHaveTextContent('El día de cobro pasa al miércoles desde ahora.');
    fireEvent.click(within(dialogo).getByRole('button', { name: 'Sí, cambiar' }));
    expect(await screen.findByText('Se movió el próximo cobro de 7 cliente(s) al nuevo día.')).toBeInTheDocument();
    expect(servidor.enviados).toEqual([{ dia_cobro: 2 }]);
  });

  it('formas repetidas o un pago sugerido en cero se rechazan antes de enviar; a las 10 formas no se agrega otra', async () => {
    montar();
    const agregar = screen.getByRole('button', { name: 'Agregar forma de pago' });
    fireEvent.click(agregar);
    fireEvent.change(screen.getByLabelText('Forma de pago 2'), { target: { value: 'efectivo ' } });
    guardar();
    expect(await screen.findByText('Hay formas de pago repetidas.')).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Forma de pago 2'), { target: { value: 'Tarjeta' } });
    fireEvent.change(screen.getByLabelText('Pago sugerido'), { target: { value: '0' } });
    guardar();
    expect(await screen.findByText('El pago sugerido debe ser mayor a cero.')).toBeInTheDocument();
    for (let i = 2; i < 10; i++) fireEvent.click(agregar);
    expect(screen.getByLabelText('Forma de pago 10')).toBeInTheDocument();
    expect(agregar).toBeDisabled();
    expect(servidor.enviados).toEqual([]);
  });

  it('un guardado rechazado muestra la frase del servicio y conserva lo tecleado', async () => {
    servidor.falla = 'Esa zona horaria no es válida.';
    montar();
    fireEvent.change(screen.getByLabelText('Pago sugerido'), { target: { value: '300' } });
    guardar();
    expect(await screen.findByText('Esa zona horaria no es válida.')).toBeInTheDocument();
    expect(screen.getByLabelText('Pago sugerido')).toHaveValue('300');
    expect(servidor.enviados).toEqual([{ pago_sugerido: 300 }]);
  });
});
