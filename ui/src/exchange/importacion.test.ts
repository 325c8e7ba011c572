// Client import files as they arrive: a workbook saved by a real writer (openpyxl), a CSV
// in Windows-1252, our own template, and files that are not what their name says.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, test } from 'vitest';

import {
  analizarImportacion, cargaDeImportacion, columnasImportacion, leerArchivoClientes, libroPlantillaClientes,
} from './importacion';
import { escribirZip, zipAlmacenado } from './zip';

const carpeta = mkdtempSync(join(tmpdir(), 'importar-'));
afterAll(() => rmSync(carpeta, { recursive: true, force: true }));

function libroDeOpenpyxl(): Uint8Array {
  const ruta = join(carpeta, 'clientes.xlsx');
  execFileSync('/usr/bin/python3', [join(__dirname, 'pruebas', 'libro_openpyxl.py'), ruta]);
  return new Uint8Array(readFileSync(ruta));
}

const CONTEXTO = { hoy: '2026-03-05', diaCobro: 6, periodo: null, clasificaciones: ['General'], clientes: ['José Ñúñez'] };

describe('leerArchivoClientes', () => {
  test('a workbook saved by openpyxl: its first sheet, entities decoded, numbers, dates and booleans as text', async () => {
    const filas = await leerArchivoClientes(libroDeOpenpyxl(), 'Mis clientes.xlsx');
    expect(filas).toEqual([
      ['Cliente', 'Teléfono', 'Saldo que debe hoy', 'Próximo cobro', 'Frecuencia', 'Notas', 'Al corriente'],
      ['María López & <Hijos>', '9991234567', '1500.5', '46089', 'Semanal', 'dice "hola"', 'VERDADERO'],
      ['José Ñúñez', '9997654321', '250', '15/03/2026', 'quincenal', '', 'FALSO'],
      ['Con hueco', '', '1200', '', '', ''],
    ]);
  });

  test('and its review: the serial date read, the existing client skipped, the unknown column ignored', async () => {
    const a = analizarImportacion(await leerArchivoClientes(libroDeOpenpyxl(), 'x.xlsx'), CONTEXTO);
    expect(a.columnasIgnoradas).toEqual(['Al corriente']);
    expect(a.filas.map((f) => [f.renglon, f.valores.proximo_cobro, f.existe, f.errores])).toEqual([
      [2, '2026-03-08', false, []],
      [3, '2026-03-15', true, []],
      [4, '', false, []],
    ]);
    expect([a.aImportar, a.saltados, a.conErrores]).toEqual([2, 1, 0]);
    expect(cargaDeImportacion(a)[0]).toEqual({
      nombre: 'María López & <Hijos>', telefono: '9991234567', saldo: '1500.5', proximo_cobro: '2026-03-08',
      frecuencia: 'Semanal', notas: 'dice "hola"',
    });
  });

  test('a CSV in Windows-1252 with ";" and a blank line keeps its accents and its line numbers', async () => {
    const bytes = new Uint8Array(Buffer.from('Cliente;Debe;Cel\r\nMaría Peña;$1,500.00;999\r\n\r\n\r\nÑoño;1.500;\r\n', 'latin1'));
    const filas = await leerArchivoClientes(bytes, 'clientes.csv');
    expect(filas[1]).toEqual(['María Peña', '$1,500.00', '999']);
    const a = analizarImportacion(filas, CONTEXTO);
    expect(a.filas.map((f) => [f.renglon, f.valores.nombre, f.valores.saldo, f.valores.telefono])).toEqual([
      [2, 'María Peña', '1500', '999'],
      [5, 'Ñoño', '1.5', ''],
    ]);
  });

  test('the template this system writes reads back as its own headers', async () => {
    const filas = await leerArchivoClientes(libroPlantillaClientes(), 'plantilla_clientes.xlsx');
    expect(filas).toEqual([columnasImportacion.map((c) => c.titulo)]);
    expect(analizarImportacion(filas, CONTEXTO).faltanColumnas).toEqual([]);
  });

  test('a ZIP file named .csv is read as a workbook; a compressed workbook is inflated', async () => {
    const partes = [
      { ruta: 'xl/worksheets/sheet1.xml', contenido: '<worksheet><sheetData><row><c r="A1" t="inlineStr"><is><t>Nombre</t></is></c></row></sheetData></worksheet>' },
    ];
    expect(await leerArchivoClientes(zipAlmacenado(partes), 'datos.csv')).toEqual([['Nombre']]);
    expect(await leerArchivoClientes(await escribirZip(partes), 'datos.xlsx')).toEqual([['Nombre']]);
  });

  test.each<[string, () => Uint8Array | Promise<Uint8Array>, string, string]>([
    ['text named .xlsx', () => new TextEncoder().encode('Nombre,Saldo\n'), 'datos.xlsx', 'El archivo no es un Excel válido.'],
    ['an old .xls', () => new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 0xa1]), 'viejo.xls',
      'Ese es un Excel viejo (.xls). Ábrelo en Excel y guárdalo como "Libro de Excel (.xlsx)".'],
    ['a ZIP mark without an archive', () => new TextEncoder().encode('PK esto no es un zip'), 'a.xlsx', 'El archivo no es un Excel válido.'],
    ['an archive without sheets', () => zipAlmacenado([{ ruta: 'xl/workbook.xml', contenido: '<workbook/>' }]), 'a.xlsx', 'El Excel no tiene hojas.'],
    ['a part with an unknown method', () => {
      const b = zipAlmacenado([{ ruta: 'xl/worksheets/sheet1.xml', contenido: '<worksheet/>' }]);
      const v = new DataView(b.buffer);
      v.setUint16(v.getUint32(b.length - 22 + 16, true) + 10, 12, true);
      return b;
    }, 'a.xlsx', 'El Excel usa una compresión que no se puede leer. Guárdalo de nuevo desde Excel.'],
    ['a central directory that points outside the file', () => {
      const b = zipAlmacenado([{ ruta: 'xl/worksheets/sheet1.xml', contenido: '<worksheet/>' }]);
      new DataView(b.buffer).setUint32(b.length - 22 + 16, 0xfffffff0, true);
      return b;
    }, 'a.xlsx', 'El archivo no es un Excel válido.'],
  ])('refused: %s', async (_, bytes, nombre, mensaje) => {
    await expect(leerArchivoClientes(await bytes(), nombre)).rejects.toThrow(mensaje);
  });

  test('a sheet that inflates past the limit is refused without filling the memory', async () => {
    // 300 MB of one repeated byte compress to a few hundred kilobytes.
    const cero = new Uint8Array(1024 * 1024);
    const cs = new CompressionStream('deflate-raw');
    const escritor = cs.writable.getWriter();
    void (async () => {
      for (let i = 0; i < 300; i++) await escritor.write(cero);
      await escritor.close();
    })();
    const comprimido = new Uint8Array(await new Response(cs.readable).arrayBuffer());
    const nombre = new TextEncoder().encode('xl/worksheets/sheet1.xml');
    // A one-member archive by hand: local header, data, central header, end record.
    const b = new Uint8Array(30 + nombre.length + comprimido.length + 46 + nombre.length + 22);
    const v = new DataView(b.buffer);
    v.setUint32(0, 0x04034b50, true);
    v.setUint16(8, 8, true);
    v.setUint16(26, nombre.length, true);
    b.set(nombre, 30);
    b.set(comprimido, 30 + nombre.length);
    const c = 30 + nombre.length + comprimido.length;
    v.setUint32(c, 0x02014b50, true);
    v.setUint16(c + 10, 8, true);
    v.setUint32(c + 20, comprimido.length, true);
    v.setUint16(c + 28, nombre.length, true);
    b.set(nombre, c + 46);
    const f = c + 46 + nombre.length;
    v.setUint32(f, 0x06054b50, true);
    v.setUint16(f + 8, 1, true);
    v.setUint16(f + 10, 1, true);
    v.setUint32(f + 16, c, true);
    await expect(leerArchivoClientes(b, 'bomba.xlsx')).rejects.toThrow('El archivo no es un Excel válido.');
  }, 30_000);

  test('10,000 hostile rows: formulas, huge numbers, bad dates, each reported on its own line', async () => {
    const lineas = ['Nombre,Saldo,Próximo cobro,Mora,Tipo de mora'];
    for (let i = 0; i < 10000; i++) {
      const tipo = i % 4;
      lineas.push(
        tipo === 0 ? `=HYPERLINK("x") ${i},100,,,`
          : tipo === 1 ? `Cliente ${i},99999999999999999999999,,,`
          : tipo === 2 ? `Cliente ${i},10,31/02/2026,,`
          : `Cliente ${i},-5,,abc,Monto fijo`,
      );
    }
    const a = analizarImportacion(await leerArchivoClientes(new TextEncoder().encode(lineas.join('\n')), 'x.csv'), CONTEXTO);
    expect(a.filas).toHaveLength(10000);
    expect(a.filas[0]!.valores.nombre).toBe('=HYPERLINK("x") 0');
    // A huge amount is still a number here; the service's own limits refuse it.
    expect(Number(a.filas[1]!.valores.saldo)).toBeCloseTo(1e23, -9);
    expect(a.filas[1]!.errores).toEqual([]);
    expect(a.filas[2]!.errores).toEqual(['Próximo cobro "31/02/2026" no es una fecha (usa día/mes/año).']);
    expect(a.filas[3]!.errores).toEqual([
      'Saldo que debe hoy: "-5" no es un número.', 'Mora: "abc" no es un número.', 'Falta la cantidad de la mora.',
    ]);
    expect([a.aImportar, a.conErrores]).toEqual([5000, 5000]);
  }, 30_000);
});
