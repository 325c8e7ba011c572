// Workbooks: what libroXlsx writes must open in a real spreadsheet library (openpyxl, from
// Debian) with the same sheet names, values, types and styles; and guardarXlsx's hand-over.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, test, vi } from 'vitest';

import { guardarXlsx, libroDeUnaHoja, libroXlsx, nombreHojaUnico, paqueteXlsx, celdaTexto, celdaNumero } from './xlsx';
import { leerZip } from './zip';

const carpeta = mkdtempSync(join(tmpdir(), 'libros-'));
afterAll(() => rmSync(carpeta, { recursive: true, force: true }));

interface Celda {
  v: unknown;
  t: string;
  formato: string;
  negrita: boolean;
  tamano: number;
  relleno: string | null;
  borde: string | null;
  horizontal: string | null;
}
interface Hoja {
  nombre: string;
  filas: Celda[][];
  combinadas: string[];
  anchos: Record<string, number>;
  altos: Record<string, number>;
}

let n = 0;
function abrirEnOpenpyxl(bytes: Uint8Array): Hoja[] {
  const ruta = join(carpeta, `libro${++n}.xlsx`);
  writeFileSync(ruta, bytes);
  const salida = execFileSync('/usr/bin/python3', [join(__dirname, 'pruebas', 'leer_xlsx.py'), ruta], {
    encoding: 'utf8',
    maxBuffer: 1 << 28,
  });
  return JSON.parse(salida) as Hoja[];
}

describe('libroXlsx opened by openpyxl', () => {
  const libro = () =>
    libroXlsx([
      {
        nombre: 'Cartera 05/03/2026',
        titulo: 'Cartera de clientes',
        encabezados: ['Nombre', 'Notas', 'Saldo', 'Pagos'],
        filas: [
          ['Ana <Pérez> & "hijos"', "l'abuela", 1500.5, 3],
          ['', '  espacios  ', 1234567.89, -2],
          ['Luis'],
        ],
        dinero: [2],
      },
      { nombre: 'General', encabezados: ['A'], filas: [[1]] },
      { nombre: 'general', encabezados: ['B'], filas: [], titulo: 'Solo una columna' },
      { nombre: '', encabezados: [], filas: [] },
    ]);

  test('sheet names made valid and unique', () => {
    expect(abrirEnOpenpyxl(libro()).map((h) => h.nombre)).toEqual(['Cartera 05_03_2026', 'General', 'general_2', 'General_3']);
  });

  test('the title row, headers and cells with their values, types and styles', () => {
    const [hoja] = abrirEnOpenpyxl(libro());
    const filas = hoja!.filas;
    expect(filas[0]![0]).toMatchObject({ v: 'CARTERA DE CLIENTES', t: 's', negrita: true, tamano: 16, horizontal: 'center' });
    expect(hoja!.altos['1']).toBe(28);
    expect(hoja!.combinadas).toEqual(['A1:D1']);
    expect(filas[1]!.map((c) => c.v)).toEqual(['Nombre', 'Notas', 'Saldo', 'Pagos']);
    expect(filas[1]![0]).toMatchObject({ negrita: true, relleno: 'FFD9D9D9', borde: 'thin', horizontal: 'left' });
    expect(filas[2]!.map((c) => [c.v, c.t])).toEqual([
      ['Ana <Pérez> & "hijos"', 's'],
      ["l'abuela", 's'],
      [1500.5, 'n'],
      [3, 'n'],
    ]);
    expect(filas[2]![2]).toMatchObject({ formato: '$#,##0', horizontal: 'right', borde: 'thin' });
    expect(filas[2]![3]).toMatchObject({ formato: 'General', horizontal: 'center' });
    // An empty text keeps its bordered cell; spaces inside a text are kept.
    expect(filas[3]![0]).toMatchObject({ v: null, borde: 'thin' });
    expect(filas[3]!.slice(1).map((c) => c.v)).toEqual(['  espacios  ', 1234567.89, -2]);
    // A short row stays short.
    expect(filas[4]![0]!.v).toBe('Luis');
    expect(filas[4]!.slice(1).every((c) => c.v === null)).toBe(true);
    expect(hoja!.anchos).toEqual({ A: 24, B: 15, C: 13, D: 12 });
  });

  test('a title over a single column has no merged range; a sheet without headers opens', () => {
    const hojas = abrirEnOpenpyxl(libro());
    expect(hojas[2]!.combinadas).toEqual([]);
    expect(hojas[2]!.filas[0]![0]!.v).toBe('SOLO UNA COLUMNA');
    expect(hojas[3]!.filas.flat().every((c) => c.v === null)).toBe(true);
  });

  test('column widths: header length + 3, between 12 and 60, from the first 200 rows only', () => {
    const filas = Array.from({ length: 250 }, (_, i) => [i === 210 ? 'x'.repeat(50) : 'corto', 'y']);
    const bytes = libroDeUnaHoja('Anchos', ['h'.repeat(50), 'h'.repeat(70)], filas, []);
    expect(abrirEnOpenpyxl(bytes)[0]!.anchos).toEqual({ A: 53, B: 60 });
    expect(abrirEnOpenpyxl(libroDeUnaHoja('x', ['Id'], [[123456789012]]))[0]!.anchos).toEqual({ A: 15 });
  });

  test('5,000 rows of 8 columns arrive whole', () => {
    const filas = Array.from({ length: 5000 }, (_, i) => [
      `Cliente ${i}`, `Calle ${i} #${i % 97}`, i * 1.25, i % 7, 'Semanal', `2026-03-${String((i % 28) + 1).padStart(2, '0')}`, i, `nota ${i} & más`,
    ]);
    const hoja = abrirEnOpenpyxl(libroDeUnaHoja('Clientes', ['Nombre', 'Dirección', 'Saldo', 'Faltas', 'Frecuencia', 'Próximo', 'Id', 'Notas'], filas, [2]))[0]!;
    expect(hoja.filas).toHaveLength(5001);
    expect(hoja.filas[5000]!.map((c) => c.v)).toEqual(filas[4999]);
    expect(hoja.filas[1234]![2]).toMatchObject({ v: 1233 * 1.25, t: 'n', formato: '$#,##0' });
  }, 60_000); // openpyxl takes seconds to load 40,000 styled cells

  test('a workbook of prebuilt worksheets uses the same styles and package', async () => {
    const xml =
      '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">' +
      celdaTexto('A1', 7, 'Pagó') + celdaNumero('B1', 5, 250) + celdaTexto('C1', 8, '') + '</row></sheetData></worksheet>';
    const bytes = paqueteXlsx([{ nombre: 'Historial', xml }]);
    const partes = await leerZip(bytes);
    expect([...partes.keys()]).toEqual([
      '[Content_Types].xml', '_rels/.rels', 'xl/workbook.xml', 'xl/_rels/workbook.xml.rels', 'xl/styles.xml', 'xl/worksheets/sheet1.xml',
    ]);
    const [hoja] = abrirEnOpenpyxl(bytes);
    expect(hoja!.filas[0]![0]).toMatchObject({ v: 'Pagó', negrita: true, tamano: 8, relleno: 'FFA9D08E' });
    expect(hoja!.filas[0]![1]).toMatchObject({ v: 250, formato: '$#,##0' });
    expect(hoja!.filas[0]![2]).toMatchObject({ v: null, relleno: 'FFF4B084' });
  });
});

describe('nombreHojaUnico', () => {
  test('adds each name it hands out to the set', () => {
    const usados = new Set<string>();
    expect([nombreHojaUnico('Semana', usados), nombreHojaUnico('SEMANA', usados), nombreHojaUnico('semana', usados)]).toEqual([
      'Semana', 'SEMANA_2', 'semana_3',
    ]);
    expect([...usados]).toEqual(['semana', 'semana_2', 'semana_3']);
  });
});

describe('guardarXlsx', () => {
  test('inside the desktop program: saved through the host, announced, and shown in its folder on request', async () => {
    const llamadas: [string, Record<string, unknown>][] = [];
    window.tandaraPuente = {
      plataforma: 'linux',
      version: 'x',
      nube: null,
      invocar: async (comando, argumentos = {}) => {
        llamadas.push([comando, argumentos]);
        return comando === 'guardar_archivo' ? '/home/ana/Descargas/reporte (2).xlsx' : null;
      },
    };
    const { toast } = await import('sonner');
    const exito = vi.spyOn(toast, 'success');
    const bytes = libroDeUnaHoja('x', ['a'], [['b']]);
    guardarXlsx(bytes, 'reporte');
    await vi.waitFor(() => expect(exito).toHaveBeenCalled());
    expect(llamadas[0]).toEqual(['guardar_archivo', { nombre: 'reporte.xlsx', datos: bytes }]);
    const [mensaje, opciones] = exito.mock.calls[0]!;
    expect(mensaje).toBe('Guardado en Descargas: reporte.xlsx');
    const accion = (opciones as { action: { label: string; onClick: () => void } }).action;
    expect(accion.label).toBe('Ver carpeta');
    accion.onClick();
    await vi.waitFor(() => expect(llamadas[1]).toEqual(['mostrar_en_carpeta', { ruta: '/home/ana/Descargas/reporte (2).xlsx' }]));
    delete window.tandaraPuente;
  });

  test.each<[unknown, string]>([
    ['No se pudo guardar el archivo (cierra Excel si lo tienes abierto): ocupado', 'No se pudo guardar el archivo (cierra Excel si lo tienes abierto): ocupado'],
    [new Error('Sin permiso'), 'Sin permiso'],
    [{}, 'No se pudo guardar el archivo Excel.'],
  ])('a failed save is announced with its message (%s)', async (falla, mensaje) => {
    window.tandaraPuente = { plataforma: 'linux', version: 'x', nube: null, invocar: () => Promise.reject(falla) };
    const { toast } = await import('sonner');
    const error = vi.spyOn(toast, 'error');
    guardarXlsx(new Uint8Array([1]), 'a.xlsx');
    await vi.waitFor(() => expect(error).toHaveBeenCalledWith(mensaje));
    error.mockRestore();
    delete window.tandaraPuente;
  });

  test('in a browser: a download under the file name', () => {
    const crear = vi.fn(() => 'blob:libro');
    URL.createObjectURL = crear;
    URL.revokeObjectURL = vi.fn();
    let descargado = '';
    const clic = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      descargado = this.download;
    });
    guardarXlsx(new Uint8Array([1, 2]), 'plantilla_clientes.xlsx');
    expect(descargado).toBe('plantilla_clientes.xlsx');
    expect(crear).toHaveBeenCalled();
    clic.mockRestore();
  });
});
