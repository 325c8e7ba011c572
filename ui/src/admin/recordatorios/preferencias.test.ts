// The device's reminder settings in local storage: what is read back, what a save keeps and
// the switch's meaning.
import { beforeEach, describe, expect, test } from 'vitest';
import { CLAVE_ACTIVADOS, CLAVE_PREFERENCIAS, cargarPreferencias, guardarPreferencias, recordatoriosActivados, reglas } from './preferencias';

const OMISION = { horarios: ['09:00', '13:30', '18:00'], sonido: 'llamada' };

beforeEach(() => localStorage.clear());

describe('preferencias de recordatorios', () => {
  test.each([
    ['nada guardado', null],
    ['25 horas', JSON.stringify({ horarios: Array.from({ length: 25 }, (_, i) => `${String(i % 24).padStart(2, '0')}:${i < 24 ? '00' : '30'}`), sonido: 'llamada' })],
    ['24:00', JSON.stringify({ horarios: ['24:00'], sonido: 'llamada' })],
    ['otro sonido', JSON.stringify({ horarios: ['09:00'], sonido: 'sirena' })],
    ['texto roto', '{horarios'],
  ])('%s da lo de omisión', (_, guardado) => {
    if (guardado !== null) localStorage.setItem(CLAVE_PREFERENCIAS, guardado);
    expect(cargarPreferencias()).toEqual(OMISION);
  });

  test('guardar ordena las horas y rechaza con la frase de la regla', () => {
    guardarPreferencias({ horarios: ['18:00', '09:00'], sonido: 'normal' });
    expect(JSON.parse(localStorage.getItem(CLAVE_PREFERENCIAS)!)).toEqual({ horarios: ['09:00', '18:00'], sonido: 'normal' });
    expect(() => guardarPreferencias({ horarios: ['10:00', '10:00'], sonido: 'normal' })).toThrow('Cada aviso debe tener una hora distinta.');
    expect(cargarPreferencias()).toEqual({ horarios: ['09:00', '18:00'], sonido: 'normal' });
  });

  test('ajustar la cantidad conserva las primeras y agrega medias horas libres desde las 9', () => {
    expect(reglas.ajustarCantidad(['09:00', '13:30', '18:00'], 5)).toEqual(['09:00', '13:30', '18:00', '09:30', '10:00']);
    expect(reglas.ajustarCantidad(['18:00', '09:00', '13:30', '10:00', '11:00'], 2)).toEqual(['18:00', '09:00']);
  });

  test('el interruptor: "0" apagado, cualquier otro valor o ninguno encendido', () => {
    expect(recordatoriosActivados()).toBe(true);
    localStorage.setItem(CLAVE_ACTIVADOS, '0');
    expect(recordatoriosActivados()).toBe(false);
    localStorage.setItem(CLAVE_ACTIVADOS, 'x');
    expect(recordatoriosActivados()).toBe(true);
  });
});
