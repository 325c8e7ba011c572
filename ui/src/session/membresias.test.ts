import { describe, expect, it } from 'vitest';
import { empresaDeFila, membresiaDeFila, nombreDeEmpresa, tienePermiso } from './membresias';
import type { Membresia } from './tipos';

const empresaCompleta = {
  id: 'e1',
  nombre: 'cuenta-demo',
  codigo: 'demo',
  negocio_nombre: 'Créditos Demo',
  dia_cobro: 2,
  zona_horaria: 'America/Bogota',
  moneda: 'COP',
  formas_pago: ['Efectivo', 'Transferencia'],
  periodo_inicio: 0,
  periodo_inicio_anterior: 4,
  periodo_cambio_desde: '2026-01-09',
  pago_sugerido: 300,
  negocio_logo_url: 'e1/logo.png',
};

describe('empresaDeFila', () => {
  it('copia cada columna a su campo', () => {
    expect(empresaDeFila(empresaCompleta)).toEqual({
      id: 'e1',
      nombre: 'cuenta-demo',
      codigo: 'demo',
      negocioNombre: 'Créditos Demo',
      diaCobro: 2,
      zonaHoraria: 'America/Bogota',
      moneda: 'COP',
      formasPago: ['Efectivo', 'Transferencia'],
      periodo: { inicio: 0, anterior: 4, cambioDesde: '2026-01-09' },
      pagoSugerido: 300,
      logoRuta: 'e1/logo.png',
    });
  });

  it('aplica los valores por omisión a las columnas nulas', () => {
    const e = empresaDeFila({ id: 'e2', nombre: 'x', codigo: 'x', moneda: null, formas_pago: null, periodo_inicio: null, pago_sugerido: null });
    expect(e.moneda).toBe('MXN');
    expect(e.formasPago).toEqual(['Efectivo']);
    expect(e.periodo).toEqual({ inicio: 4, anterior: null, cambioDesde: null });
    expect(e.pagoSugerido).toBe(250);
    expect(e.zonaHoraria).toBeNull();
    expect(e.logoRuta).toBeNull();
    expect(e.negocioNombre).toBeNull();
  });

  it.each([
    ['300.00', 300],
    ['0', 0],
    [125.5, 125.5],
  ])('lee el pago sugerido %j como número', (valor, esperado) => {
    expect(empresaDeFila({ ...empresaCompleta, pago_sugerido: valor }).pagoSugerido).toBe(esperado);
  });

  it('lee como números los días que llegan como texto', () => {
    const e = empresaDeFila({ ...empresaCompleta, dia_cobro: '5', periodo_inicio: '1', periodo_inicio_anterior: '3' });
    expect([e.diaCobro, e.periodo.inicio, e.periodo.anterior]).toEqual([5, 1, 3]);
  });

  it('una lista de formas vacía deja la forma Efectivo', () => {
    expect(empresaDeFila({ ...empresaCompleta, formas_pago: [] }).formasPago).toEqual(['Efectivo']);
  });
});

describe('membresiaDeFila', () => {
  it('descarta la fila sin empresa legible', () => {
    expect(membresiaDeFila({ rol: 'cajero', usuario: 'ana', empresa: null })).toBeNull();
  });

  it('deja la lista de permisos vacía cuando llega nula', () => {
    const m = membresiaDeFila({ rol: 'cajero', usuario: 'ana', nombre_completo: null, permisos: null, empresa: empresaCompleta });
    expect(m).toMatchObject({ rol: 'cajero', usuario: 'ana', nombreCompleto: null, permisos: [] });
    expect(m?.empresa.id).toBe('e1');
  });
});

describe('nombreDeEmpresa', () => {
  it.each([
    [{ negocioNombre: 'Créditos Demo', nombre: 'cuenta' }, 'Créditos Demo'],
    [{ negocioNombre: null, nombre: 'cuenta' }, 'cuenta'],
    [{ negocioNombre: '  ', nombre: 'cuenta' }, 'cuenta'],
  ])('%j se muestra como %s', (empresa, esperado) => {
    expect(nombreDeEmpresa(empresa)).toBe(esperado);
  });
});

describe('tienePermiso', () => {
  const base = membresiaDeFila({ rol: 'cajero', usuario: 'ana', permisos: ['cobranza_registrar'], empresa: empresaCompleta }) as Membresia;
  it.each<[string, Membresia | null, string, boolean]>([
    ['sin membresía', null, 'caja_movimientos', false],
    ['cajero con el permiso', base, 'cobranza_registrar', true],
    ['cajero sin el permiso', base, 'caja_movimientos', false],
    ['administrador con lista vacía', { ...base, rol: 'administrador', permisos: [] }, 'caja_movimientos', true],
  ])('%s', (_caso, membresia, clave, esperado) => {
    expect(tienePermiso(membresia, clave)).toBe(esperado);
  });
});
