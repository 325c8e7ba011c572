// The queue's store, the replay's order and stops, and the replay driver's timing, with the
// upload call as a test double (the real service is in cola.servicio.test.ts).
import { QueryClient } from '@tanstack/react-query';
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FallaDeLlamada } from './conexion';
import { encolarCaptura, leerCola, marcarCaptura, olvidarColasEnMemoria, quitarCaptura, useCola } from './cola';
import type { ResultadoAplicar } from './nube';
import type { CapturaPendiente } from './reglas';
import { CADA_SUBIDA_MS, crearMotorSubida, subirCola, type Aplicar } from './subida';

let n = 0;
function captura(extra: Partial<CapturaPendiente> = {}): CapturaPendiente {
  n++;
  return {
    id: `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`,
    tipo: 'cobro',
    clienteId: n,
    clienteNombre: `Cliente ${n}`,
    estado: 'Pago',
    monto: 100,
    formaPago: 'Efectivo',
    confirmarMenor: false,
    capturadoEn: '2026-03-07T15:00:00.000Z',
    fecha: '2026-03-08',
    saldoVisto: 1000,
    estadoVisto: 'Activo',
    usuario: 'caja1',
    ...extra,
  };
}

const ids = (lista: CapturaPendiente[]) => lista.map((e) => e.id);
let enLinea = true;

beforeEach(() => {
  olvidarColasEnMemoria();
  enLinea = true;
  vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => enLinea);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function cambiarConexion(valor: boolean) {
  enLinea = valor;
  window.dispatchEvent(new Event(valor ? 'online' : 'offline'));
}

describe('la cola en este equipo', () => {
  it('cada miembro tiene la suya por empresa, guardada entera bajo su clave, la más vieja primero', () => {
    const a = captura({ usuario: 'ana' });
    const b = captura({ usuario: 'beto' });
    const c = captura({ usuario: 'ana' });
    encolarCaptura('e1', a);
    encolarCaptura('e1', b);
    encolarCaptura('e1', c);
    encolarCaptura('e2', captura({ usuario: 'ana' }));
    expect(ids(leerCola('e1', 'ana'))).toEqual([a.id, c.id]);
    expect(ids(leerCola('e1', 'beto'))).toEqual([b.id]);
    expect(JSON.parse(localStorage.getItem('tandara.cola.v1.e1.ana')!)).toEqual([a, c]);
    expect(JSON.parse(localStorage.getItem('tandara.cola.v1.e2.ana')!)).toHaveLength(1);
  });

  it('se lee del almacenamiento la primera vez y de memoria después; lo ilegible es una cola vacía que se reescribe', () => {
    localStorage.setItem('tandara.cola.v1.e1.ana', '{roto');
    expect(leerCola('e1', 'ana')).toEqual([]);
    localStorage.setItem('tandara.cola.v1.e1.ana', JSON.stringify([captura({ usuario: 'ana' })]));
    expect(leerCola('e1', 'ana')).toEqual([]);
    const nueva = captura({ usuario: 'ana' });
    encolarCaptura('e1', nueva);
    expect(JSON.parse(localStorage.getItem('tandara.cola.v1.e1.ana')!)).toEqual([nueva]);
    // After a restart the queue comes back from storage.
    olvidarColasEnMemoria();
    expect(leerCola('e1', 'ana')).toEqual([nueva]);
  });

  it('marcar mezcla los cambios y puede quitar el choque; quitar deja las demás', () => {
    const a = captura();
    const b = captura();
    encolarCaptura('e1', a);
    encolarCaptura('e1', b);
    marcarCaptura('e1', 'caja1', a.id, { choque: { motivo: 'cambio' }, monto: 150 });
    expect(leerCola('e1', 'caja1')[0]).toEqual({ ...a, monto: 150, choque: { motivo: 'cambio' } });
    marcarCaptura('e1', 'caja1', a.id, { choque: undefined, id: 'otra' });
    expect(leerCola('e1', 'caja1')[0]).toEqual({ ...a, monto: 150, id: 'otra' });
    expect('choque' in leerCola('e1', 'caja1')[0]).toBe(false);
    quitarCaptura('e1', 'caja1', 'otra');
    expect(leerCola('e1', 'caja1')).toEqual([b]);
  });

  it('la vista viva sigue cada cambio y queda vacía mientras falta la empresa o el usuario', () => {
    const { result, rerender } = renderHook(({ empresa, usuario }) => useCola(empresa, usuario), {
      initialProps: { empresa: 'e1' as string | null, usuario: 'caja1' as string | null },
    });
    expect(result.current).toEqual([]);
    const a = captura();
    act(() => encolarCaptura('e1', a));
    expect(ids(result.current)).toEqual([a.id]);
    act(() => encolarCaptura('e1', captura({ usuario: 'otro' })));
    expect(ids(result.current)).toEqual([a.id]);
    rerender({ empresa: null, usuario: 'caja1' });
    expect(result.current).toEqual([]);
  });
});

// A double of cola_aplicar: answers per entry id, and records the order of the calls.
function servicio(respuestas: Record<string, () => Promise<ResultadoAplicar>> = {}) {
  const enviadas: string[] = [];
  const aplicar: Aplicar = async (_empresa, entrada) => {
    enviadas.push(entrada.id);
    return (respuestas[entrada.id] ?? (async () => ({ estado: 'aplicado' })))();
  };
  return { aplicar, enviadas };
}

describe('subirCola', () => {
  it('sube en orden y quita cada una aplicada', async () => {
    const [a, b, c] = [captura(), captura(), captura()];
    [a, b, c].forEach((e) => encolarCaptura('e1', e));
    const s = servicio();
    await expect(subirCola('e1', 'caja1', s.aplicar)).resolves.toEqual({ subidas: 3, choque: false });
    expect(s.enviadas).toEqual([a.id, b.id, c.id]);
    expect(leerCola('e1', 'caja1')).toEqual([]);
  });

  it('un rechazo de la primera deja las tres y detiene la cola; la marcada bloquea la siguiente subida', async () => {
    const [a, b, c] = [captura(), captura(), captura()];
    [a, b, c].forEach((e) => encolarCaptura('e1', e));
    const choque = { estado: 'choque', motivo: 'cambio', cliente: { saldo: 900, estado: 'Activo', proxima_fecha: '2026-03-15' } };
    const s = servicio({ [a.id]: async () => choque });
    await expect(subirCola('e1', 'caja1', s.aplicar)).resolves.toEqual({ subidas: 0, choque: true });
    const cola = leerCola('e1', 'caja1');
    expect(ids(cola)).toEqual([a.id, b.id, c.id]);
    expect(cola[0].choque).toEqual({ motivo: 'cambio', cliente: choque.cliente });
    expect(cola[1].choque).toBeUndefined();
    await expect(subirCola('e1', 'caja1', s.aplicar)).resolves.toEqual({ subidas: 0, choque: true });
    expect(s.enviadas).toEqual([a.id]);
  });

  it.each([
    { caso: 'una conexión perdida para en silencio y deja la entrada sin marcar', falla: new TypeError('Failed to fetch'), choque: undefined },
    { caso: 'el equipo sin conexión también', falla: new Error('algo'), sinRed: true, choque: undefined },
    { caso: 'un servicio ocupado (503) también', falla: new FallaDeLlamada('El servicio está ocupado; inténtalo de nuevo en unos segundos.', 503), choque: undefined },
    { caso: 'otra falla queda como choque de error con su mensaje', falla: new FallaDeLlamada('Ya no tienes permiso.', 400), choque: { motivo: 'error', mensaje: 'Ya no tienes permiso.' } },
  ])('a la segunda: $caso', async ({ falla, sinRed, choque }) => {
    const [a, b, c] = [captura(), captura(), captura()];
    [a, b, c].forEach((e) => encolarCaptura('e1', e));
    const s = servicio({
      [b.id]: async () => {
        if (sinRed) enLinea = false;
        throw falla;
      },
    });
    const r = await subirCola('e1', 'caja1', s.aplicar);
    expect(r).toEqual({ subidas: 1, choque: choque !== undefined });
    expect(ids(leerCola('e1', 'caja1'))).toEqual([b.id, c.id]);
    expect(leerCola('e1', 'caja1')[0].choque).toEqual(choque);
    expect(s.enviadas).toEqual([a.id, b.id]);
  });

  it('una segunda llamada comparte la subida en curso; lo encolado mientras tanto queda para la próxima', async () => {
    const a = captura();
    encolarCaptura('e1', a);
    let soltar: () => void = () => undefined;
    const s = servicio({ [a.id]: () => new Promise((r) => (soltar = () => r({ estado: 'aplicado' }))) });
    const primera = subirCola('e1', 'caja1', s.aplicar);
    const tarde = captura();
    encolarCaptura('e1', tarde);
    const segunda = subirCola('e1', 'caja1', s.aplicar);
    expect(segunda).toBe(primera);
    soltar();
    await expect(primera).resolves.toEqual({ subidas: 1, choque: false });
    expect(ids(leerCola('e1', 'caja1'))).toEqual([tarde.id]);
    expect(s.enviadas).toEqual([a.id]);
  });
});

describe('el motor de subida', () => {
  function motor(aplicar: Aplicar) {
    const avisos: string[] = [];
    const cache = new QueryClient();
    cache.setQueryData(['clientes', 'e1'], []);
    cache.setQueryData(['expediente', 'e1', 7], {});
    cache.setQueryData(['clientes', 'e2'], []);
    const m = crearMotorSubida({ empresa: 'e1', usuario: 'caja1', cache, aplicar, avisar: (a) => a.tipo && avisos.push(`${a.tipo}: ${a.texto}`) });
    const viejas = () => cache.getQueryCache().getAll().filter((q) => q.state.isInvalidated).map((q) => q.queryKey);
    return { m, avisos, viejas };
  }

  it('con conexión y entradas de antes sube al arrancar, avisa y marca viejas las vistas de esa empresa', async () => {
    vi.useFakeTimers();
    encolarCaptura('e1', captura());
    encolarCaptura('e1', captura());
    const s = servicio();
    const { m, avisos, viejas } = motor(s.aplicar);
    await vi.advanceTimersByTimeAsync(0);
    expect(s.enviadas).toHaveLength(2);
    expect(avisos).toEqual(['exito: Se subieron 2 capturas sin conexión.']);
    expect(viejas()).toEqual([['clientes', 'e1'], ['expediente', 'e1', 7]]);
    m.detener();
  });

  it('sin conexión espera; al volver sube al momento y luego cada 60 s mientras haya entradas', async () => {
    vi.useFakeTimers();
    enLinea = false;
    const a = captura();
    encolarCaptura('e1', a);
    const fallas = { veces: 1 };
    const s = servicio({
      [a.id]: async () => {
        if (fallas.veces-- > 0) throw new TypeError('Failed to fetch');
        return { estado: 'aplicado' };
      },
    });
    const { m, avisos } = motor(s.aplicar);
    await vi.advanceTimersByTimeAsync(CADA_SUBIDA_MS * 2);
    expect(s.enviadas).toEqual([]);
    cambiarConexion(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(s.enviadas).toEqual([a.id]);
    expect(avisos).toEqual([]);
    expect(leerCola('e1', 'caja1')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(CADA_SUBIDA_MS - 1);
    expect(s.enviadas).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(s.enviadas).toHaveLength(2);
    expect(avisos).toEqual(['exito: Se subió 1 captura sin conexión.']);
    expect(leerCola('e1', 'caja1')).toEqual([]);
    // Nothing left: the 60 s cycle ends.
    await vi.advanceTimersByTimeAsync(CADA_SUBIDA_MS * 3);
    expect(s.enviadas).toHaveLength(2);
    m.detener();
  });

  it('una entrada nueva al poco de terminar otra subida espera al ciclo; pasados 5 s sube al momento', async () => {
    vi.useFakeTimers();
    const s = servicio();
    const { m } = motor(s.aplicar);
    encolarCaptura('e1', captura());
    await vi.advanceTimersByTimeAsync(0);
    expect(s.enviadas).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(4_000);
    encolarCaptura('e1', captura());
    await vi.advanceTimersByTimeAsync(0);
    expect(s.enviadas).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(CADA_SUBIDA_MS);
    expect(s.enviadas).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(5_000);
    encolarCaptura('e1', captura());
    await vi.advanceTimersByTimeAsync(0);
    expect(s.enviadas).toHaveLength(3);
    m.detener();
  });

  it('«Subir ahora» sin lograr nada avisa que no hay conexión; un choque pide revisar la primera marcada', async () => {
    vi.useFakeTimers();
    const [a, b] = [captura(), captura()];
    let respuesta: () => Promise<ResultadoAplicar> = () => Promise.reject(new TypeError('Load failed'));
    const s = servicio({ [a.id]: () => respuesta() });
    encolarCaptura('e1', a);
    encolarCaptura('e1', b);
    const { m, avisos } = motor(s.aplicar);
    await vi.advanceTimersByTimeAsync(0);
    expect(avisos).toEqual([]);
    await vi.advanceTimersByTimeAsync(10_000);
    await act(() => m.subirAhora());
    expect(avisos).toEqual(['info: Todavía no hay conexión con el servidor.']);
    respuesta = async () => ({ estado: 'choque', motivo: 'ya_hay' });
    await act(() => m.subirAhora());
    expect(avisos).toHaveLength(1);
    expect(m.estado()).toEqual({ subiendo: false, revisar: a.id });
    // Once the member resolved it (here: dropped), the queue goes on by itself.
    quitarCaptura('e1', 'caja1', a.id);
    m.terminarRevision();
    await vi.advanceTimersByTimeAsync(0);
    expect(m.estado().revisar).toBeNull();
    expect(leerCola('e1', 'caja1')).toEqual([]);
    expect(avisos.at(-1)).toBe('exito: Se subió 1 captura sin conexión.');
    m.detener();
  });

  it('detenido ya no sube aunque vuelva la conexión o lleguen entradas', async () => {
    vi.useFakeTimers();
    enLinea = false;
    const s = servicio();
    const { m } = motor(s.aplicar);
    m.detener();
    encolarCaptura('e1', captura());
    cambiarConexion(true);
    await vi.advanceTimersByTimeAsync(CADA_SUBIDA_MS * 2);
    expect(s.enviadas).toEqual([]);
  });
});
