// Paged reads: every row past any number of pages, the count heard once, and a page that
// fails failing the whole read instead of handing on what came before it.
import { describe, expect, it } from 'vitest';
import { leerTodasLasPaginas, textoDeAvance, type Avance, type RespuestaDePagina } from './paginas';

// A table of `n` rows answered the way the service pages them; `falla(desde)` makes one page
// fail, by an error answer or by a thrown network failure.
function tabla(n: number, falla?: (desde: number) => 'error' | 'red' | null) {
  const pedidos: { desde: number; hasta: number; conTotal: boolean }[] = [];
  const pedir = async (desde: number, hasta: number, conTotal: boolean): Promise<RespuestaDePagina> => {
    pedidos.push({ desde, hasta, conTotal });
    const f = falla?.(desde);
    if (f === 'red') throw new TypeError('Failed to fetch');
    if (f === 'error') return { data: null, error: { code: '57014', message: 'canceling statement' } };
    const filas = [];
    for (let i = desde; i <= Math.min(hasta, n - 1); i++) filas.push({ id: i });
    return { data: filas, error: null, count: conTotal ? n : null };
  };
  return { pedir, pedidos };
}

describe('leerTodasLasPaginas', () => {
  it.each([
    ['more than fifty pages of a thousand', 50_001, 1000],
    ['an exact multiple of the page', 3000, 1000],
    ['an empty table', 0, 1000],
    ['many small pages', 1234, 7],
  ])('reads every row: %s', async (_, n, pagina) => {
    const t = tabla(n);
    const avances: Avance[] = [];
    const filas = await leerTodasLasPaginas(t.pedir, { mensaje: 'x', pagina, alAvanzar: (a) => avances.push(a) });
    expect(filas.length).toBe(n);
    expect(filas.every((f, i) => f.id === i)).toBe(true);
    expect(t.pedidos.filter((p) => p.conTotal).map((p) => p.desde)).toEqual([0]);
    expect(avances.at(-1)).toEqual({ leidos: n, total: n });
    expect(avances.map((a) => a.leidos)).toEqual([...avances.map((a) => a.leidos)].sort((a, b) => a - b));
  });

  it.each([
    ['an error answer on a later page', 'error' as const, 51_000],
    ['a network failure on a later page', 'red' as const, 2000],
    ['a failure on the first page', 'error' as const, 0],
  ])('fails the whole read on %s', async (_, modo, dondeFalla) => {
    const t = tabla(80_000, (desde) => (desde === dondeFalla ? modo : null));
    const lectura = leerTodasLasPaginas(t.pedir, { mensaje: 'No se pudo consultar el historial de pagos.' });
    await expect(lectura).rejects.toThrow(Error);
    const texto = await lectura.catch((e: Error) => e.message);
    expect(texto).not.toBe('');
    if (dondeFalla > 0) expect(texto).toContain(`${new Intl.NumberFormat('es-MX').format(dondeFalla)} de 80,000`);
    // Nothing after the failed page is asked for.
    expect(t.pedidos.at(-1)!.desde).toBe(dondeFalla);
  });

  it('words the progress with and without a total', () => {
    expect(textoDeAvance({ leidos: 12_000, total: 80_000 })).toBe('Leyendo registros… 12,000 de 80,000');
    expect(textoDeAvance({ leidos: 500, total: null })).toBe('Leyendo registros… 500');
  });
});
