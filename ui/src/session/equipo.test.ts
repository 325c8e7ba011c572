import { afterEach, describe, expect, it, vi } from 'vitest';
import { equipoActual, equipoDeInfo, olvidarEquipo } from './equipo';
import { envolverPeticiones } from './nube';

afterEach(() => {
  delete window.tandaraPuente;
  olvidarEquipo();
});

describe('equipoDeInfo', () => {
  it('deriva el mismo identificador sin importar mayúsculas ni espacios', () => {
    const a = equipoDeInfo('linux', { id: 'ABC-123', nombre: 'caja-1' });
    const b = equipoDeInfo('linux', { id: '  abc-123 ', nombre: 'caja-1' });
    expect(a?.id).toBe(b?.id);
    expect(a?.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(a).toMatchObject({ plataforma: 'linux', nombre: 'caja-1' });
  });

  it('la plataforma forma parte del identificador', () => {
    expect(equipoDeInfo('linux', { id: 'x' })?.id).not.toBe(equipoDeInfo('windows', { id: 'x' })?.id);
  });

  it.each([
    ['nombre vacío', { id: 'x', nombre: '' }, null],
    ['sin nombre', { id: 'x' }, null],
  ])('%s da nombre nulo', (_c, info, nombre) => {
    expect(equipoDeInfo('linux', info)?.nombre).toBe(nombre);
  });

  it.each([[null], [{}], [{ id: '   ' }], [{ id: 7 }]])('sin id utilizable no hay equipo (%j)', (info) => {
    expect(equipoDeInfo('linux', info as never)).toBeNull();
  });
});

describe('equipoActual', () => {
  it('fuera del programa de escritorio no hay equipo', async () => {
    expect(await equipoActual()).toBeNull();
  });

  it('pregunta al anfitrión una sola vez y usa su plataforma', async () => {
    const invocar = vi.fn(async () => ({ id: 'maquina-1', nombre: 'mostrador' }));
    window.tandaraPuente = { plataforma: 'linux', version: '2.0.16', nube: null, invocar };
    const [a, b] = await Promise.all([equipoActual(), equipoActual()]);
    expect(await equipoActual()).toBe(a);
    expect(b).toBe(a);
    expect(invocar).toHaveBeenCalledTimes(1);
    expect(invocar).toHaveBeenCalledWith('equipo_info', {});
    expect(a).toMatchObject({ plataforma: 'linux', nombre: 'mostrador' });
  });

  it('si el comando falla se trabaja sin equipo y no se vuelve a preguntar', async () => {
    const invocar = vi.fn(async () => {
      throw new Error('No se pudo leer el equipo');
    });
    window.tandaraPuente = { plataforma: 'linux', version: '2.0.16', nube: null, invocar };
    expect(await equipoActual()).toBeNull();
    expect(await equipoActual()).toBeNull();
    expect(invocar).toHaveBeenCalledTimes(1);
  });
});

describe('envolverPeticiones', () => {
  const equipo = { id: '11111111-2222-4333-8444-555555555555', plataforma: 'linux', nombre: null };

  function capturar() {
    const llamadas: { url: string; cabeceras: Headers }[] = [];
    const base = vi.fn(async (entrada: RequestInfo | URL, opciones?: RequestInit) => {
      const url = typeof entrada === 'string' ? entrada : entrada instanceof URL ? entrada.href : entrada.url;
      llamadas.push({ url, cabeceras: new Headers(opciones?.headers ?? (entrada instanceof Request ? entrada.headers : undefined)) });
      return new Response('{}');
    });
    return { base: base as unknown as typeof fetch, llamadas };
  }

  it.each([
    ['http://n/rest/v1/miembros?select=rol', true],
    ['http://n/rest/v1/rpc/equipo_registrar', true],
    ['http://n/auth/v1/token?grant_type=password', false],
    ['http://n/functions/v1/usuarios', false],
    ['http://n/storage/v1/object/logos/a.png', false],
  ])('%s lleva x-equipo: %s', async (url, lleva) => {
    const { base, llamadas } = capturar();
    await envolverPeticiones(base, async () => equipo)(url, { headers: { apikey: 'k', Authorization: 'Bearer t' } });
    expect(llamadas[0].cabeceras.get('x-equipo')).toBe(lleva ? equipo.id : null);
    expect(llamadas[0].cabeceras.get('apikey')).toBe('k');
    expect(llamadas[0].cabeceras.get('authorization')).toBe('Bearer t');
  });

  it('conserva las cabeceras de un Request y agrega la del equipo', async () => {
    const { base, llamadas } = capturar();
    const peticion = new Request('http://n/rest/v1/clientes', { headers: { 'Accept-Profile': 'public' } });
    await envolverPeticiones(base, async () => equipo)(peticion);
    expect(llamadas[0].cabeceras.get('accept-profile')).toBe('public');
    expect(llamadas[0].cabeceras.get('x-equipo')).toBe(equipo.id);
  });

  it('sin equipo la petición sale sin cambios', async () => {
    const { base, llamadas } = capturar();
    await envolverPeticiones(base, async () => null)('http://n/rest/v1/miembros', { headers: { apikey: 'k' } });
    expect(llamadas[0].cabeceras.has('x-equipo')).toBe(false);
  });
});
