import { afterEach, describe, expect, it, vi } from 'vitest';
import { leerConfiguracionNube } from './configuracion';

afterEach(() => {
  delete window.tandaraPuente;
  vi.unstubAllGlobals();
});

const puente = (nube: { url: string; clave: string } | null) => ({ plataforma: 'linux', version: '2.0.16', nube, invocar: async () => null });

describe('leerConfiguracionNube', () => {
  it('dentro del programa usa el servicio integrado sin pedir nada a la red', async () => {
    const red = vi.fn();
    vi.stubGlobal('fetch', red);
    window.tandaraPuente = puente({ url: 'http://127.0.0.1:41234', clave: 'sb_publishable_x' });
    expect(await leerConfiguracionNube()).toEqual({ url: 'http://127.0.0.1:41234', clave: 'sb_publishable_x' });
    expect(red).not.toHaveBeenCalled();
  });

  it('dentro del programa sin servicio no hay configuración', async () => {
    window.tandaraPuente = puente(null);
    expect(await leerConfiguracionNube()).toBeNull();
  });

  it('en el navegador lee la clave de configuracion.json y usa este origen', async () => {
    const red = vi.fn(async () => new Response(JSON.stringify({ clave: 'sb_publishable_y' })));
    vi.stubGlobal('fetch', red);
    expect(await leerConfiguracionNube()).toEqual({ url: window.location.origin, clave: 'sb_publishable_y' });
    expect(String((red.mock.calls[0] as unknown[])[0])).toMatch(/\/configuracion\.json$/);
  });

  it.each([
    ['sin el archivo', async () => new Response('no', { status: 404 })],
    ['sin clave', async () => new Response(JSON.stringify({ clave: '' }))],
    ['sin red', async () => Promise.reject(new TypeError('Failed to fetch'))],
    ['respuesta que no es JSON', async () => new Response('<html>')],
  ])('en el navegador %s no hay configuración', async (_caso, respuesta) => {
    vi.stubGlobal('fetch', vi.fn(respuesta));
    expect(await leerConfiguracionNube()).toBeNull();
  });
});
