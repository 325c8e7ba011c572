// The write runner against the real service: the request identifier's life, the wording of
// failures, the lost answer (retried as it was, applied once) and the views marked stale.
import { QueryClient, QueryObserver } from '@tanstack/react-query';
import { createClient } from '@supabase/supabase-js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { accesosDemo, hayServicio, iniciarServicio, type ServicioDePrueba } from '../../pruebas/servicio';
import { entrarComo, type ClienteDePrueba } from '../../pruebas/nube';
import { cargarClientes } from '../../clients/api/lecturas';
import { claves, recargasDeCliente } from './claves';
import { RESPUESTA_PERDIDA, crearEjecutor, type EstadoEjecutor } from './ejecutor';
import { llamar } from './llamar';

let servicio: ServicioDePrueba;
let admin: ClienteDePrueba;
// What each procedure call carried, and whether the next answer is to be lost on its way back.
const enviados: Record<string, unknown>[] = [];
let perderRespuesta = false;

async function fetchDePrueba(entrada: RequestInfo | URL, opciones?: RequestInit): Promise<Response> {
  const url = typeof entrada === 'string' ? entrada : entrada instanceof URL ? entrada.href : entrada.url;
  const esProcedimiento = url.includes('/rest/v1/rpc/');
  if (esProcedimiento && typeof opciones?.body === 'string') enviados.push(JSON.parse(opciones.body));
  const respuesta = await fetch(entrada, opciones);
  if (esProcedimiento && perderRespuesta) {
    perderRespuesta = false;
    await respuesta.text();
    throw new TypeError('Failed to fetch');
  }
  return respuesta;
}

function hoy(): string {
  return new Date().toISOString().slice(0, 10);
}

function alta(empresa: string, nombre: string) {
  return (solicitud: string) =>
    llamar(
      'clientes_crear',
      {
        p_solicitud: solicitud,
        p_empresa: empresa,
        p_datos: { nombre, telefono: '5512345678', tiene_aval: false },
        p_credito: {
          fecha: hoy(),
          frecuencia_pago: 'Semanal',
          capital: 1000,
          interes_tipo: 'Sin interes',
          interes_valor: 0,
          interes_frecuencia: 'Semanal',
          mora_tipo: 'Sin mora',
          mora_valor: 0,
          pago_minimo: 0,
          plazo: null,
          entrega: 'Efectivo',
        },
      },
      admin.cliente,
    ) as Promise<{ cliente_id: number }>;
}

function seguir(ejecutor: { estado: EstadoEjecutor }) {
  return { ...ejecutor.estado };
}

async function contar(nombre: string): Promise<number> {
  return (await cargarClientes(admin.empresa, admin.cliente)).filter((c) => c.nombre === nombre).length;
}

describe.skipIf(!hayServicio)('ejecutorOperacion', () => {
  beforeAll(async () => {
    servicio = await iniciarServicio({ demo: true });
    const accesos = accesosDemo(servicio.salida());
    admin = await entrarComo(servicio, accesos.admin.correo, accesos.admin.contrasena, fetchDePrueba);
  }, 60_000);

  afterAll(async () => {
    await servicio?.detener();
  });

  it('una negativa conserva la solicitud; el segundo intento la repite; tras el éxito se saca otra', async () => {
    const cache = new QueryClient();
    const avisos: string[] = [];
    const ejecutor = crearEjecutor({ cache, avisarExito: (t) => avisos.push(t) });
    enviados.length = 0;

    expect(await ejecutor.ejecutar(alta(admin.empresa, '   '), { mensaje: 'No se pudo guardar el cliente.' })).toBeUndefined();
    const primera = seguir(ejecutor);
    expect(primera.error).toBe('El nombre no puede estar vacío.');
    expect(primera.enviando).toBe(false);
    expect(primera.incierto).toBe(false);
    expect(primera.solicitud).toMatch(/^[0-9a-f-]{36}$/);

    const r = await ejecutor.ejecutar(alta(admin.empresa, 'Prueba Ejecutor Uno'), {
      mensaje: 'No se pudo guardar el cliente.',
      exito: (x) => `Cliente guardado (folio ${x.cliente_id}).`,
    });
    expect(r?.cliente_id).toBeGreaterThan(0);
    expect(enviados.map((e) => e.p_solicitud)).toEqual([primera.solicitud, primera.solicitud]);
    expect(ejecutor.estado).toMatchObject({ error: null, enviando: false, solicitud: null });
    expect(avisos).toEqual([`Cliente guardado (folio ${r!.cliente_id}).`]);

    await ejecutor.ejecutar(alta(admin.empresa, 'Prueba Ejecutor Dos'));
    expect(enviados[2].p_solicitud).not.toBe(primera.solicitud);
    expect(await contar('Prueba Ejecutor Uno')).toBe(1);
  });

  it('sin respuesta: queda incierto, sólo repite la misma solicitud con los mismos datos, y se aplica una vez', async () => {
    const cache = new QueryClient();
    const ejecutor = crearEjecutor({ cache });
    enviados.length = 0;
    perderRespuesta = true;
    expect(await ejecutor.ejecutar(alta(admin.empresa, 'Prueba Incierta'), { mensaje: 'No se pudo guardar el cliente.' })).toBeUndefined();
    expect(ejecutor.estado).toMatchObject({ incierto: true, error: RESPUESTA_PERDIDA, enviando: false });
    // The request did reach the service.
    expect(await contar('Prueba Incierta')).toBe(1);

    // Whatever the page tries to send now, only the same request goes out.
    const r = await ejecutor.ejecutar(alta(admin.empresa, 'Otro nombre tecleado después'));
    expect(enviados).toHaveLength(2);
    expect(enviados[1]).toEqual(enviados[0]);
    expect(r?.cliente_id).toBeGreaterThan(0);
    expect(ejecutor.estado).toMatchObject({ incierto: false, error: null, solicitud: null });
    expect(await contar('Prueba Incierta')).toBe(1);
    expect(await contar('Otro nombre tecleado después')).toBe(0);
  });

  it('sin respuesta y releer: vuelve a leer las vistas y la próxima vez es otra solicitud', async () => {
    const cache = new QueryClient();
    const ejecutor = crearEjecutor({ cache });
    const clave = claves.clientes(admin.empresa);
    await cache.fetchQuery({ queryKey: clave, queryFn: () => cargarClientes(admin.empresa, admin.cliente) });
    enviados.length = 0;
    perderRespuesta = true;
    await ejecutor.ejecutar(alta(admin.empresa, 'Prueba Releer'), { recargar: [clave] });
    expect(ejecutor.estado.incierto).toBe(true);
    const perdida = ejecutor.estado.solicitud;
    await ejecutor.releer();
    expect(ejecutor.estado).toMatchObject({ incierto: false, error: null, solicitud: null, enviando: false });
    expect(cache.getQueryState(clave)?.isInvalidated).toBe(true);
    await ejecutor.ejecutar(alta(admin.empresa, 'Prueba Releer 2'));
    expect(enviados[1].p_solicitud).not.toBe(perdida);
  });

  it('al terminar bien marca viejas las vistas pedidas, en orden, y espera las que están en pantalla', async () => {
    const cache = new QueryClient({ defaultOptions: { queries: { staleTime: 30_000 } } });
    const lista = claves.clientes(admin.empresa);
    const observador = new QueryObserver(cache, { queryKey: lista, queryFn: () => cargarClientes(admin.empresa, admin.cliente) });
    const deshacer = observador.subscribe(() => undefined);
    await observador.refetch();
    const ejecutor = crearEjecutor({ cache });
    const creado = await ejecutor.ejecutar(alta(admin.empresa, 'Prueba Recarga'), {
      recargar: recargasDeCliente(admin.empresa, 0).concat([claves.dashboard(admin.empresa)]),
    });
    // The list on screen was read again before the run answered.
    const datos = cache.getQueryData<{ id: number }[]>(lista) ?? [];
    expect(datos.some((c) => c.id === creado?.cliente_id)).toBe(true);
    deshacer();
  });

  it('sin sesión o sin servicio: la frase propia de la operación', async () => {
    const cache = new QueryClient();
    const anonimo = createClient(servicio.url, servicio.clave, { auth: { persistSession: false, autoRefreshToken: false } });
    const caido = createClient('http://127.0.0.1:9', servicio.clave, { auth: { persistSession: false, autoRefreshToken: false } });
    const e1 = crearEjecutor({ cache });
    await e1.ejecutar((s) => llamar('clientes_liquidar', { p_solicitud: s, p_empresa: admin.empresa, p_cliente: 1 }, anonimo), {
      mensaje: 'No se pudo liquidar.',
    });
    expect(e1.estado).toMatchObject({ error: 'No se pudo liquidar.', incierto: false });
    const e2 = crearEjecutor({ cache });
    await e2.ejecutar((s) => llamar('clientes_liquidar', { p_solicitud: s, p_empresa: admin.empresa, p_cliente: 1 }, caido));
    expect(e2.estado).toMatchObject({ error: RESPUESTA_PERDIDA, incierto: true });
  });

  it('descartar: tras una negativa que descarta, o al cambiar los datos, la próxima es otra solicitud; incierto no se descarta', async () => {
    const cache = new QueryClient();
    const ejecutor = crearEjecutor({ cache });
    enviados.length = 0;
    await ejecutor.ejecutar(alta(admin.empresa, ' '), { alFallar: 'descartar' });
    expect(ejecutor.estado).toMatchObject({ error: 'El nombre no puede estar vacío.', solicitud: null });
    await ejecutor.ejecutar(alta(admin.empresa, ' '));
    const conservada = ejecutor.estado.solicitud;
    expect(conservada).not.toBeNull();
    expect(enviados[1].p_solicitud).not.toBe(enviados[0].p_solicitud);
    ejecutor.descartar();
    expect(ejecutor.estado.solicitud).toBeNull();
    await ejecutor.ejecutar(alta(admin.empresa, ' '));
    expect(enviados[2].p_solicitud).not.toBe(conservada);

    perderRespuesta = true;
    await ejecutor.ejecutar(alta(admin.empresa, 'Prueba Descartar'));
    const incierta = ejecutor.estado.solicitud;
    ejecutor.descartar();
    expect(ejecutor.estado).toMatchObject({ incierto: true, solicitud: incierta });
    await ejecutor.reintentar();
    expect(enviados[4].p_solicitud).toBe(incierta);
    expect(await contar('Prueba Descartar')).toBe(1);
  });
});
