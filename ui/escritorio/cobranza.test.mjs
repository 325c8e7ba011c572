// The desktop window against a shared service that is stopped and started again: with a
// client's panel on screen the service goes away, the payment is captured on this PC, and once
// the service is back it goes up exactly once. The page tells the test when to stop and start
// the service through a small loopback server that answers after doing it.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { lanzarServicio } from '../../server/tests/node/lanzador.mjs';
import { ayudas, crearCasa } from './sonda.mjs';

const casa = crearCasa('tandara-cobranza-');
let servicio;
let control;
after(async () => {
  control?.close();
  await servicio?.detener();
  await casa.borrar();
});

test('un pago capturado en la ventana con el servicio detenido sube una vez cuando el servicio vuelve', { timeout: 300_000 }, async () => {
  servicio = await lanzarServicio({ demo: true, prefijo: 'tandara-escritorio-cobranza-' });
  const pasos = { detener: () => servicio.parar(), arrancar: () => servicio.reanudar() };
  const hechos = [];
  control = createServer(async (pedido, respuesta) => {
    const paso = pasos[pedido.url.slice(1)];
    respuesta.setHeader('access-control-allow-origin', '*');
    if (!paso) return respuesta.writeHead(404).end();
    await paso();
    hechos.push(pedido.url.slice(1));
    respuesta.end('hecho');
  });
  await new Promise((r) => control.listen(0, '127.0.0.1', r));
  const puertoControl = control.address().port;

  const { valor } = await casa.enLaVentana(
    `${ayudas}
    const paso = async (nombre) => {
      const r = await fetch('http://127.0.0.1:${puertoControl}/' + nombre);
      if (!r.ok) throw new Error('paso ' + nombre + ': ' + r.status);
    };
    const sesion = () => {
      const clave = Object.keys(localStorage).find((k) => k.startsWith('sb-') && k.endsWith('-auth-token'));
      return JSON.parse(localStorage.getItem(clave));
    };
    const rest = async (ruta, cuerpo) => {
      const { url, clave } = window.tandaraPuente.nube;
      const r = await fetch(url + '/rest/v1/' + ruta, {
        method: cuerpo === undefined ? 'GET' : 'POST',
        headers: { apikey: clave, authorization: 'Bearer ' + sesion().access_token, 'content-type': 'application/json' },
        body: cuerpo === undefined ? undefined : JSON.stringify(cuerpo),
      });
      const valor = await r.json();
      if (!r.ok) throw new Error(ruta + ': ' + JSON.stringify(valor));
      return valor;
    };
    const texto = (t) => document.body.innerText.includes(t);
    await entrarComoAdministrador('admin@demo.example', 'demo1234');
    const [{ empresa_id: empresa }] = await rest('miembros?select=empresa_id&rol=eq.administrador');
    const [{ zona_horaria }] = await rest('empresas?select=zona_horaria&id=eq.' + empresa);
    const partes = Object.fromEntries(new Intl.DateTimeFormat('en-US', { timeZone: zona_horaria, year: 'numeric', month: '2-digit', day: '2-digit' })
      .formatToParts(new Date()).map((p) => [p.type, p.value]));
    const hoy = partes.year + '-' + partes.month + '-' + partes.day;
    const inicio = new Date(Date.parse(hoy + 'T12:00:00Z') - 8 * 86400000).toISOString().slice(0, 10);
    const { cliente_id: id } = await rest('rpc/clientes_crear', {
      p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_datos: { nombre: 'Ventana Apagón', telefono: '5500000000' },
      p_credito: { fecha: inicio, frecuencia_pago: 'Semanal', capital: 1000, interes_tipo: 'Sin interes', interes_valor: 0,
                   interes_frecuencia: 'Semanal', mora_tipo: 'Sin mora', mora_valor: 0, pago_minimo: 100, plazo: null, entrega: 'Efectivo' },
    });
    location.hash = '#/cobranza/' + id;
    await esperar(() => [...document.querySelectorAll('h2')].some((h) => h.textContent === 'Ventana Apagón') && boton('Registrar pago'), 'el panel');

    await paso('detener');
    boton('Registrar pago').click();
    await esperar(() => texto('Sin conexión: se guarda en este equipo'), 'el formulario sin conexión');
    const monto = await esperar(() => document.getElementById('monto-cobro'), 'el monto');
    escribir(monto, '300');
    (await esperar(() => boton('Guardar pago sin conexión'), 'guardar sin conexión')).click();
    const aviso = () => document.querySelector('[data-ranura="aviso"] [role="status"]');
    await esperar(() => aviso()?.textContent.includes('1 por subir.'), 'el aviso con 1 por subir');
    const clave = Object.keys(localStorage).find((k) => k.startsWith('tandara.cola.v1.'));
    const enCola = JSON.parse(localStorage.getItem(clave)).length;

    await paso('arrancar');
    (await esperar(() => [...aviso().querySelectorAll('button')].find((b) => b.textContent.trim() === 'Subir ahora' && !b.disabled), 'Subir ahora')).click();
    await esperar(() => !aviso(), 'el aviso de la cola se va');
    const filas = await rest('pagos?select=estado,monto_abonado,origen&cliente_id=eq.' + id + '&abono_inicial=eq.false');
    const [{ saldo_actual }] = await rest('clientes?select=saldo_actual&id=eq.' + id);
    return { enCola, cola: localStorage.getItem(clave), filas, saldo: Number(saldo_actual) };`,
    { TANDARA_SONDA_NUBE_URL: servicio.url, TANDARA_SONDA_NUBE_CLAVE: servicio.clave },
  );
  assert.deepEqual(hechos, ['detener', 'arrancar']);
  assert.equal(valor.enCola, 1);
  assert.equal(valor.cola, '[]');
  assert.deepEqual(
    valor.filas.map((f) => [f.estado, Number(f.monto_abonado), f.origen]),
    [['Pago', 300, 'cola']],
  );
  assert.equal(valor.saldo, 700);
});
