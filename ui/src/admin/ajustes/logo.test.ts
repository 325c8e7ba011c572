import { medidaDelLogo } from './logo';

describe('medida del logo', () => {
  it.each([
    [800, 600, 400, 300],
    [600, 800, 300, 400],
    [120, 80, 120, 80],
    [4000, 3, 400, 1],
    [3, 4000, 1, 400],
    [401, 401, 400, 400],
  ])('%i × %i queda en %i × %i', (ancho, alto, a, b) => {
    expect(medidaDelLogo(ancho, alto)).toEqual({ ancho: a, alto: b });
  });
});
