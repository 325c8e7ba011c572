import { describe, expect, it, vi } from 'vitest';
import { crearReregistro } from './ReregistroEquipo';

const equipo = { id: 'aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee', plataforma: 'linux', nombre: null };

function preparar(conEquipo = true) {
  let reloj = 1_000_000;
  const registrar = vi.fn(async () => null);
  const alCambiar = crearReregistro(registrar, async () => (conEquipo ? equipo : null), () => reloj);
  return { registrar, alCambiar, avanzar: (ms: number) => (reloj += ms) };
}

describe('crearReregistro', () => {
  it('dos eventos a 10 s registran una vez; uno a 30 s del primero registra otra vez', async () => {
    const { registrar, alCambiar, avanzar } = preparar();
    expect(await alCambiar(false)).toBe(true);
    avanzar(10_000);
    expect(await alCambiar(false)).toBe(false);
    avanzar(20_000);
    expect(await alCambiar(false)).toBe(true);
    expect(registrar).toHaveBeenCalledTimes(2);
    expect(registrar).toHaveBeenCalledWith(equipo);
  });

  it('con la ventana oculta no registra ni gasta la espera', async () => {
    const { registrar, alCambiar } = preparar();
    expect(await alCambiar(true)).toBe(false);
    expect(await alCambiar(false)).toBe(true);
    expect(registrar).toHaveBeenCalledTimes(1);
  });

  it('sin equipo no registra', async () => {
    const { registrar, alCambiar } = preparar(false);
    expect(await alCambiar(false)).toBe(false);
    expect(registrar).not.toHaveBeenCalled();
  });

  it('una falla del registro no se propaga', async () => {
    const alCambiar = crearReregistro(async () => {
      throw new Error('fetch failed');
    }, async () => equipo);
    await expect(alCambiar(false)).resolves.toBe(true);
  });
});
