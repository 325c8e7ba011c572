// A table's member put together from the service's pages: the rows exactly as the service
// wrote them (whatever JSON.stringify would have made of them), checksummed and compressed as
// the pages arrive.
import { describe, expect, test } from 'vitest';
import { crc32 } from './crc32';
import { descomprimir } from './deflate';
import { analizarTrozo, ArmadoDeTabla, partir, rangoDeMiembro } from './trabajoMiembros';

const texto = new TextEncoder();
const leer = new TextDecoder();

async function armar(paginas: string[]) {
  const a = new ArmadoDeTabla();
  const leidas = paginas.map((p) => a.pagina(texto.encode(p)));
  const t = await a.terminar();
  const contenido = await descomprimir(t.datos);
  return { leidas, t, contenido, miembro: leer.decode(contenido) };
}

describe('ArmadoDeTabla', () => {
  test('rows arrive byte for byte: number forms, escapes, key order, nested "filas", brackets inside texts', async () => {
    const filas1 = '[{"id":1,"monto":1.50,"x":1e2,"n":"Ca\\u00f1a \\"]\\" \\\\","filas":[{"a":"}"}]},{"id":2,"n":"[{},{}]"}]';
    const filas2 = '[{"id":3,"n":"Ñoño 😀"}]';
    const { leidas, t, contenido, miembro } = await armar([
      `{"filas":${filas1},"siguiente":"2"}`,
      ` { "siguiente" : "3" , "filas" : ${filas2} } `,
      '{"filas":[],"siguiente":null}',
    ]);
    expect(miembro).toBe(`[${filas1.slice(1, -1)},${filas2.slice(1, -1)}]`);
    expect(JSON.parse(miembro)).toEqual([...JSON.parse(filas1), ...JSON.parse(filas2)]);
    expect(leidas).toEqual([
      { ok: true, filas: 2, siguiente: '2' },
      { ok: true, filas: 1, siguiente: '3' },
      { ok: true, filas: 0, siguiente: null },
    ]);
    expect(t).toMatchObject({ filas: 3, tamano: contenido.length, crc: crc32(contenido) });
  });

  test('no rows at all is an empty array; an answer that is not JSON comes back as its text', async () => {
    const vacia = await armar(['{"filas":[],"siguiente":null}']);
    expect(vacia.miembro).toBe('[]');
    expect(vacia.t.filas).toBe(0);
    const a = new ArmadoDeTabla();
    expect(a.pagina(texto.encode('Bad Gateway'))).toEqual({ ok: false, texto: 'Bad Gateway' });
    expect(a.pagina(texto.encode('{"otra":1}'))).toMatchObject({ ok: false });
    a.soltar();
  });

  test('a key the plain-text search cannot see is written from the parsed rows', async () => {
    const { miembro } = await armar(['{"fil\\u0061s":[{"id":1, "n" : 2}],"siguiente":null}']);
    expect(miembro).toBe('[{"id":1,"n":2}]');
  });
});

describe('rangoDeMiembro', () => {
  test.each<[string, string, string | null]>([
    ['{"a":1,"filas":[1,2]}', 'filas', '[1,2]'],
    ['{"filas":"x\\"y","b":{"filas":[9]}}', 'filas', '"x\\"y"'],
    ['{"filas":[1],"filas":[2]}', 'filas', '[2]'],
    ['{"x\\\\":true,"filas":null}', 'filas', 'null'],
    ['{"a":[{"filas":1}]}', 'filas', null],
    ['[1]', 'filas', null],
  ])('%s', (json, clave, esperado) => {
    const b = texto.encode(json);
    const r = rangoDeMiembro(b, clave);
    expect(r === null ? null : leer.decode(b.subarray(r[0], r[1]))).toBe(esperado);
  });
});

describe('partir', () => {
  const filas = (n: number, f: (i: number) => Record<string, unknown>) => JSON.stringify(Array.from({ length: n }, (_, i) => f(i)));

  test.each<[string, string]>([
    ['plain rows', filas(300, (i) => ({ id: i, n: `Cliente ${i}` }))],
    // The cut's own text inside values: escaped quotes, a text ending in "},{", JSON as text.
    ['texts that look like cuts', filas(300, (i) => ({ id: i, a: '},{"id":1', b: 'x},{', c: `[{"id":${i}},{"id":2}]`, d: 'Ñoño 😀' }))],
  ])('%s: every piece is whole rows, as many as the member holds', (_, json) => {
    const b = texto.encode(json);
    const trozos = partir(b, 4)!;
    expect(trozos.length).toBe(4);
    const leidos = trozos.map(analizarTrozo);
    expect(leidos.every((l) => l.utf8 && l.valido)).toBe(true);
    expect(leidos.reduce((n, l) => n + l.filas, 0)).toBe(300);
    expect(trozos.flatMap((t) => JSON.parse(leer.decode(t)) as unknown[])).toEqual(JSON.parse(json));
  });

  test.each<[string, string]>([
    ['not an array', '{"id":1}'],
    ['no rows', '[]'],
    ['a first key that a closing quote could be followed by', '[{":a":1},{":a":2},{":a":3}]'],
    ['nowhere to cut', '[{"id":1}]'],
  ])('no pieces: %s', (_, json) => {
    expect(partir(texto.encode(json), 3)).toBeNull();
  });

  test('a cut between nested rows gives a piece that does not parse', () => {
    const json = filas(50, (i) => ({ id: i, hijos: [{ id: 1 }, { id: 2 }, { id: 3 }, { id: 4 }, { id: 5 }, { id: 6 }, { id: 7 }, { id: 8 }] }));
    const trozos = partir(texto.encode(json), 7)!;
    expect(trozos.map(analizarTrozo).some((l) => !l.valido)).toBe(true);
  });
});
