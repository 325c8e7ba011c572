// The ZIP writer and reader: round trips, the MS-DOS moment, CRC-32 and a table of damaged
// archives, each of which must fail with its message and never read outside the buffer.
import { describe, expect, test } from 'vitest';

import { abrirRespaldo } from './abrirRespaldo';
import { crc32 } from './crc32';
import { escribirZip, horaDos, leerZip, zipAlmacenado, type MiembroZip } from './zip';

const texto = new TextEncoder();

// Bit-at-a-time CRC-32, the definition itself, as the oracle for the table-driven one.
function crcLento(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}

describe('crc32', () => {
  test('known values and every tail length against the bitwise definition', () => {
    expect(crc32(texto.encode('123456789'))).toBe(0xcbf43926);
    expect(crc32(new Uint8Array())).toBe(0);
    const datos = new Uint8Array(300).map((_, i) => (i * 131 + 7) & 0xff);
    for (let n = 0; n <= 40; n++) expect(crc32(datos.subarray(3, 3 + n))).toBe(crcLento(datos.subarray(3, 3 + n)));
    expect(crc32(datos)).toBe(crcLento(datos));
  });

  test('continued over pieces, it is the checksum of the whole', () => {
    const datos = new Uint8Array(1000).map((_, i) => (i * 17 + 3) & 0xff);
    for (const corte of [0, 1, 7, 8, 9, 500, 999, 1000])
      expect(crc32(datos.subarray(corte), crc32(datos.subarray(0, corte)))).toBe(crcLento(datos));
  });
});

describe('horaDos', () => {
  test.each([
    [new Date(2026, 11, 31, 23, 59, 59), 23 * 2048 + 59 * 32 + 29, 46 * 512 + 12 * 32 + 31],
    [new Date(1980, 0, 1, 0, 0, 1), 0, 33],
    [new Date(2024, 1, 29, 7, 5, 10), 7 * 2048 + 5 * 32 + 5, 44 * 512 + 2 * 32 + 29],
  ])('%s', (momento, hora, fecha) => {
    expect(horaDos(momento)).toEqual({ hora, fecha });
  });
});

const MIEMBROS: MiembroZip[] = [
  { ruta: 'manifiesto.json', contenido: '{\n  "version": 1\n}' },
  { ruta: 'tablas/vacía.json', contenido: '' },
  { ruta: 'tablas/clientes.json', contenido: JSON.stringify([{ nombre: 'Ñoño Pérez', saldo: 1500.5 }]) },
  { ruta: 'grande.txt', contenido: 'renglón de prueba 😀\n'.repeat(20000) },
];

function comoMapa(miembros: MiembroZip[]) {
  return new Map(miembros.map((m) => [m.ruta, m.contenido]));
}

const vista = (b: Uint8Array) => new DataView(b.buffer, b.byteOffset, b.byteLength);
// Positions inside an archive of MIEMBROS written by escribirZip.
function fin(b: Uint8Array) {
  return b.length - 22;
}
function central(b: Uint8Array, i: number) {
  let p = vista(b).getUint32(fin(b) + 16, true);
  for (let k = 0; k < i; k++) p += 46 + vista(b).getUint16(p + 28, true);
  return p;
}

describe('escribirZip and leerZip', () => {
  test('what is written reads back identical, names and texts in UTF-8', async () => {
    const zip = await escribirZip(MIEMBROS, new Date(2026, 5, 1, 10, 30));
    expect(await leerZip(zip)).toEqual(comoMapa(MIEMBROS));
  });

  test('the writer compresses every member, the empty one too, with the fields of the format', async () => {
    const zip = await escribirZip(MIEMBROS, new Date(2026, 5, 1, 10, 30, 20));
    const v = vista(zip);
    expect(v.getUint32(0, true)).toBe(0x04034b50);
    expect(v.getUint16(fin(zip) + 8, true)).toBe(MIEMBROS.length);
    for (let i = 0; i < MIEMBROS.length; i++) {
      const p = central(zip, i);
      expect(v.getUint32(p, true)).toBe(0x02014b50);
      expect([v.getUint16(p + 4, true), v.getUint16(p + 6, true), v.getUint16(p + 8, true)]).toEqual([20, 20, 0x0800]);
      expect(v.getUint16(p + 10, true)).toBe(8);
      expect(v.getUint16(p + 12, true)).toBe(10 * 2048 + 30 * 32 + 10);
      expect(v.getUint16(p + 30, true) + v.getUint16(p + 32, true)).toBe(0);
      const local = v.getUint32(p + 42, true);
      expect(v.getUint32(local, true)).toBe(0x04034b50);
      expect(v.getUint32(local + 14, true)).toBe(v.getUint32(p + 16, true));
    }
    // The big repetitive member is really compressed.
    expect(zip.length).toBeLessThan(20000);
  });

  test('a stored container reads back, and the same parts always give the same bytes', async () => {
    const a = zipAlmacenado(MIEMBROS);
    expect(Buffer.from(zipAlmacenado(MIEMBROS)).equals(Buffer.from(a))).toBe(true);
    const v = vista(a);
    expect([v.getUint16(10, true), v.getUint16(12, true), v.getUint16(8, true)]).toEqual([0, 33, 0]);
    expect(await leerZip(a)).toEqual(comoMapa(MIEMBROS));
  });

  test('a later member of the same name replaces the earlier one; a leading BOM is dropped', async () => {
    const zip = zipAlmacenado([
      { ruta: 'a.txt', contenido: 'uno' },
      { ruta: 'a.txt', contenido: '\uFEFFdos' },
    ]);
    expect(await leerZip(zip)).toEqual(new Map([['a.txt', 'dos']]));
  });

  test('an end record behind a 65,535-byte comment is found; one further back is not', async () => {
    const zip = await escribirZip(MIEMBROS.slice(0, 2));
    const con = (largo: number, declarado: number) => {
      const b = new Uint8Array(zip.length + largo);
      b.set(zip);
      vista(b).setUint16(zip.length - 2, declarado, true);
      return b;
    };
    expect((await leerZip(con(65535, 65535))).size).toBe(2);
    await expect(leerZip(con(65536, 65535))).rejects.toThrow('El archivo no es un zip válido.');
  });
});

type Dano = (b: Uint8Array) => Uint8Array;
const copia = (f: (b: Uint8Array, v: DataView) => void): Dano => (b) => {
  const c = b.slice();
  f(c, vista(c));
  return c;
};

// Each damage applied to an archive of MIEMBROS, and the message it must give.
const DANOS: [string, Dano, string][] = [
  ['an empty file', () => new Uint8Array(), 'El archivo no es un zip válido.'],
  ['text that is not an archive', () => texto.encode('hola, esto no es un zip'), 'El archivo no es un zip válido.'],
  ['cut before the end record', (b) => b.slice(0, b.length - 10), 'El archivo no es un zip válido.'],
  ['cut inside the data, end record kept', (b) => new Uint8Array([...b.slice(0, 40), ...b.slice(b.length - 22)]), 'El zip está dañado.'],
  ['central directory offset past the end', copia((b, v) => v.setUint32(fin(b) + 16, b.length + 100, true)), 'El zip está dañado.'],
  ['central directory offset at 2^32 - 1', copia((b, v) => v.setUint32(fin(b) + 16, 0xffffffff, true)), 'El zip está dañado.'],
  ['more entries than the directory holds', copia((b, v) => v.setUint16(fin(b) + 10, 9, true)), 'El zip está dañado.'],
  ['a central header without its signature', copia((b, v) => v.setUint32(central(b, 1), 0x12345678, true)), 'El zip está dañado.'],
  ['a name length past the end', copia((b, v) => v.setUint16(central(b, 3) + 28, 0xffff, true)), 'El zip está dañado.'],
  ['a local header offset past the end', copia((b, v) => v.setUint32(central(b, 2) + 42, 0xfffffff0, true)),
    'El archivo tablas/clientes.json dentro del zip está dañado.'],
  ['a compressed size past the end', copia((b, v) => v.setUint32(central(b, 3) + 20, 0x7fffffff, true)),
    'El archivo grande.txt dentro del zip está dañado.'],
  ['a local name length past the end', copia((b, v) => v.setUint16(v.getUint32(central(b, 2) + 42, true) + 26, 0xffff, true)),
    'El archivo tablas/clientes.json dentro del zip está dañado.'],
  ['a flipped bit in compressed data', copia((b, v) => {
    const local = v.getUint32(central(b, 3) + 42, true);
    b[local + 30 + 'grande.txt'.length + 40]! ^= 0x10;
  }), 'El archivo grande.txt dentro del zip está dañado.'],
  ['a wrong CRC', copia((b, v) => v.setUint32(central(b, 0) + 16, v.getUint32(central(b, 0) + 16, true) ^ 1, true)),
    'El archivo manifiesto.json dentro del zip está dañado.'],
  ['an unknown method', copia((b, v) => v.setUint16(central(b, 1) + 10, 14, true)),
    'El zip usa una compresión que no se puede leer.'],
  ['garbage instead of a Deflate stream', copia((b, v) => {
    const local = v.getUint32(central(b, 2) + 42, true);
    b.fill(0xff, local + 30 + 'tablas/clientes.json'.length, local + 30 + 'tablas/clientes.json'.length + 6);
  }), 'El archivo tablas/clientes.json dentro del zip está dañado.'],
];

describe('leerZip refuses damaged archives', () => {
  test.each(DANOS)('%s', async (_, danar, mensaje) => {
    const zip = await escribirZip(MIEMBROS);
    await expect(leerZip(danar(zip))).rejects.toThrow(mensaje);
  });

  test('the first damaged member in archive order is the one named', async () => {
    const zip = await escribirZip(MIEMBROS);
    const v = vista(zip);
    v.setUint32(central(zip, 3) + 16, 1, true);
    v.setUint32(central(zip, 2) + 16, 1, true);
    await expect(leerZip(zip)).rejects.toThrow('El archivo tablas/clientes.json dentro del zip está dañado.');
  });

  test('an archive in a larger buffer is read from its own view only', async () => {
    const zip = await escribirZip(MIEMBROS);
    const grande = new Uint8Array(zip.length + 64);
    grande.set(zip, 32);
    expect(await leerZip(grande.subarray(32, 32 + zip.length))).toEqual(comoMapa(MIEMBROS));
  });
});

// The restore's reader opens members on helper threads; what it refuses, and with which
// message, is what leerZip refuses.
describe('abrirRespaldo refuses the same damaged archives', () => {
  test.each(DANOS)('%s', async (_, danar, mensaje) => {
    const zip = await escribirZip(MIEMBROS);
    await expect(abrirRespaldo(danar(zip))).rejects.toThrow(mensaje);
  });

  test('the first damaged member in archive order is the one named, whichever helper finished first', async () => {
    const zip = await escribirZip(MIEMBROS);
    const v = vista(zip);
    v.setUint32(central(zip, 3) + 16, 1, true);
    v.setUint32(central(zip, 2) + 16, 1, true);
    await expect(abrirRespaldo(zip)).rejects.toThrow('El archivo tablas/clientes.json dentro del zip está dañado.');
  });

  test('an undamaged archive that is no backup is refused by the backup check', async () => {
    await expect(abrirRespaldo(await escribirZip(MIEMBROS.slice(1)))).rejects.toThrow(
      'Ese zip no es un respaldo de Tandara 2.0 (no trae manifiesto).',
    );
  });
});
