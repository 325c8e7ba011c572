import { guardarBarraAbierta, leerBarraAbierta } from './barraLateral';

const DIA = 24 * 60 * 60 * 1000;

describe('estado recordado de la barra lateral', () => {
  it.each([
    [false, 0, false],
    [false, 7 * DIA - 1, false],
    [false, 7 * DIA, true],
    [true, 3 * DIA, true],
  ])('guardada abierta=%s, leída %i ms después: abierta=%s', (abierta, despues, esperado) => {
    guardarBarraAbierta(abierta, 1_000);
    expect(leerBarraAbierta(1_000 + despues)).toBe(esperado);
  });

  it.each(['no es json', '{"abierta":"no","vence":9e15}', '{"abierta":false}', 'null'])('un valor ilegible %j cuenta como abierta', (valor) => {
    localStorage.setItem('tandara.barraLateral', valor);
    expect(leerBarraAbierta()).toBe(true);
  });
});
