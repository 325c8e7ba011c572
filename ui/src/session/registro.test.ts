import { describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { registrarEnTodas, registrarEquipo } from './registro';

// A client that only answers procedures, recording each call.
function clienteCon(respuestas: Record<string, { error: { code: string; message: string } | null } | 'lanza'>) {
  const llamadas: [string, Record<string, unknown>][] = [];
  const cliente = {
    rpc: async (nombre: string, args: Record<string, unknown>) => {
      llamadas.push([nombre, args]);
      const r = respuestas[nombre] ?? { error: null };
      if (r === 'lanza') throw new Error('fetch failed');
      return { data: null, ...r };
    },
  } as unknown as SupabaseClient;
  return { cliente, llamadas };
}

const equipo = { id: 'aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee', plataforma: 'linux', nombre: 'caja' };

describe('registrarEquipo', () => {
  it('con equipo manda la versión instalada', async () => {
    const { cliente, llamadas } = clienteCon({});
    await registrarEquipo(cliente, 'e1', equipo);
    expect(llamadas).toEqual([
      ['equipo_registrar_version', { p_empresa: 'e1', p_equipo: equipo.id, p_plataforma: 'linux', p_nombre: 'caja', p_version: '2.0.16', p_build: 2000016 }],
    ]);
  });

  it('si falta el procedimiento nuevo usa el anterior sin datos de versión', async () => {
    const { cliente, llamadas } = clienteCon({ equipo_registrar_version: { error: { code: 'PGRST202', message: 'x' } } });
    await registrarEquipo(cliente, 'e1', equipo);
    expect(llamadas.map((l) => l[0])).toEqual(['equipo_registrar_version', 'equipo_registrar']);
    expect(llamadas[1][1]).toEqual({ p_empresa: 'e1', p_equipo: equipo.id, p_plataforma: 'linux', p_nombre: 'caja' });
  });

  it('otro error del procedimiento nuevo no se reintenta con el anterior', async () => {
    const { cliente, llamadas } = clienteCon({ equipo_registrar_version: { error: { code: '42501', message: 'permission denied' } } });
    await registrarEquipo(cliente, 'e1', equipo);
    expect(llamadas.map((l) => l[0])).toEqual(['equipo_registrar_version']);
  });

  it('sin equipo llama al procedimiento anterior con campos nulos', async () => {
    const { cliente, llamadas } = clienteCon({});
    await registrarEquipo(cliente, 'e1', null);
    expect(llamadas).toEqual([['equipo_registrar', { p_empresa: 'e1', p_equipo: null, p_plataforma: null, p_nombre: null }]]);
  });
});

describe('registrarEnTodas', () => {
  it('registra cada empresa y no falla aunque alguna falle', async () => {
    const { cliente, llamadas } = clienteCon({ equipo_registrar: 'lanza' });
    await expect(registrarEnTodas(cliente, ['e1', 'e2', 'e3'], null)).resolves.toBeUndefined();
    expect(llamadas.map((l) => l[1].p_empresa)).toEqual(['e1', 'e2', 'e3']);
  });
});
