// Backups against a fake service and host: tables read page by page, a run read while
// someone wrote is retried and then abandoned, one run at a time, the daily recency rule.
import { describe, expect, test } from 'vitest';
import { leerRespaldo, tablasRespaldo } from './respaldo';
import { cursorAlFinal, generarRespaldo, guardarRespaldoEnPc, respaldoDelDia, restaurarRespaldo, type Dependencias } from './respaldoNube';
import { leerZip } from './zip';
import { textoDe } from './pruebas/textoDe';

// The fake service's answers as the bytes the service writes, its calls given the body as sent.
function conCrudo(d: Omit<Dependencias, 'llamarCrudo'>): Dependencias {
  return {
    ...d,
    llamarCrudo: async (nombre, cuerpo) => {
      const v = await d.llamar(nombre, JSON.parse(typeof cuerpo === 'string' ? cuerpo : await textoDe(cuerpo)) as Record<string, unknown>);
      return v == null ? null : new TextEncoder().encode(JSON.stringify(v));
    },
  };
}

interface Falso {
  d: Dependencias;
  llamadas: string[];
  guardados: Record<string, unknown>[];
}

function falso({ filas = 5, contarDeMas = 0, lista = [] as string[], hayPc = true, falla = '' } = {}): Falso {
  const llamadas: string[] = [];
  const guardados: Record<string, unknown>[] = [];
  const clientes = Array.from({ length: filas }, (_, i) => ({ id: i + 1, nombre: `Cliente ${i + 1}`, saldo_actual: 1000 }));
  let resumenes = 0;
  const d = conCrudo({
    hayPc: () => hayPc,
    llamar: async (nombre, p) => {
      llamadas.push(nombre === 'respaldo_tabla' ? `${nombre}:${String(p.p_tabla)}:${String(p.p_despues)}` : nombre);
      if (falla) throw new Error(falla);
      if (nombre === 'respaldo_resumen') {
        resumenes++;
        return {
          empresa: { codigo: 'Café Ñoño', nombre: 'Café Ñoño' },
          hoy: '2026-03-05',
          conteos: { clientes: filas + (resumenes <= contarDeMas ? 1 : 0) },
          saldo_total: filas * 10,
        };
      }
      if (p.p_tabla !== 'clientes') return { filas: [], siguiente: null };
      // Two rows a page.
      const desde = p.p_despues === null ? 0 : Number(p.p_despues);
      return { filas: clientes.slice(desde, desde + 2), siguiente: desde + 2 < clientes.length ? String(desde + 2) : null };
    },
    invocar: async (comando, a) => {
      if (comando === 'respaldo_lista') return lista;
      guardados.push(a);
      await new Promise((r) => setTimeout(r, 5));
      return `C:/Respaldos/${String(a.negocio)}/${String(a.nombre)}`;
    },
  });
  return { d, llamadas, guardados };
}

describe('generarRespaldo', () => {
  test('reads every page and writes an archive that reads back whole', async () => {
    const f = falso({ filas: 5 });
    const r = await generarRespaldo('e1', f.d);
    expect(r.nombre).toBe('respaldo_cafe-nono_2026-03-05.zip');
    expect(f.llamadas.filter((l) => l.startsWith('respaldo_tabla:clientes'))).toEqual([
      'respaldo_tabla:clientes:null',
      'respaldo_tabla:clientes:2',
      'respaldo_tabla:clientes:4',
    ]);
    const leido = leerRespaldo(await leerZip(r.bytes));
    expect(leido.tablas.clientes.map((c) => c.id)).toEqual([1, 2, 3, 4, 5]);
  });

  test.each([
    [2, null],
    [3, 'Hubo movimientos mientras se respaldaba. Inténtalo de nuevo en un momento.'],
  ])('a summary that disagrees %i times', async (veces, mensaje) => {
    const f = falso({ contarDeMas: veces });
    const r = generarRespaldo('e1', f.d);
    if (mensaje) await expect(r).rejects.toThrow(mensaje);
    else await expect(r).resolves.toBeTruthy();
    expect(f.llamadas.filter((l) => l === 'respaldo_resumen')).toHaveLength(Math.min(veces + 1, 3));
  });

  test.each([
    ['Failed to fetch', 'Sin conexión: no se pudo sacar el respaldo.'],
    ['NetworkError when attempting', 'Sin conexión: no se pudo sacar el respaldo.'],
    ['Solo el administrador puede hacer esto.', 'Solo el administrador puede hacer esto.'],
  ])('the failure %s', async (falla, mensaje) => {
    await expect(generarRespaldo('e1', falso({ falla }).d)).rejects.toThrow(mensaje);
  });
});

describe('generarRespaldo with every table', () => {
  // Each table has rows of its own; answers come back after uneven delays.
  function servicio(falla = '') {
    const enCurso = { ahora: 0, mayor: 0 };
    const pedidas: string[] = [];
    const filasDe = (t: string) => Array.from({ length: 7 + t.length }, (_, i) => ({ id: i + 1, tabla: t }));
    const d = conCrudo({
      hayPc: () => true,
      invocar: async () => '',
      llamar: async (nombre, p) => {
        if (nombre === 'respaldo_resumen')
          return {
            empresa: { codigo: 'x', nombre: 'x' },
            hoy: '2026-03-05',
            conteos: Object.fromEntries(tablasRespaldo.map((t) => [t, filasDe(t).length])),
            saldo_total: 0,
          };
        const t = String(p.p_tabla);
        pedidas.push(t);
        enCurso.mayor = Math.max(enCurso.mayor, ++enCurso.ahora);
        // A failing table answers at once and the others late, so the failure comes first.
        await new Promise((r) => setTimeout(r, falla === t ? 0 : ((t.length * 7) % 5) + (falla ? 15 : 0)));
        enCurso.ahora--;
        if (falla === t) throw new Error('Solo el administrador puede hacer esto.');
        const todas = filasDe(t);
        const desde = p.p_despues === null ? 0 : Number(p.p_despues);
        const hasta = Math.min(desde + Number(p.p_limite), todas.length);
        return { filas: todas.slice(desde, hasta), siguiente: hasta < todas.length ? String(hasta) : null };
      },
    });
    return { d, enCurso, pedidas, filasDe };
  }

  test('tables read a few at a time each come out whole', async () => {
    const s = servicio();
    const r = await generarRespaldo('e1', s.d);
    const leido = leerRespaldo(await leerZip(r.bytes));
    for (const t of tablasRespaldo) expect(leido.tablas[t], t).toEqual(s.filasDe(t));
    expect(s.enCurso.mayor).toBeGreaterThan(1);
    expect(s.enCurso.mayor).toBeLessThanOrEqual(3);
  });

  test('a failing table stops the run: no further table is started', async () => {
    const s = servicio(tablasRespaldo[1]);
    await expect(generarRespaldo('e1', s.d)).rejects.toThrow('Solo el administrador puede hacer esto.');
    await new Promise((r) => setTimeout(r, 40));
    expect(new Set(s.pedidas)).toEqual(new Set(tablasRespaldo.slice(0, 3)));
  });
});

describe('guardarRespaldoEnPc', () => {
  test('a second call during a run shares it', async () => {
    const f = falso();
    const [a, b] = await Promise.all([guardarRespaldoEnPc('e1', 'Café Ñoño', f.d), guardarRespaldoEnPc('e1', 'Café Ñoño', f.d)]);
    expect(a).toBe(b);
    expect(f.guardados).toHaveLength(1);
    expect(f.guardados[0]).toMatchObject({ negocio: 'cafe-nono', nombre: 'respaldo_cafe-nono_2026-03-05.zip', conservar: 30 });
    await guardarRespaldoEnPc('e1', 'Café Ñoño', f.d);
    expect(f.guardados).toHaveLength(2);
  });

  test('without the host it fails at once', async () => {
    await expect(guardarRespaldoEnPc('e1', 'x', falso({ hayPc: false }).d)).rejects.toThrow(
      'El respaldo en la PC solo funciona en la app de Windows.',
    );
  });
});

describe('respaldoDelDia', () => {
  test.each([
    [['respaldo_cafe-nono_2026-03-05.zip'], false],
    [['respaldo_cafe-nono_2026-03-04.zip', 'respaldo_cafe-nono_2026-02-01.zip'], false],
    [['respaldo_cafe-nono_2026-03-03.zip'], true],
    [[], true],
  ])('with %j on the PC stores one: %s', async (lista, guarda) => {
    const f = falso({ lista });
    expect(await respaldoDelDia('e1', 'Café Ñoño', '2026-03-05', f.d)).toBe(guarda);
    expect(f.guardados).toHaveLength(guarda ? 1 : 0);
  });

});

describe('restaurarRespaldo', () => {
  const respaldo = {
    manifiesto: { formato: 'Tandara 2.0 · respaldo del negocio', version: 1, conteos: { pagos: 2 } },
    // Table texts as an archive may hold them: spaces and number forms stay as they are.
    tablas: Object.fromEntries(
      tablasRespaldo.map((t) => [t, new TextEncoder().encode(t === 'pagos' ? '[ {"id":1,"monto":1.50}, {"id":2} ]' : '[]')]),
    ),
  };

  test('sends the archive in one body around each table text, and answers with the result', async () => {
    const enviados: { nombre: string; cuerpo: string }[] = [];
    const d = conCrudo({
      hayPc: () => true,
      invocar: async () => '',
      llamar: async () => ({ clientes: 0, pagos: 2, respaldo_de: 'Café', saldo_total: 0 }),
    });
    const crudo = d.llamarCrudo;
    d.llamarCrudo = async (nombre, cuerpo) => {
      enviados.push({ nombre, cuerpo: typeof cuerpo === 'string' ? cuerpo : await textoDe(cuerpo) });
      return crudo(nombre, cuerpo);
    };
    const r = await restaurarRespaldo('s-1', 'e-1', respaldo, d);
    expect(r).toEqual({ clientes: 0, pagos: 2, respaldo_de: 'Café', saldo_total: 0 });
    expect(enviados).toHaveLength(1);
    expect(enviados[0]!.nombre).toBe('respaldo_restaurar');
    const cuerpo = enviados[0]!.cuerpo;
    expect(cuerpo).toContain('"pagos":[ {"id":1,"monto":1.50}, {"id":2} ]');
    const valor = JSON.parse(cuerpo);
    expect(Object.keys(valor)).toEqual(['p_solicitud', 'p_empresa', 'p_respaldo']);
    expect(valor).toEqual({
      p_solicitud: 's-1',
      p_empresa: 'e-1',
      p_respaldo: {
        manifiesto: respaldo.manifiesto,
        tablas: Object.fromEntries(tablasRespaldo.map((t) => [t, t === 'pagos' ? [{ id: 1, monto: 1.5 }, { id: 2 }] : []])),
      },
    });
    expect(Object.keys(valor.p_respaldo.tablas)).toEqual([...tablasRespaldo]);
  });

  test.each([
    ['TypeError: Failed to fetch', 'Sin conexión: no se restauró nada. Inténtalo de nuevo.'],
    ['Solo se puede restaurar un respaldo en un negocio sin clientes.', 'Solo se puede restaurar un respaldo en un negocio sin clientes.'],
  ])('the failure %s', async (falla, mensaje) => {
    const d = conCrudo({ hayPc: () => true, invocar: async () => '', llamar: async () => ({}) });
    d.llamarCrudo = async () => {
      throw new Error(falla);
    };
    await expect(restaurarRespaldo('s-1', 'e-1', respaldo, d)).rejects.toThrow(mensaje);
  });
});

describe('reading ahead', () => {
  const bytes = (t: string) => new TextEncoder().encode(t);
  test.each<[string, string | null | undefined]>([
    ['{"filas":[{"id":1}],"siguiente":"5-2"}', '5-2'],
    ['{"filas":[],"siguiente":null} \n', null],
    ['{"filas":[{"n":"a\\"b"}],"siguiente":"x\\"y"}', 'x"y'],
    // Not the answer's own member, or not at its end: unknown, the helper's reading decides.
    ['{"filas":[{"siguiente":"9"}]}', undefined],
    ['{"siguiente":"1","filas":[]}', undefined],
    ['{"otro":{"siguiente":"9"}}', undefined],
    ['{"filas":[],"siguiente":7}', undefined],
  ])('the cursor at the end of %s', (texto, cursor) => {
    expect(cursorAlFinal(bytes(texto))).toBe(cursor);
  });

  test('a page asked for ahead with a cursor the answer does not hold is left unused', async () => {
    // Answers whose end looks like a cursor that is not theirs (a key "a\"siguiente"): each
    // page asked for ahead with it fails or is left unused, and every real cursor is asked for.
    const pedidos: string[] = [];
    const filasDe = (t: string) => (t === 'clientes' ? [{ id: 1 }, { id: 2 }, { id: 3 }] : []);
    const d = conCrudo({
      hayPc: () => true,
      invocar: async () => '',
      llamar: async (nombre) =>
        nombre === 'respaldo_resumen'
          ? { empresa: { codigo: 'x', nombre: 'x' }, hoy: '2026-03-05', conteos: { clientes: 3 }, saldo_total: 0 }
          : null,
    });
    d.llamarCrudo = async (nombre, cuerpo) => {
      const texto = typeof cuerpo === 'string' ? cuerpo : await textoDe(cuerpo);
      if (nombre !== 'respaldo_tabla') return bytes(JSON.stringify(await d.llamar(nombre, JSON.parse(texto))));
      const p = JSON.parse(texto) as { p_tabla: string; p_despues: string | null };
      pedidos.push(`${p.p_tabla}:${String(p.p_despues)}`);
      const desde = p.p_despues === null ? 0 : Number(p.p_despues);
      if (Number.isNaN(desde)) throw new Error('El cursor del respaldo no es válido.');
      const todas = filasDe(p.p_tabla);
      const siguiente = desde + 1 < todas.length ? String(desde + 1) : null;
      return bytes(`{"filas":${JSON.stringify(todas.slice(desde, desde + 1))},"siguiente":${JSON.stringify(siguiente)},"a\\"siguiente":"mal"}`);
    };
    const r = await generarRespaldo('e1', d);
    expect(leerRespaldo(await leerZip(r.bytes)).tablas.clientes).toEqual(filasDe('clientes'));
    const deClientes = pedidos.filter((x) => x.startsWith('clientes:'));
    expect(deClientes.filter((x) => x !== 'clientes:mal')).toEqual(['clientes:null', 'clientes:1', 'clientes:2']);
    expect(deClientes).toContain('clientes:mal');
  });
});
