import { describe, expect, it } from 'vitest';
import { fechaLocal, hoyDeEmpresa, hoyEnZona, hoyLocal, textoFecha, ZONA_POR_OMISION_MERIDA } from './fechas';

describe('hoyEnZona', () => {
  // 2026-03-01 04:30 UTC: still February 28 in Mexico City (UTC−6), already March 1 in Madrid.
  const instante = new Date(Date.UTC(2026, 2, 1, 4, 30));
  it.each([
    ['America/Mexico_City', '2026-02-28'],
    ['America/Bogota', '2026-02-28'],
    ['Europe/Madrid', '2026-03-01'],
    ['UTC', '2026-03-01'],
    ['Pacific/Kiritimati', '2026-03-01'],
  ])('%s → %s', (zona, esperado) => {
    expect(hoyEnZona(zona, instante)).toBe(esperado);
  });

  it('usa dos dígitos para mes y día y cuatro para el año', () => {
    expect(hoyEnZona('UTC', new Date(Date.UTC(2027, 0, 5, 12)))).toBe('2027-01-05');
  });
});

describe('hoyDeEmpresa', () => {
  const instante = new Date(Date.UTC(2026, 2, 1, 5, 30)); // 23:30 in Mexico City, 23:30 in Mérida
  it.each<[string | null, string | undefined, string]>([
    ['Europe/Madrid', undefined, '2026-03-01'],
    [null, undefined, '2026-02-28'],
    [null, ZONA_POR_OMISION_MERIDA, '2026-02-28'],
  ])('zona %s (omisión %s) → %s', (zona, omision, esperado) => {
    expect(hoyDeEmpresa({ zonaHoraria: zona }, omision, instante)).toBe(esperado);
  });
});

describe('fechaLocal y textoFecha', () => {
  it.each([
    ['2026-01-05', '2026-01-05'],
    ['2026-03-08T23:59:59.000+00:00', '2026-03-08'],
    ['2024-02-29', '2024-02-29'],
    ['0999-12-31', '0999-12-31'],
  ])('%s vuelve como %s', (entrada, salida) => {
    const local = fechaLocal(entrada);
    expect([local.getHours(), local.getMinutes()]).toEqual([0, 0]);
    expect(textoFecha(local)).toBe(salida);
  });

  it('hoyLocal es la fecha del reloj de la PC', () => {
    expect(hoyLocal()).toBe(textoFecha(new Date()));
  });
});
