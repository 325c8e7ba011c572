import { describe, expect, it } from 'vitest';
import { estadoInicial, recordar } from './estado';

// Wednesday 2026-03-11, collection weekday 6 (Sunday).
const HOY = '2026-03-11';

describe('estadoInicial', () => {
  it('sin nada recordado: activos, los últimos 3 meses hasta el último domingo', () => {
    const e = estadoInicial('empresa-nueva', HOY, 6);
    expect(e).toMatchObject({ estado: 'Activo', inicio: '2025-12-08', fin: '2026-03-08', mesesPreset: 3, vistaTodos: false });
  });

  it('lo recordado vuelve, y un periodo rápido recordado se cuenta de nuevo desde hoy', () => {
    const e = estadoInicial('empresa-a', HOY, 6);
    recordar('empresa-a', { ...e, busqueda: 'ana', estado: 'Todos', vistaTodos: true, mesesPreset: 6, inicio: '2020-01-01', fin: '2020-06-01' });
    expect(estadoInicial('empresa-a', HOY, 6)).toMatchObject({ busqueda: 'ana', estado: 'Todos', vistaTodos: true, inicio: '2025-09-08', fin: '2026-03-08' });
    // Each business keeps its own.
    expect(estadoInicial('empresa-b', HOY, 6).estado).toBe('Activo');
  });

  it.each([
    ['el estado pedido por otra pantalla gana sobre el recordado', { estado: 'Buro' }, 'Buro'],
    ['un estado desconocido no cambia nada', { estado: 'Otro' }, 'Todos'],
    ['sin pedido queda el recordado', null, 'Todos'],
  ])('%s', (_, pedido, estado) => {
    const e = estadoInicial('empresa-c', HOY, 6);
    recordar('empresa-c', { ...e, estado: 'Todos', busqueda: 'luis', mesesPreset: null, inicio: '2026-01-04', fin: '2026-02-01' });
    const r = estadoInicial('empresa-c', HOY, 6, pedido);
    // Only the state changes: the rest of what was remembered stays.
    expect(r).toMatchObject({ estado, busqueda: 'luis', inicio: '2026-01-04', fin: '2026-02-01' });
  });
});
