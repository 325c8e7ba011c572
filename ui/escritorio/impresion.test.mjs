// Printing a test ticket raw from inside the real desktop window (under Xvfb): the settings
// dialog lists the printers of a private CUPS scheduler, the member picks the receipt queue and
// 80 mm paper, and the job that reaches the queue's device (a TCP listener of this test) is
// exactly the raw job of the test ticket, byte for byte.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { hayCups, iniciarCups, iniciarReceptor } from './cups.mjs';
import { accesosDemo, ayudas, crearCasa, raiz } from './sonda.mjs';

const nucleo = await (await import(pathToFileURL(join(raiz, 'build', 'nucleo', 'nucleo.mjs')).href)).default();

const casa = crearCasa('tandara-impresion-');
let cups;
let receptor;

before(async () => {
  if (!hayCups()) return;
  cups = await iniciarCups();
  receptor = await iniciarReceptor();
});

after(async () => {
  await receptor?.cerrar();
  await cups?.detener();
  await casa.borrar();
});

test('el ticket de prueba sale en crudo por la cola de CUPS, byte por byte', { timeout: 300_000, skip: !hayCups() && 'cupsd necesita root y el paquete cups-daemon' }, async () => {
  cups.cola('Caja-Recibos', receptor.puerto);
  cups.cola('oficina', receptor.puerto);
  cups.predeterminada('oficina');
  const entorno = { CUPS_SERVER: cups.socket };

  // The first start seeds the demo business and prints its sign-ins.
  const primero = await casa.enLaVentana(`${ayudas}
    await esperar(() => boton('Ya tengo cuenta'), 'la portada');
    return true;`, entorno);
  const { colaborador } = accesosDemo(primero.salida);

  const { valor } = await casa.enLaVentana(`${ayudas}
    await entrarComoColaborador(${JSON.stringify(colaborador.codigo)}, ${JSON.stringify(colaborador.usuario)}, ${JSON.stringify(colaborador.contrasena)});
    location.hash = '#/turno';
    (await esperar(() => boton('Impresión'), 'el botón Impresión')).click();
    const lista = await esperar(() => {
      const l = campo('Impresora térmica');
      return l && l.options.length === 3 && l;
    }, 'las impresoras de CUPS');
    const opciones = [...lista.options].map((o) => o.textContent);
    const elegidaAlAbrir = lista.value;
    elegir(lista, 'Caja-Recibos');
    await esperar(() => document.body.innerText.includes('Motor activo: RAW ESC/POS directo'), 'el motor RAW');
    (await esperar(() => boton('80 mm'), '80 mm')).click();
    await esperar(() => JSON.parse(localStorage.getItem('tandara.ticket') || '{}').ancho === '80', 'el ancho guardado');
    boton('Imprimir ticket de prueba').click();
    await esperar(() => document.body.innerText.includes('Ticket enviado a Caja-Recibos'), 'el aviso de envío');
    return { opciones, elegidaAlAbrir, guardado: JSON.parse(localStorage.getItem('tandara.ticket')), marcos: document.querySelectorAll('iframe').length };`, entorno);

  assert.deepEqual(valor.opciones, ['Ventana de impresión / Guardar PDF', 'Caja-Recibos', 'oficina (predeterminada)']);
  assert.equal(valor.elegidaAlAbrir, '', 'no se elige ninguna impresora sola');
  assert.deepEqual(valor.guardado, { ancho: '80', impresora: 'Caja-Recibos', letra: 10 });
  assert.equal(valor.marcos, 0, 'en crudo no se abre la ventana de impresión');

  const llegado = await receptor.esperar(0);
  const ticket = nucleo.ticketPrueba(valor.guardado);
  assert.equal(ticket.split('\n')[1].length, 48);
  assert.deepEqual([...llegado], nucleo.trabajoDeTicketRaw(ticket), cups.log());
  assert.equal(receptor.cuantos(), 1);
});
