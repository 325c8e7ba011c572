// The shift's and the cash box's reads against the real service (the demo business, which has
// daily cuts of two members, expenses, funds and a voided expense), and how each one words a
// failure when the service cannot be reached.
import { createServer } from 'node:net';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { hayServicio, iniciarServicio, type ServicioDePrueba } from '../../pruebas/servicio';
import { clienteNube, configurarNube } from '../../session/nube';
import { leerCaja, leerCortes, leerFinanzas, leerPendienteAnterior, leerTiposGasto, leerTurno } from './lecturas';

const hoy = () => new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Mexico_City' }).format(new Date());
const haceDias = (n: number) => new Date(Date.parse(hoy() + 'T12:00:00Z') - n * 86400000).toISOString().slice(0, 10);

describe.skipIf(!hayServicio)('lecturas de turno y caja', () => {
  let servicio: ServicioDePrueba;
  let empresa: string;

  beforeAll(async () => {
    servicio = await iniciarServicio({ demo: true });
    configurarNube({ url: servicio.url, clave: servicio.clave });
    await entrar();
    const { data } = await clienteNube().from('miembros').select('empresa_id');
    empresa = (data as { empresa_id: string }[])[0].empresa_id;
  }, 60_000);

  // The test set-up clears local storage (where the session lives) after every test.
  async function entrar() {
    const { error } = await clienteNube().auth.signInWithPassword({ email: 'admin@demo.example', password: 'demo1234' });
    expect(error).toBeNull();
  }
  beforeEach(entrar);

  afterAll(async () => {
    await servicio?.detener();
  });

  it('los cortes se leen como la interfaz los tiene, del más reciente al más viejo', async () => {
    const cortes = await leerCortes(empresa, haceDias(30), hoy());
    expect(cortes.length).toBeGreaterThan(10);
    for (let i = 1; i < cortes.length; i++) expect((cortes[i - 1].cierre ?? '') >= (cortes[i].cierre ?? '')).toBe(true);
    const c = cortes[0];
    expect(typeof c.cobradoTotal).toBe('number');
    expect(Array.isArray(c.porForma)).toBe(true);
    expect(Array.isArray(c.movimientos)).toBe(true);
    expect(typeof c.cambiosPosteriores).toBe('boolean');
    const cobrado = c.movimientos.filter((m) => /^pag/i.test(m.estado)).reduce((s, m) => s + Math.round(m.monto * 100), 0);
    expect(cobrado).toBe(Math.round(c.cobradoTotal * 100));
    expect(cortes.some((x) => x.cambiosPosteriores)).toBe(true);
  });

  it('el turno de hoy está vacío en la demo y no hay corte pendiente de otro día', async () => {
    const turno = await leerTurno(empresa);
    expect(turno.por_forma.map((f) => f.forma)).toContain('Efectivo');
    expect(await leerPendienteAnterior(empresa)).toBeNull();
  });

  it('la caja, las finanzas y los tipos de gasto del negocio', async () => {
    const filas = await leerCaja(empresa, haceDias(30), hoy());
    expect(filas.some((f) => f.tipo === 'Gasto' && f.categoria === 'Gasolina')).toBe(true);
    expect(filas.filter((f) => f.anulado)).toHaveLength(1);
    const f = await leerFinanzas(empresa, haceDias(30), hoy());
    expect(f.cortes.n).toBeGreaterThan(10);
    expect(f.entradas).toBeGreaterThan(0);
    expect(await leerTiposGasto(empresa)).toEqual(['Gasolina', 'Papelería', 'Sueldos', 'Renta', 'Comida']);
  });
});

describe('sin servicio cada lectura dice su propia frase', () => {
  beforeAll(async () => {
    // A port nobody listens on: every request fails before any answer.
    const puerto = await new Promise<number>((resolve) => {
      const s = createServer();
      s.listen(0, '127.0.0.1', () => {
        const { port } = s.address() as { port: number };
        s.close(() => resolve(port));
      });
    });
    configurarNube({ url: `http://127.0.0.1:${puerto}`, clave: 'sb_publishable_prueba' });
  });

  it.each([
    ['turno', () => leerTurno('e1'), 'No se pudo cargar tu turno.'],
    ['cortes', () => leerCortes('e1', '2026-03-01', '2026-03-31'), 'No se pudieron cargar los cortes.'],
    ['caja', () => leerCaja('e1', '2026-03-01', '2026-03-31'), 'No se pudo leer la caja.'],
    ['finanzas', () => leerFinanzas('e1', '2026-03-01', '2026-03-31'), 'No se pudo leer el resumen.'],
    ['tipos de gasto', () => leerTiposGasto('e1'), 'No se pudieron leer los tipos de gasto.'],
  ])('%s', async (_nombre, leer, mensaje) => {
    await expect(leer()).rejects.toThrow(mensaje);
  });

  it('el pendiente anterior cuenta una falla como nada pendiente', async () => {
    expect(await leerPendienteAnterior('e1')).toBeNull();
  });
});
