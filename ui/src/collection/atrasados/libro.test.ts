// The late-clients workbook opened by a real spreadsheet library (openpyxl): its six sheets
// with their titles, each holding the clients of its weeks late, money as numbers.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, test } from 'vitest';
import { libroXlsx, type HojaXlsx } from '../../exchange/xlsx';
import { reglas } from './reglas';
import type { Atrasado } from './tipos';

const carpeta = mkdtempSync(join(tmpdir(), 'atrasados-'));
afterAll(() => rmSync(carpeta, { recursive: true, force: true }));

interface Hoja {
  nombre: string;
  filas: { v: unknown; t: string; formato: string }[][];
}

const cliente = (id: number, semanas: number, extra: Partial<Atrasado> = {}): Atrasado => ({
  id,
  nombre: `Cliente ${id}`,
  telefono: '5512345678',
  direccion: 'Calle 1',
  semanas,
  frecuencia: 'Semanal',
  atraso: 250 * semanas,
  saldo: 1000.5,
  ultimo_pago: '2026-01-11',
  ultimo_pago_monto: 250,
  gestion: null,
  ...extra,
});

describe('libroAtrasados', () => {
  test('seis hojas que abre openpyxl, cada una con sus clientes', () => {
    const clientes = [cliente(1, 1), cliente(2, 2), cliente(3, 5), cliente(4, 9, { gestion: { tipo: 'Visita', fecha: '2026-01-26', usuario: 'caja', nota: 'No estaba', compromiso: null } })];
    const hojas = reglas.libroAtrasados(clientes).map((h) => ({ ...h, titulo: h.titulo ?? undefined }) as HojaXlsx);
    const ruta = join(carpeta, 'atrasados.xlsx');
    writeFileSync(ruta, libroXlsx(hojas));
    const leidas = JSON.parse(
      execFileSync('/usr/bin/python3', [join(__dirname, '../../exchange/pruebas/leer_xlsx.py'), ruta], { encoding: 'utf8' }),
    ) as Hoja[];
    expect(leidas.map((h) => h.nombre)).toEqual(['Todos', '1 semana', '2 semanas', '3 semanas', '4 semanas', '5 o más semanas']);
    const valores = (h: Hoja) => h.filas.map((f) => f.map((c) => c.v));
    const todos = valores(leidas[0]);
    expect(todos[0][0]).toBe('ATRASADOS · TODOS');
    const encabezados = todos.findIndex((f) => f[0] === 'Cliente');
    expect(todos[encabezados]).toEqual(['Cliente', 'Teléfono', 'Dirección', 'Atraso', 'Atraso registrado', 'Saldo', 'Último pago', 'Última gestión']);
    expect(todos.slice(encabezados + 1).map((f) => f[0])).toEqual(['Cliente 1', 'Cliente 2', 'Cliente 3', 'Cliente 4']);
    expect(todos[encabezados + 4]).toEqual(['Cliente 4', '5512345678', 'Calle 1', '9 semanas', 2250, 1000.5, '2026-01-11 (250)', 'Visitado 26 ene 2026 (caja) · No estaba']);
    const cinco = valores(leidas[5]);
    expect(cinco[0][0]).toBe('ATRASADOS · 5 O MÁS SEMANAS');
    expect(cinco.slice(cinco.findIndex((f) => f[0] === 'Cliente') + 1).map((f) => f[0])).toEqual(['Cliente 3', 'Cliente 4']);
    expect(valores(leidas[3]).filter((f) => typeof f[0] === 'string' && f[0].startsWith('Cliente '))).toEqual([]);
    // The money columns carry the money format.
    const fila = leidas[0].filas[encabezados + 1];
    expect(fila[4].t).toBe('n');
    expect(fila[4].formato).toContain('$');
  });
});
