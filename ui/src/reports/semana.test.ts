import { describe, expect, test } from 'vitest';
import { conEsperadoDelResumen, type SemanaCobro } from './semana';

const semana = (esperado: unknown) => ({ esperado }) as unknown as SemanaCobro;

describe('esperado de la semana', () => {
  test.each([
    [1000, 1200, 1200],
    [1000, 800, 1000],
    [1000, undefined, 1000],
    [undefined, 500, 500],
    ['1000.5', 900, 1000.5],
  ])('semana %s y tablero %s → %s', (propio, delResumen, esperado) => {
    expect(conEsperadoDelResumen(semana(propio), delResumen).esperado).toBe(esperado);
  });
});
