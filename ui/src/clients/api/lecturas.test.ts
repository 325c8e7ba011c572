// The client reads against the real service (demo business, with its seeded history).
import { createClient } from '@supabase/supabase-js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { nucleo } from '../../common/nucleo';
import { hoyEnZona, hoyLocal, ZONA_POR_OMISION } from '../../common/fechas';
import { accesosDemo, hayServicio, iniciarServicio, type ServicioDePrueba } from '../../pruebas/servicio';
import { entrarComo, type ClienteDePrueba } from '../../pruebas/nube';
import { leerMembresias } from '../../session/membresias';
import {
  CLIENTE_INEXISTENTE,
  cargarArchivoCliente,
  cargarClasificaciones,
  cargarClientes,
  cargarExpediente,
  cargarMovimientosAnteriores,
  type CursorExpediente,
} from './lecturas';

let servicio: ServicioDePrueba;
let admin: ClienteDePrueba;

describe.skipIf(!hayServicio)('lecturas de clientes', () => {
  beforeAll(async () => {
    servicio = await iniciarServicio({ demo: true });
    const accesos = accesosDemo(servicio.salida());
    admin = await entrarComo(servicio, accesos.admin.correo, accesos.admin.contrasena);
  }, 60_000);

  afterAll(async () => {
    await servicio?.detener();
  });

  it('la lista: cada cliente de la empresa por nombre, con números y fechas ya leídos', async () => {
    const lista = await cargarClientes(admin.empresa, admin.cliente);
    expect(lista.length).toBeGreaterThan(5);
    const nombres = lista.map((c) => c.nombre);
    // The service orders by its own collation; the order is the service's, unchanged.
    const { data } = await admin.cliente.from('clientes').select('nombre').eq('empresa_id', admin.empresa).order('nombre');
    expect(nombres).toEqual((data ?? []).map((f) => f.nombre));
    for (const c of lista) {
      expect(typeof c.id).toBe('number');
      expect(typeof c.saldoActual).toBe('number');
      expect(typeof c.montoInicial).toBe('number');
      expect(['Activo', 'Liquidado', 'Buro']).toContain(c.estadoCredito);
      if (c.proximaFecha !== null) expect(c.proximaFecha).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    }
    expect(Object.keys(lista[0]).sort()).toEqual(
      [
        'id', 'nombre', 'estadoCredito', 'saldoActual', 'proximaFecha', 'clasificacionId', 'telefono', 'frecuenciaPago',
        'fechaInicioCredito', 'montoInicial', 'cobrosPausadosHasta',
      ].sort(),
    );
  });

  it('las clasificaciones: "General" primero y las demás por nombre', async () => {
    const lista = await cargarClasificaciones(admin.empresa, admin.cliente);
    const nombres = lista.map((c) => c.nombre);
    if (nombres.includes('General')) expect(nombres[0]).toBe('General');
    const resto = nombres.filter((n) => n !== 'General');
    expect(resto).toEqual([...resto].sort((a, b) => (a < b ? -1 : 1)));
    for (const c of lista) expect(typeof c.id).toBe('number');
  });

  it('el expediente: cliente, créditos del más viejo, registros y movimientos del más nuevo', async () => {
    const lista = await cargarClientes(admin.empresa, admin.cliente);
    const conHistoria = lista.find((c) => c.estadoCredito === 'Activo')!;
    const e = await cargarExpediente(admin.empresa, conHistoria.id, admin.cliente);
    expect(e.cliente.id).toBe(conHistoria.id);
    expect(e.cliente.nombre).toBe(conHistoria.nombre);
    expect(e.cliente.saldoActual).toBe(conHistoria.saldoActual);
    expect(typeof e.cliente.vecesBuro).toBe('number');
    expect(e.cliente.version).not.toBeNull();
    expect(e.disposiciones.length).toBeGreaterThan(0);
    expect(e.movimientos.length).toBeGreaterThan(0);
    const orden = (a: { fecha: string; id: number }, b: { fecha: string; id: number }) => (a.fecha !== b.fecha ? (a.fecha < b.fecha ? -1 : 1) : a.id - b.id);
    expect(e.disposiciones).toEqual([...e.disposiciones].sort(orden));
    expect(e.pagos).toEqual([...e.pagos].sort((a, b) => -orden(a, b)));
    expect(e.movimientos).toEqual([...e.movimientos].sort((a, b) => -orden(a, b)));
    expect(e.movimientos.some((m) => m.tipo === 'Crédito inicial')).toBe(true);
    for (const p of e.pagos) {
      expect(typeof p.montoAbonado).toBe('number');
      expect(p.anulado).toBe(p.anuladoEn !== null);
    }
  });

  // The file screen reads in pages; every figure it shows must be what the rules module gave over
  // the whole file (the screen's former read), for every client of the demo business.
  it('el expediente por páginas: las mismas cifras que el expediente completo, y los movimientos página por página', async () => {
    const { data: sesion } = await admin.cliente.auth.getUser();
    const empresa = (await leerMembresias(admin.cliente, sesion.user!.id))[0].empresa;
    const hoy = hoyLocal();
    const hoyNegocio = hoyEnZona(empresa.zonaHoraria ?? ZONA_POR_OMISION);
    const lista = await cargarClientes(admin.empresa, admin.cliente);
    let paginas = 0;
    for (const c of lista) {
      const todo = await cargarExpediente(admin.empresa, c.id, admin.cliente);
      // One movement a page, so that every client with more than one walks several pages.
      const archivo = await cargarArchivoCliente(admin.empresa, c.id, hoy, admin.cliente, 1);
      expect(archivo.cliente).toEqual(todo.cliente);
      expect(archivo.disposiciones).toEqual(todo.disposiciones);
      expect(archivo.figuras).toEqual({
        calificaciones: nucleo.calificacionesDelCliente(todo.cliente, todo.pagos, hoy),
        indicadores: nucleo.indicadoresDelCliente(todo.cliente, todo.disposiciones, todo.pagos, todo.movimientos),
        abonos: nucleo.abonosDeEntrega(todo.pagos, hoyNegocio, empresa.periodo),
      });
      // Older movements, page by page, give the whole statement in order.
      const movimientos = [...archivo.movimientos];
      let antes: CursorExpediente | null = archivo.movimientosAntes;
      while (antes) {
        paginas++;
        const p = await cargarMovimientosAnteriores(admin.empresa, c.id, antes, admin.cliente, 1);
        expect(p.movimientos.length).toBeLessThanOrEqual(1);
        movimientos.push(...p.movimientos);
        antes = p.movimientosAntes;
      }
      expect(movimientos).toEqual(todo.movimientos);
    }
    expect(lista.length).toBeGreaterThan(5);
    expect(paginas).toBeGreaterThan(0);
  }, 60_000);

  it('un cliente que no existe, y una lectura sin sesión, dan su mensaje', async () => {
    await expect(cargarExpediente(admin.empresa, 987654, admin.cliente)).rejects.toThrow(CLIENTE_INEXISTENTE);
    const anonimo = createClient(servicio.url, servicio.clave, { auth: { persistSession: false, autoRefreshToken: false } });
    await expect(cargarClientes(admin.empresa, anonimo)).rejects.toThrow('No se pudieron cargar los clientes.');
    await expect(cargarExpediente(admin.empresa, 1, anonimo)).rejects.toThrow('No se pudo cargar el expediente.');
    await expect(cargarArchivoCliente(admin.empresa, 987654, hoyLocal(), admin.cliente)).rejects.toThrow(CLIENTE_INEXISTENTE);
    await expect(cargarArchivoCliente(admin.empresa, 1, hoyLocal(), anonimo)).rejects.toThrow('No se pudo cargar el expediente.');
  });

  it('sin conexión: el mensaje propio de la lectura', async () => {
    const caido = createClient('http://127.0.0.1:9', servicio.clave, { auth: { persistSession: false, autoRefreshToken: false } });
    await expect(cargarClasificaciones(admin.empresa, caido)).rejects.toThrow('No se pudieron cargar las clasificaciones.');
  });
});
