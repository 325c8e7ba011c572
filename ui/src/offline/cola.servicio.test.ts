// The capture queue against the real cloud service (demo business, its administrator): captures
// queued on this device go up through cola_aplicar exactly once, a lost answer is replayed with
// the same request and not applied twice, and a capture the service does not take stops the
// queue. Every outcome is read back from the service's own tables.
import { QueryClient } from '@tanstack/react-query';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { accesosDemo, hayServicio, iniciarServicio, type ServicioDePrueba } from '../pruebas/servicio';
import { nucleo } from '../common/nucleo';
import { hoyEnZona, ZONA_POR_OMISION } from '../common/fechas';
import { entrarConCorreo } from '../session/cuentas';
import { clienteNube, configurarNube } from '../session/nube';
import { encolarCaptura, leerCola, olvidarColasEnMemoria, quitarCaptura } from './cola';
import { FallaDeLlamada } from './conexion';
import { aplicarCaptura, descartarCaptura, type ResultadoAplicar } from './nube';
import type { CapturaPendiente } from './reglas';
import { crearMotorSubida, subirCola } from './subida';

let servicio: ServicioDePrueba;
let empresa: string;
let usuario: string;
let admin: { correo: string; contrasena: string };

interface Disponible {
  id: number;
  nombre: string;
  saldo: number;
  estado: string;
  fecha: string;
  monto: number;
}
let disponibles: Disponible[] = [];

// Fresh weekly clients whose credit began eight days ago, so a collection date of theirs is
// due today whatever the day of the week; with what the member sees for each.
async function clientesPorCobrar(cuantos: number): Promise<Disponible[]> {
  const { data: negocio, error: e } = await clienteNube().from('empresas').select('zona_horaria').eq('id', empresa).single();
  if (e) throw new Error(e.message);
  const inicio = nucleo.sumarDias(hoyEnZona(negocio.zona_horaria ?? ZONA_POR_OMISION), -8);
  const elegidos: Disponible[] = [];
  for (let i = 0; i < cuantos; i++) {
    const alta = await clienteNube().rpc('clientes_crear', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_datos: { nombre: `Cola ${i + 1} ${crypto.randomUUID().slice(0, 6)}`, telefono: '5500000000' },
      p_credito: {
        fecha: inicio,
        frecuencia_pago: 'Semanal',
        capital: 1000,
        interes_tipo: 'Sin interes',
        interes_valor: 0,
        interes_frecuencia: 'Semanal',
        mora_tipo: 'Sin mora',
        mora_valor: 0,
        pago_minimo: 100,
        plazo: null,
        entrega: 'Efectivo',
      },
    });
    if (alta.error) throw new Error(alta.error.message);
    const id = Number(alta.data.cliente_id);
    const plan = await clienteNube().rpc('cobranza_preparar', { p_empresa: empresa, p_cliente: id, p_estado: 'Pago' });
    if (plan.error) throw new Error(plan.error.message);
    const { data: c, error } = await clienteNube().from('clientes').select('nombre, saldo_actual, estado_credito').eq('id', id).single();
    if (error) throw new Error(error.message);
    elegidos.push({ id, nombre: c.nombre, saldo: Number(c.saldo_actual), estado: c.estado_credito, fecha: plan.data.fecha, monto: 100 });
  }
  return elegidos;
}

function capturaDe(c: Disponible, extra: Partial<CapturaPendiente> = {}): CapturaPendiente {
  return {
    id: crypto.randomUUID(),
    tipo: 'cobro',
    clienteId: c.id,
    clienteNombre: c.nombre,
    estado: 'Pago',
    monto: c.monto,
    formaPago: 'Efectivo',
    confirmarMenor: true,
    capturadoEn: new Date().toISOString(),
    fecha: c.fecha,
    saldoVisto: c.saldo,
    estadoVisto: c.estado,
    usuario,
    ...extra,
  };
}

// The records the service holds for a client and collection date.
async function registros(c: Disponible) {
  const { data, error } = await clienteNube()
    .from('pagos')
    .select('id, estado, origen, capturado_por, anulado_en')
    .eq('empresa_id', empresa)
    .eq('cliente_id', c.id)
    .eq('fecha', c.fecha);
  if (error) throw new Error(error.message);
  return (data ?? []).filter((r) => !r.anulado_en);
}

describe.skipIf(!hayServicio)('la cola contra el servicio', () => {
  beforeAll(async () => {
    servicio = await iniciarServicio({ demo: true });
    admin = accesosDemo(servicio.salida()).admin;
    configurarNube({ url: servicio.url, clave: servicio.clave });
    await entrarConCorreo(admin.correo, admin.contrasena);
    const { data, error } = await clienteNube().from('miembros').select('empresa_id, usuario').limit(1).single();
    if (error) throw new Error(error.message);
    empresa = data.empresa_id;
    usuario = data.usuario;
    disponibles = await clientesPorCobrar(6);
  }, 60_000);

  // Local storage (the session's and the queue's) is emptied after every test.
  beforeEach(async () => {
    olvidarColasEnMemoria();
    await entrarConCorreo(admin.correo, admin.contrasena);
  });

  afterAll(async () => {
    await clienteNube().auth.signOut({ scope: 'local' });
    await servicio?.detener();
  });

  // Each case talks to the real service several times: room for a loaded machine.
  const PLAZO = 30_000;

  it('dos capturas de antes suben al arrancar el motor, una vez cada una, y marcan viejas las vistas', async () => {
    const [a, b] = disponibles;
    encolarCaptura(empresa, capturaDe(a));
    encolarCaptura(empresa, capturaDe(b));
    const cache = new QueryClient();
    cache.setQueryData(['clientes', empresa], []);
    cache.setQueryData(['expediente', empresa, a.id], {});
    const avisos: string[] = [];
    const motor = crearMotorSubida({ empresa, usuario, cache, avisar: (x) => x.tipo && avisos.push(x.texto) });
    try {
      await vi.waitFor(() => expect(leerCola(empresa, usuario)).toEqual([]), { timeout: 10_000 });
      await vi.waitFor(() => expect(avisos).toEqual(['Se subieron 2 capturas sin conexión.']));
      for (const c of [a, b]) {
        const filas = await registros(c);
        expect(filas).toHaveLength(1);
        expect(filas[0]).toMatchObject({ estado: 'Pago', origen: 'cola', capturado_por: usuario });
      }
      expect(cache.getQueryState(['clientes', empresa])?.isInvalidated).toBe(true);
      expect(cache.getQueryState(['expediente', empresa, a.id])?.isInvalidated).toBe(true);
    } finally {
      motor.detener();
    }
  }, PLAZO);

  it('una respuesta perdida deja la captura en la cola y al repetirla con su solicitud no se duplica', async () => {
    const c = disponibles[2];
    const entrada = capturaDe(c);
    encolarCaptura(empresa, entrada);
    // The service commits, then the answer never reaches the device.
    const fetchReal = globalThis.fetch;
    const espia = vi.spyOn(globalThis, 'fetch').mockImplementation(async (recurso, opciones) => {
      const respuesta = await fetchReal(recurso, opciones);
      const url = typeof recurso === 'string' ? recurso : recurso instanceof URL ? recurso.href : recurso.url;
      if (url.includes('/rest/v1/rpc/cola_aplicar')) throw new TypeError('fetch failed');
      return respuesta;
    });
    try {
      await expect(subirCola(empresa, usuario)).resolves.toEqual({ subidas: 0, choque: false });
    } finally {
      espia.mockRestore();
    }
    expect(leerCola(empresa, usuario)).toEqual([entrada]);
    expect(await registros(c)).toHaveLength(1);

    const respuestas: ResultadoAplicar[] = [];
    const r = await subirCola(empresa, usuario, async (e, x) => {
      const resultado = await aplicarCaptura(e, x);
      respuestas.push(resultado);
      return resultado;
    });
    expect(r).toEqual({ subidas: 1, choque: false });
    expect(respuestas).toHaveLength(1);
    expect(respuestas[0]).toMatchObject({ estado: 'aplicado', ya_aplicado: true });
    expect(leerCola(empresa, usuario)).toEqual([]);
    expect(await registros(c)).toHaveLength(1);
  }, PLAZO);

  it('una captura que la nube no acepta detiene la cola: las de atrás esperan sin enviarse', async () => {
    const [, , , cambiado, detras, yaCobrado] = disponibles;
    // Another member already recorded this client's date.
    expect(await aplicarCaptura(empresa, capturaDe(yaCobrado))).toMatchObject({ estado: 'aplicado' });
    // The same client and date as a record already there; the client changed since; a good one.
    const primera = capturaDe(yaCobrado);
    const segunda = capturaDe(cambiado, { saldoVisto: cambiado.saldo + 50 });
    const tercera = capturaDe(detras);
    [primera, segunda, tercera].forEach((e) => encolarCaptura(empresa, e));

    await expect(subirCola(empresa, usuario)).resolves.toEqual({ subidas: 0, choque: true });
    let cola = leerCola(empresa, usuario);
    expect(cola.map((e) => e.id)).toEqual([primera.id, segunda.id, tercera.id]);
    expect(cola[0].choque).toMatchObject({ motivo: 'ya_hay', existente: { estado: 'Pago', capturado_por: usuario } });
    expect(cola[1].choque).toBeUndefined();
    expect(await registros(cambiado)).toEqual([]);
    expect(await registros(detras)).toEqual([]);

    // Set aside by the member (reported to the service as dropped), the queue goes on and
    // stops at the changed client.
    await expect(descartarCaptura(empresa, cola[0], 'Dejar lo que ya está')).resolves.toBeUndefined();
    quitarCaptura(empresa, usuario, primera.id);
    await expect(subirCola(empresa, usuario)).resolves.toEqual({ subidas: 0, choque: true });
    cola = leerCola(empresa, usuario);
    expect(cola[0].choque).toMatchObject({ motivo: 'cambio', cliente: { saldo: cambiado.saldo, estado: 'Activo' } });
    expect(await registros(detras)).toEqual([]);

    quitarCaptura(empresa, usuario, segunda.id);
    await expect(subirCola(empresa, usuario)).resolves.toEqual({ subidas: 1, choque: false });
    expect(await registros(detras)).toHaveLength(1);
    expect(await registros(yaCobrado)).toHaveLength(1);
  }, PLAZO);

  it('una llamada rechazada da el mensaje del servicio tal cual, con su estado', async () => {
    const ajena = '00000000-0000-4000-8000-000000000000';
    const entrada = capturaDe(disponibles[0]);
    const rechazo = await aplicarCaptura(ajena, entrada).catch((e: unknown) => e);
    expect(rechazo).toBeInstanceOf(FallaDeLlamada);
    const falla = rechazo as FallaDeLlamada;
    expect(falla.message).not.toBe('');
    expect(falla.estado).toBeGreaterThanOrEqual(400);
    expect(falla.estado).toBeLessThan(500);
    await expect(descartarCaptura(ajena, entrada, null)).rejects.toThrow(falla.message);
  }, PLAZO);
});
