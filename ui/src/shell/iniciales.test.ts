import { iniciales } from './iniciales';

describe('iniciales del avatar', () => {
  it.each([
    ['María López', 'ML'],
    ['maria_luisa.g', 'ML'],
    ['juan', 'J'],
    ['ana-sofía perez gómez', 'AS'],
    ['  óscar   díaz ', 'ÓD'],
    ['pedro..__--x', 'PX'],
    ['', ''],
    ['._-', ''],
    ['\u00e9lmer\tbrito', 'ÉB'],
  ])('%j da %j', (nombre, esperado) => {
    expect(iniciales(nombre)).toBe(esperado);
  });
});
