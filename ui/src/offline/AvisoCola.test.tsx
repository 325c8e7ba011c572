// The queue's banner in its four states, its count and button, and its place in the shell.
import { QueryClient } from '@tanstack/react-query';
import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ContextoSesionReact } from '../session/sesion';
import type { ContextoSesion } from '../session/tipos';
import { miembro, mostrarShell, prepararDom } from '../shell/prueba-shell';
import { AvisoCola } from './AvisoCola';
import { encolarCaptura, leerCola, olvidarColasEnMemoria } from './cola';
import type { ResultadoAplicar } from './nube';
import type { CapturaPendiente } from './reglas';
import { crearMotorSubida } from './subida';

const yo = miembro('cajero');
const EMPRESA = yo.empresa.id;
const SIN_CONEXION = 'Sin conexión: los pagos y faltas que captures se guardan en este equipo y se suben solos al volver el internet.';

let n = 0;
const captura = (extra: Partial<CapturaPendiente> = {}): CapturaPendiente => ({
  id: `id-${++n}`,
  tipo: 'cobro',
  clienteId: n,
  clienteNombre: `Cliente ${n}`,
  estado: 'Falta',
  monto: 0,
  formaPago: null,
  confirmarMenor: false,
  capturadoEn: '2026-03-07T15:00:00.000Z',
  fecha: '2026-03-08',
  saldoVisto: 500,
  estadoVisto: 'Activo',
  usuario: yo.usuario,
  ...extra,
});

let enLinea = true;
function cambiarConexion(valor: boolean) {
  enLinea = valor;
  act(() => void window.dispatchEvent(new Event(valor ? 'online' : 'offline')));
}

beforeEach(() => {
  olvidarColasEnMemoria();
  enLinea = true;
  vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => enLinea);
});
afterEach(() => vi.restoreAllMocks());

function mostrar() {
  const valor = { actual: yo, membresias: [yo] } as unknown as ContextoSesion;
  return render(
    <ContextoSesionReact.Provider value={valor}>
      <AvisoCola />
    </ContextoSesionReact.Provider>,
  );
}

describe('AvisoCola', () => {
  it('sin conexión dice qué pasa con lo capturado y cuenta lo que espera, sin botón; con conexión y nada, no se muestra', () => {
    const vista = mostrar();
    expect(vista.container).toBeEmptyDOMElement();
    cambiarConexion(false);
    const aviso = screen.getByRole('status');
    expect(aviso).toHaveTextContent(SIN_CONEXION);
    expect(within(aviso).getByLabelText('Sin conexión')).toBeInTheDocument();
    expect(within(aviso).queryByRole('button')).toBeNull();
    expect(aviso.querySelector('strong')).toBeNull();
    act(() => encolarCaptura(EMPRESA, captura()));
    expect(aviso.querySelector('strong')).toHaveTextContent(/^1 por subir\.$/);
    act(() => encolarCaptura(EMPRESA, captura()));
    expect(aviso).toHaveTextContent(`${SIN_CONEXION} 2 por subir.`);
    expect(within(aviso).queryByRole('button')).toBeNull();
  });

  it('con conexión y entradas, «Subir ahora» sube con su girador y al quedar vacía el aviso se va', async () => {
    enLinea = false;
    encolarCaptura(EMPRESA, captura());
    let soltar: () => void = () => undefined;
    let llamadas = 0;
    // The first upload waits for the test; later ones answer at once.
    const aplicar = () =>
      ++llamadas === 1 ? new Promise<ResultadoAplicar>((r) => (soltar = () => r({ estado: 'aplicado' }))) : Promise.resolve({ estado: 'aplicado' });
    const motor = crearMotorSubida({ empresa: EMPRESA, usuario: yo.usuario, cache: new QueryClient(), aplicar, avisar: () => undefined });
    try {
      const vista = mostrar();
      enLinea = true;
      // Back online the driver uploads by itself; the button spins meanwhile.
      cambiarConexion(true);
      const aviso = screen.getByRole('status');
      expect(aviso).toHaveTextContent('Hay capturas sin conexión por subir. 1 por subir.');
      expect(within(aviso).getByLabelText('Con conexión')).toBeInTheDocument();
      const boton = within(aviso).getByRole('button', { name: 'Subir ahora' });
      expect(boton).toBeDisabled();
      expect(boton).toHaveAttribute('aria-busy', 'true');
      await act(async () => soltar());
      expect(leerCola(EMPRESA, yo.usuario)).toEqual([]);
      expect(vista.container).toBeEmptyDOMElement();

      // Pressed by the member, it replays as a manual upload.
      encolarCaptura(EMPRESA, captura());
      const subirAhora = vi.spyOn(motor, 'subirAhora');
      await userEvent.click(await screen.findByRole('button', { name: 'Subir ahora' }));
      expect(subirAhora).toHaveBeenCalledTimes(1);
      await vi.waitFor(() => expect(leerCola(EMPRESA, yo.usuario)).toEqual([]));
    } finally {
      motor.detener();
    }
  });

  it('con una entrada apartada ofrece «Revisar», que pide la revisión de la primera apartada', async () => {
    enLinea = false;
    const [a, b] = [captura(), captura({ choque: undefined })];
    encolarCaptura(EMPRESA, a);
    encolarCaptura(EMPRESA, b);
    const motor = crearMotorSubida({ empresa: EMPRESA, usuario: yo.usuario, cache: new QueryClient(), aplicar: async () => ({ estado: 'choque', motivo: 'cambio' }), avisar: () => undefined });
    try {
      mostrar();
      enLinea = true;
      cambiarConexion(true);
      const revisar = await screen.findByRole('button', { name: 'Revisar' });
      expect(screen.getByRole('status')).toHaveTextContent('2 por subir.');
      expect(motor.estado().revisar).toBe(a.id);
      act(() => motor.terminarRevision());
      await userEvent.click(revisar);
      expect(motor.estado().revisar).toBe(a.id);
    } finally {
      motor.detener();
    }
  });

  it('en el armazón va entre el encabezado y la pantalla', () => {
    prepararDom();
    enLinea = false;
    mostrarShell(yo);
    const aviso = screen.getByText(SIN_CONEXION).closest('[data-ranura="aviso"]')!;
    const encabezado = screen.getByRole('banner');
    const principal = screen.getByRole('main');
    expect(encabezado.compareDocumentPosition(aviso) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(aviso.compareDocumentPosition(principal) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
  });
});
