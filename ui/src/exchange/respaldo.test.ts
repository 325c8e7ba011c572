// Backup archives end to end in the interface: written with escribirZip, read with leerZip
// and checked with leerRespaldo; every refusal comes from a real broken archive.
import { describe, expect, test } from 'vitest';

import { abrirRespaldo } from './abrirRespaldo';
import { enLaPagina, type Ayudante } from './ayudantes';
import type { Pedido } from './trabajoMiembros';
import { crc32 } from './crc32';
import { leerRespaldo, miembrosDeRespaldo, rutaDeTabla, tablasOpcionales, tablasRespaldo, type RespaldoLeido } from './respaldo';
import { escribirZip, leerZip, zipAlmacenado, type MiembroZip } from './zip';

const RESUMEN = {
  empresa: { codigo: 'Café Ñoño', nombre: 'Café Ñoño S.A.' },
  hoy: '2026-03-05',
  conteos: { clientes: 2, pagos: 3, caja_movimientos: 0 },
  saldo_total: 2750.5,
};

const TABLAS: Record<string, Record<string, unknown>[]> = {
  empresa: [{ id: 'e1', nombre: 'Café Ñoño S.A.' }],
  clientes: [
    { id: 1, nombre: 'Ana Pérez', saldo_actual: '1500.50', notas: 'vive "cerca" <del> mercado' },
    { id: 2, nombre: 'Luis Ñúñez', saldo_actual: 1250, notas: null },
  ],
  pagos: [{ id: 1 }, { id: 2, anulado_en: '2026-03-01T10:00:00Z' }, { id: 3, monto: 0.1 }],
};

// Both ways of reading an archive: text members parsed on the page, and the restore's, which
// keeps every table as the text the archive holds (parsed here to compare).
type Lector = (zip: Uint8Array) => Promise<RespaldoLeido>;
const LECTORES: [string, Lector][] = [
  ['leerZip and leerRespaldo', async (zip) => leerRespaldo(await leerZip(zip))],
  [
    'abrirRespaldo',
    async (zip) => {
      const a = await abrirRespaldo(zip);
      const tablas = Object.fromEntries(Object.entries(a.tablas).map(([t, b]) => [t, JSON.parse(new TextDecoder().decode(b)) as Record<string, unknown>[]]));
      return { manifiesto: a.manifiesto, tablas };
    },
  ],
];

const sin = (ruta: string) => (m: MiembroZip[]) => m.filter((x) => x.ruta !== ruta);
const con = (ruta: string, contenido: string) => (m: MiembroZip[]) =>
  m.some((x) => x.ruta === ruta) ? m.map((x) => (x.ruta === ruta ? { ruta, contenido } : x)) : [...m, { ruta, contenido }];
const manifiesto = (cambio: Record<string, unknown>) =>
  con('manifiesto.json', JSON.stringify({ formato: 'Tandara 2.0 · respaldo del negocio', version: 1, ...RESUMEN, ...cambio }));

// A table large enough to be parsed in pieces by several helpers.
describe('abrirRespaldo with a table parsed in pieces', () => {
  // Helpers that note what they are asked: pieces parsed, and members read whole again.
  const pedidos: string[] = [];
  const hilos: Ayudante[] = [0, 1, 2].map(() => {
    const h = enLaPagina();
    return {
      pedir: <T,>(p: Pedido, t?: Transferable[]) => {
        pedidos.push(p.tipo === 'abrir' ? `abrir:${p.pedido.metodo}:${p.pedido.partes ?? 1}` : p.tipo);
        return h.pedir<T>(p, t);
      },
    };
  });
  const grandes = (f: (i: number) => Record<string, unknown>) => Array.from({ length: 60_000 }, (_, i) => f(i));
  const leer = async (pagos: string) => {
    const miembros = miembrosDeRespaldo({ ...RESUMEN, conteos: { pagos: 60_000 } }, TABLAS).map((m) =>
      m.ruta === 'tablas/pagos.json' ? { ...m, contenido: pagos } : m,
    );
    const zip = await escribirZip(miembros);
    pedidos.length = 0;
    return abrirRespaldo(zip, hilos);
  };

  test.each<[string, (i: number) => Record<string, unknown>, boolean]>([
    ['flat rows', (i) => ({ id: i, nota: `pago ${i} },{"id":${i}} de Ñoño`, monto: i / 100 + 0.5, relleno: 'x'.repeat(100) }), false],
    ['nested rows, cut where the pieces do not parse', (i) => ({ id: i, hijos: [{ id: 1 }, { id: 2 }], relleno: 'x'.repeat(100) }), true],
  ])('%s: the whole member, its text untouched', async (_, fila, enteroOtraVez) => {
    const texto = JSON.stringify(grandes(fila));
    expect(texto.length).toBeGreaterThan(8 * 1024 * 1024);
    const a = await leer(texto);
    expect(new TextDecoder().decode(a.tablas.pagos)).toBe(texto);
    expect(pedidos).toContain('abrir:8:2');
    expect(pedidos.filter((p) => p === 'analizar')).toHaveLength(2);
    expect(pedidos.includes('abrir:0:1')).toBe(enteroOtraVez);
  });

  test.each<[string, string]>([
    ['a row short', 'El respaldo está incompleto (pagos).'],
    ['broken JSON at the end', 'La tabla pagos del respaldo está dañada.'],
  ])('%s', async (caso, mensaje) => {
    const filas = grandes((i) => ({ id: i, relleno: 'y'.repeat(140) }));
    const texto = caso === 'a row short' ? JSON.stringify(filas.slice(1)) : `${JSON.stringify(filas).slice(0, -1)},]`;
    await expect(leer(texto)).rejects.toThrow(mensaje);
  });
});

// Every member's checksum written again from its stored bytes.
function conCrcCorregido(zip: Uint8Array): Uint8Array {
  const v = new DataView(zip.buffer, zip.byteOffset, zip.byteLength);
  const fin = zip.length - 22;
  let p = v.getUint32(fin + 16, true);
  for (let k = 0; k < v.getUint16(fin + 10, true); k++) {
    const local = v.getUint32(p + 42, true);
    const inicio = local + 30 + v.getUint16(local + 26, true) + v.getUint16(local + 28, true);
    const c = crc32(zip.subarray(inicio, inicio + v.getUint32(p + 20, true)));
    v.setUint32(p + 16, c, true);
    v.setUint32(local + 14, c, true);
    p += 46 + v.getUint16(p + 28, true) + v.getUint16(p + 30, true) + v.getUint16(p + 32, true);
  }
  return zip;
}

describe('backup archives', () => {
  test('the table lists', () => {
    expect(tablasRespaldo).toHaveLength(12);
    expect(tablasRespaldo[0]).toBe('empresa');
    expect(tablasRespaldo.at(-1)).toBe('caja_movimientos');
    expect(tablasOpcionales).toEqual(['caja_movimientos']);
  });

  test('the layout: manifest first, indented, with the summary in order between version and tablas', async () => {
    const miembros = miembrosDeRespaldo(RESUMEN, TABLAS);
    expect(miembros.map((m) => m.ruta)).toEqual(['manifiesto.json', ...tablasRespaldo.map(rutaDeTabla)]);
    const texto = miembros[0]!.contenido;
    expect(texto.startsWith('{\n  "formato": "Tandara 2.0 · respaldo del negocio",\n  "version": 1,\n  "empresa": {')).toBe(true);
    expect(Object.keys(JSON.parse(texto))).toEqual(['formato', 'version', 'empresa', 'hoy', 'conteos', 'saldo_total', 'tablas']);
    expect(miembros.find((m) => m.ruta === 'tablas/pagos.json')!.contenido).toBe(JSON.stringify(TABLAS.pagos));
    expect(miembros.find((m) => m.ruta === 'tablas/gestiones.json')!.contenido).toBe('[]');
  });

});

describe.each(LECTORES)('backup archives read with %s', (_, leer) => {
  const archivo = async (cambiar: (m: MiembroZip[]) => MiembroZip[] = (m) => m) =>
    leer(await escribirZip(cambiar(miembrosDeRespaldo(RESUMEN, TABLAS))));

  test('written and read back: the same manifest and the same rows, untouched', async () => {
    const leido = await archivo();
    expect(leido.manifiesto).toEqual({ formato: 'Tandara 2.0 · respaldo del negocio', version: 1, ...RESUMEN, tablas: [...tablasRespaldo] });
    expect(Object.keys(leido.manifiesto)).toEqual(['formato', 'version', 'empresa', 'hoy', 'conteos', 'saldo_total', 'tablas']);
    for (const t of tablasRespaldo) expect(leido.tablas[t]).toEqual(TABLAS[t] ?? []);
  });

  test('an archive without the cash-box member has no cash-box rows; members outside the list are ignored', async () => {
    const leido = await archivo((m) => con('otra/cosa.json', '{roto')(sin(rutaDeTabla('caja_movimientos'))(m)));
    expect(leido.tablas.caja_movimientos).toEqual([]);
    expect(Object.keys(leido.tablas)).toEqual([...tablasRespaldo]);
  });

  test.each<[string, (m: MiembroZip[]) => MiembroZip[], string]>([
    ['no manifest', sin('manifiesto.json'), 'Ese zip no es un respaldo de Tandara 2.0 (no trae manifiesto).'],
    ['a manifest that is not JSON', con('manifiesto.json', '{"formato": "Tandara 2.0"'), 'El manifiesto del respaldo está dañado.'],
    ['another format', manifiesto({ formato: 'Otro programa' }), 'Ese zip no es un respaldo de Tandara 2.0.'],
    ['version 2', manifiesto({ version: 2 }), 'Ese zip no es un respaldo de Tandara 2.0.'],
    ['version as the text "1"', manifiesto({ version: '1' }), 'Ese zip no es un respaldo de Tandara 2.0.'],
    ['no payments member', sin('tablas/pagos.json'), 'Al respaldo le falta la tabla pagos.'],
    ['a table that is not JSON', con('tablas/clientes.json', '[{"id": 1}'), 'La tabla clientes del respaldo está dañada.'],
    ['a table that is not an array', con('tablas/gestiones.json', '{"filas": []}'), 'La tabla gestiones del respaldo está dañada.'],
    ['10 clients counted, 9 held', manifiesto({ conteos: { clientes: 10 } }), 'El respaldo está incompleto (clientes).'],
    ['a count for a table the list does not read', manifiesto({ conteos: { clientes: 2, otra: 1 } }), 'El respaldo está incompleto (otra).'],
  ])('refused: %s', async (_, cambiar, mensaje) => {
    await expect(archivo(cambiar)).rejects.toThrow(mensaje);
  });

  test('the first problem in table order wins', async () => {
    await expect(archivo((m) => sin('tablas/pagos.json')(con('tablas/miembros.json', 'x')(m)))).rejects.toThrow(
      'La tabla miembros del respaldo está dañada.',
    );
  });

  test('a wrong content size in the directory is no damage: the size is not checked', async () => {
    const zip = await escribirZip(miembrosDeRespaldo(RESUMEN, TABLAS));
    const v = new DataView(zip.buffer);
    let p = v.getUint32(zip.length - 22 + 16, true);
    while (new TextDecoder().decode(zip.subarray(p + 46, p + 46 + v.getUint16(p + 28, true))) !== 'tablas/clientes.json') p += 46 + v.getUint16(p + 28, true);
    v.setUint32(p + 24, v.getUint32(p + 24, true) + 5, true);
    expect((await leer(zip)).tablas.clientes).toEqual(TABLAS.clientes);
  });

  test('a member with a byte-order mark, a stored one and invalid UTF-8 read as their text', async () => {
    const miembros = miembrosDeRespaldo(RESUMEN, TABLAS).map((m) =>
      m.ruta === 'tablas/clientes.json' ? { ...m, contenido: `\uFEFF${m.contenido}` } : m,
    );
    const leido = await leer(zipAlmacenado(miembros));
    expect(leido.tablas.clientes).toEqual(TABLAS.clientes);
    // An invalid byte in a text becomes U+FFFD, in both readers.
    const zip = zipAlmacenado([...miembros.filter((m) => m.ruta !== 'tablas/pagos.json'), { ruta: 'tablas/pagos.json', contenido: '[{"id":1,"n":"a~b"},{"id":2},{"id":3}]' }]);
    const i = zip.indexOf(0x7e);
    zip[i] = 0xff;
    // The checksum is of the damaged bytes, as a writer that wrote them would have it.
    const leido2 = await leer(conCrcCorregido(zip));
    expect(leido2.tablas.pagos[0]).toEqual({ id: 1, n: 'a\uFFFDb' });
  });
});
