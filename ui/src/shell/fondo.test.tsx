// The background pieces: when each one runs, that a run is never stacked on one still going,
// that a failure keeps the schedule, and that the shell starts them once per business and
// member and stops them on sign-out or switch.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ContextoSesionReact } from '../session/sesion';
import type { ContextoSesion, Membresia } from '../session/tipos';
import { iniciarPiezas, registrarPieza, type ContextoDeFondo, type Motivo, type PiezaDeFondo } from './fondo';
import { PiezasDeFondo } from './PiezasDeFondo';
import { miembro } from './prueba-shell';

const contexto = (m: Membresia = miembro('cajero')): ContextoDeFondo => ({ miembro: m, empresaId: m.empresa.id, usuario: m.usuario, cache: new QueryClient() });

function pieza(extra: Partial<PiezaDeFondo> = {}) {
  const motivos: Motivo[] = [];
  const p: PiezaDeFondo = { clave: 'prueba', ejecutar: (_c, motivo) => void motivos.push(motivo), ...extra };
  return { p, motivos };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('iniciarPiezas', () => {
  it('corre al iniciar, cada intervalo, al volver el foco o la vista y al reconectar; detenida ya no corre', async () => {
    const { p, motivos } = pieza({ alIniciar: true, cadaMs: 60_000, alEnfocar: true, alReconectar: true });
    const detener = iniciarPiezas(contexto(), [p]);
    await vi.advanceTimersByTimeAsync(0);
    expect(motivos).toEqual(['inicio']);
    await vi.advanceTimersByTimeAsync(59_999);
    expect(motivos).toEqual(['inicio']);
    await vi.advanceTimersByTimeAsync(1);
    expect(motivos).toEqual(['inicio', 'intervalo']);
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(0);
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
    document.dispatchEvent(new Event('visibilitychange'));
    await vi.advanceTimersByTimeAsync(0);
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('visible');
    document.dispatchEvent(new Event('visibilitychange'));
    await vi.advanceTimersByTimeAsync(0);
    window.dispatchEvent(new Event('online'));
    await vi.advanceTimersByTimeAsync(0);
    expect(motivos).toEqual(['inicio', 'intervalo', 'enfoque', 'enfoque', 'reconexion']);

    detener();
    window.dispatchEvent(new Event('focus'));
    window.dispatchEvent(new Event('online'));
    await vi.advanceTimersByTimeAsync(180_000);
    expect(motivos).toHaveLength(5);
  });

  it('una corrida que sigue en curso no se encima: los momentos de mientras se saltan', async () => {
    let terminar: () => void = () => undefined;
    let corridas = 0;
    const { p } = pieza({
      cadaMs: 1_000,
      alReconectar: true,
      ejecutar: () => {
        corridas++;
        return new Promise<void>((r) => (terminar = r));
      },
    });
    const detener = iniciarPiezas(contexto(), [p]);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(corridas).toBe(1);
    await vi.advanceTimersByTimeAsync(5_000);
    window.dispatchEvent(new Event('online'));
    await vi.advanceTimersByTimeAsync(0);
    expect(corridas).toBe(1);
    terminar();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(corridas).toBe(2);
    detener();
  });

  it('una corrida que falla no tumba el horario; una pieza que no aplica no arranca; la propia se detiene con las demás', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    let intentos = 0;
    const falla = pieza({ clave: 'falla', cadaMs: 1_000, ejecutar: () => Promise.reject(new Error(`intento ${++intentos}`)) });
    const ajena = pieza({ clave: 'solo-admin', alIniciar: true, aplica: (c) => c.miembro.rol === 'administrador' });
    const parada = vi.fn();
    const propia = vi.fn(() => parada);
    const detener = iniciarPiezas(contexto(), [falla.p, ajena.p, { clave: 'propia', iniciar: propia }]);
    await vi.advanceTimersByTimeAsync(3_000);
    expect(intentos).toBe(3);
    expect(ajena.motivos).toEqual([]);
    expect(propia).toHaveBeenCalledTimes(1);
    expect(parada).not.toHaveBeenCalled();
    detener();
    expect(parada).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(3_000);
    expect(intentos).toBe(3);
  });
});

describe('PiezasDeFondo en el armazón', () => {
  function sesion(actual: Membresia | null): ContextoSesion {
    return {
      cargando: false,
      error: null,
      sesion: null,
      membresias: actual ? [actual] : [],
      actual,
      elegirEmpresa: () => undefined,
      salir: async () => undefined,
      recargar: async () => undefined,
      recuperando: false,
      terminarRecuperacion: () => undefined,
      avisoAcceso: null,
    };
  }

  it('arranca una vez por empresa y miembro, sigue con un registro refrescado y para al salir o cambiar', () => {
    const vistos: string[] = [];
    const quitar = registrarPieza({
      clave: 'espia',
      iniciar: ({ empresaId, usuario }) => {
        vistos.push(`inicio ${empresaId}/${usuario}`);
        return () => vistos.push(`fin ${empresaId}/${usuario}`);
      },
    });
    const cache = new QueryClient();
    const montar = (actual: Membresia | null) => (
      <QueryClientProvider client={cache}>
        <ContextoSesionReact.Provider value={sesion(actual)}>
          <PiezasDeFondo />
        </ContextoSesionReact.Provider>
      </QueryClientProvider>
    );
    try {
      const vista = render(montar(miembro('cajero', {}, 'e1')));
      expect(vistos).toEqual(['inicio e1/maria_luisa.g']);
      // The membership read again (a new object for the same business) keeps the work going.
      act(() => vista.rerender(montar(miembro('cajero', { nombreCompleto: 'María' }, 'e1'))));
      expect(vistos).toEqual(['inicio e1/maria_luisa.g']);
      act(() => vista.rerender(montar(miembro('cajero', {}, 'e2'))));
      expect(vistos).toEqual(['inicio e1/maria_luisa.g', 'fin e1/maria_luisa.g', 'inicio e2/maria_luisa.g']);
      act(() => vista.rerender(montar(null)));
      expect(vistos.at(-1)).toBe('fin e2/maria_luisa.g');
      vista.unmount();
      expect(vistos).toHaveLength(4);
    } finally {
      quitar();
    }
  });
});
