import { pestanaAdministracion } from './PantallaAdministracion';

describe('pestaña de administración', () => {
  it.each([
    [null, 'negocio'],
    ['cobranza', 'cobranza'],
    ['bitacora', 'bitacora'],
    ['clasificaciones', 'clasificaciones'],
    ['Usuarios', 'negocio'],
    ['otra', 'negocio'],
  ])('ver=%s muestra %s', (ver, pestana) => {
    expect(pestanaAdministracion(ver)).toBe(pestana);
  });
});
