// The capture queue across a restart of the desktop program: captures left on this PC by one
// run (the embedded service out of reach for their uploads) go up by themselves, exactly once,
// when the program starts again. Rows are read back from the embedded service.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { accesosDemo, ayudas, crearCasa } from './sonda.mjs';

const casa = crearCasa('tandara-cola-');
after(() => casa.borrar());

// Inside the page: the embedded service's REST interface with the signed-in session.
const api = `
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
`;

test('lo capturado en una corrida sube solo, una vez, al volver a abrir el programa', { timeout: 300_000 }, async () => {
  const primero = await casa.enLaVentana(`${ayudas}
    await esperar(() => boton('Ya tengo cuenta'), 'la portada');
    return true;`);
  const { admin } = accesosDemo(primero.salida);

  // First run: every upload is lost on the way; two captures wait on this PC when it closes.
  const corrida1 = await casa.enLaVentana(`${ayudas}${api}
    const fetchReal = window.fetch;
    window.fetch = (entrada, opciones) => {
      const url = typeof entrada === 'string' ? entrada : entrada instanceof URL ? entrada.href : entrada.url;
      return url.includes('/rpc/cola_aplicar') ? Promise.reject(new TypeError('Load failed')) : fetchReal(entrada, opciones);
    };
    await entrarComoAdministrador(${JSON.stringify(admin.correo)}, ${JSON.stringify(admin.contrasena)});
    const [{ empresa_id: empresa, usuario }] = await rest('miembros?select=empresa_id,usuario&rol=eq.administrador');
    const [{ zona_horaria }] = await rest('empresas?select=zona_horaria&id=eq.' + empresa);
    const partes = Object.fromEntries(new Intl.DateTimeFormat('en-US', { timeZone: zona_horaria, year: 'numeric', month: '2-digit', day: '2-digit' })
      .formatToParts(new Date()).map((p) => [p.type, p.value]));
    const hoy = partes.year + '-' + partes.month + '-' + partes.day;
    const inicio = new Date(Date.parse(hoy + 'T12:00:00Z') - 8 * 86400000).toISOString().slice(0, 10);
    const clientes = [];
    for (const nombre of ['Reinicio Uno', 'Reinicio Dos']) {
      // A weekly client whose credit began eight days ago: a collection date is due today.
      const alta = await rest('rpc/clientes_crear', {
        p_solicitud: crypto.randomUUID(), p_empresa: empresa, p_datos: { nombre, telefono: '5500000000' },
        p_credito: { fecha: inicio, frecuencia_pago: 'Semanal', capital: 1000, interes_tipo: 'Sin interes', interes_valor: 0,
                     interes_frecuencia: 'Semanal', mora_tipo: 'Sin mora', mora_valor: 0, pago_minimo: 100, plazo: null, entrega: 'Efectivo' },
      });
      const plan = await rest('rpc/cobranza_preparar', { p_empresa: empresa, p_cliente: alta.cliente_id, p_estado: 'Pago' });
      const [c] = await rest('clientes?select=saldo_actual,estado_credito&id=eq.' + alta.cliente_id);
      clientes.push({ id: alta.cliente_id, nombre, fecha: plan.fecha, saldo: Number(c.saldo_actual), estado: c.estado_credito });
    }
    // What the collection dialog left on this PC for them in an earlier run.
    const entradas = clientes.map((c) => ({
      id: crypto.randomUUID(), tipo: 'cobro', clienteId: c.id, clienteNombre: c.nombre, estado: 'Pago', monto: 120,
      formaPago: 'Efectivo', confirmarMenor: false, capturadoEn: new Date().toISOString(), fecha: c.fecha,
      saldoVisto: c.saldo, estadoVisto: c.estado, usuario,
    }));
    localStorage.setItem('tandara.cola.v1.' + empresa + '.' + usuario, JSON.stringify(entradas));
    return { empresa, usuario, clientes };`);
  const { clientes } = corrida1.valor;

  // Next start: the member is still signed in and the queue goes up by itself.
  const { valor } = await casa.enLaVentana(`${ayudas}${api}
    await esperar(() => document.querySelector('[aria-label^="Menú de "]'), 'el armazón');
    await esperar(() => document.body.innerText.includes('Se subieron 2 capturas sin conexión.'), 'el aviso de la subida');
    await esperar(() => !document.querySelector('[data-ranura="aviso"] [role="status"]'), 'el aviso de la cola se va');
    const clave = Object.keys(localStorage).find((k) => k.startsWith('tandara.cola.v1.'));
    const filas = [];
    for (const c of ${JSON.stringify(clientes)})
      filas.push(await rest('pagos?select=estado,origen,anulado_en&cliente_id=eq.' + c.id + '&fecha=eq.' + c.fecha));
    return { cola: localStorage.getItem(clave), filas };`);
  assert.equal(valor.cola, '[]');
  assert.deepEqual(valor.filas, [
    [{ estado: 'Pago', origen: 'cola', anulado_en: null }],
    [{ estado: 'Pago', origen: 'cola', anulado_en: null }],
  ]);
});
