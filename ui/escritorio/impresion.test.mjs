// Printing a test ticket raw from inside the real desktop window (under Xvfb): the settings
// dialog lists the printers of a private CUPS scheduler, the member picks the receipt queue and
// 80 mm paper, and the job that reaches the queue's device (a TCP listener of this test) is
// exactly the raw job of the test ticket, byte for byte.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { hayCups, iniciarCups, iniciarReceptor } from './cups.mjs';

const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const sonda = join(raiz, 'build', 'nativo', 'host', 'tandara_sonda');
const nucleo = await (await import(pathToFileURL(join(raiz, 'build', 'nucleo', 'nucleo.mjs')).href)).default();

const casa = mkdtempSync(join(tmpdir(), 'tandara-impresion-'));
let cups;
let receptor;

before(async () => {
  if (!hayCups()) return;
  cups = await iniciarCups();
  receptor = await iniciarReceptor();
});

// WebKit's helper processes outlive the program's window for a moment and keep writing their
// caches under its home: the home is removed once none of them is left.
async function esperarProcesosDeLaCasa(plazo = 30_000) {
  const marca = `HOME=${casa}\0`;
  const vivos = () =>
    readdirSync('/proc').filter((pid) => {
      if (!/^\d+$/.test(pid)) return false;
      try {
        return readFileSync(`/proc/${pid}/environ`, 'latin1').includes(marca);
      } catch {
        return false;
      }
    });
  const limite = Date.now() + plazo;
  while (vivos().length > 0 && Date.now() < limite) await new Promise((r) => setTimeout(r, 100));
}

after(async () => {
  await receptor?.cerrar();
  await cups?.detener();
  await esperarProcesosDeLaCasa();
  rmSync(casa, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
});

// Runs an async function body in the page of a fresh program start. The program runs while
// this process keeps serving the printer's socket, so it is waited for without blocking.
function enLaVentana(cuerpo) {
  const entorno = {
    ...process.env,
    HOME: casa,
    XDG_CONFIG_HOME: join(casa, '.config'),
    XDG_DATA_HOME: join(casa, '.local', 'share'),
    XDG_CACHE_HOME: join(casa, '.cache'),
    NO_AT_BRIDGE: '1',
    CUPS_SERVER: cups.socket,
  };
  return new Promise((resolve, reject) => {
    const proceso = spawn(sonda, [cuerpo], { env: entorno });
    let salida = '';
    let errores = '';
    proceso.stdout.on('data', (d) => (salida += d));
    proceso.stderr.on('data', (d) => (errores += d));
    const plazo = setTimeout(() => proceso.kill('SIGKILL'), 120_000);
    proceso.on('exit', () => {
      clearTimeout(plazo);
      const linea = salida.split('\n').find((l) => l.startsWith('OK ') || l.startsWith('ERROR '));
      if (!linea?.startsWith('OK ')) reject(new Error(`la ventana respondió: ${salida}\n${errores}`));
      else resolve({ valor: JSON.parse(linea.slice(3)), salida });
    });
  });
}

const ayudas = `
  const dormir = (ms) => new Promise((r) => setTimeout(r, ms));
  const esperar = async (f, que) => {
    const t0 = Date.now();
    for (;;) {
      const v = f();
      if (v) return v;
      if (Date.now() - t0 > 30000) throw new Error('no apareció: ' + que + ' — ' + document.body.innerText.slice(0, 600));
      await dormir(100);
    }
  };
  const boton = (texto) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === texto && !b.disabled);
  const campo = (etiqueta) => {
    const l = [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === etiqueta);
    return l && document.getElementById(l.htmlFor);
  };
  const escribir = (el, valor) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, valor);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const elegir = (el, valor) => {
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(el, valor);
    el.dispatchEvent(new Event('change', { bubbles: true }));
  };
`;

test('el ticket de prueba sale en crudo por la cola de CUPS, byte por byte', { timeout: 300_000, skip: !hayCups() && 'cupsd necesita root y el paquete cups-daemon' }, async () => {
  cups.cola('Caja-Recibos', receptor.puerto);
  cups.cola('oficina', receptor.puerto);
  cups.predeterminada('oficina');

  // The first start seeds the demo business and prints its sign-ins.
  const primero = await enLaVentana(`${ayudas}
    await esperar(() => boton('Ya tengo cuenta'), 'la portada');
    return true;`);
  const acceso = /Colaborador: código (\S+?),? usuario (\S+?),? contraseña (\S+)/.exec(primero.salida);
  assert.ok(acceso, `sin accesos de demostración en la consola: ${primero.salida}`);
  const [, codigo, usuario, contrasena] = acceso;

  const { valor } = await enLaVentana(`${ayudas}
    (await esperar(() => boton('Ya tengo cuenta'), 'Ya tengo cuenta')).click();
    const pestana = await esperar(() => [...document.querySelectorAll('[role=tab]')].find((t) => t.textContent.trim() === 'Colaborador'), 'la pestaña');
    pestana.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    await esperar(() => campo('Código del negocio'), 'el código del negocio');
    escribir(campo('Código del negocio'), ${JSON.stringify(codigo)});
    escribir(campo('Usuario'), ${JSON.stringify(usuario)});
    escribir(campo('Contraseña'), ${JSON.stringify(contrasena)});
    await dormir(50);
    boton('Entrar').click();
    await esperar(() => document.querySelector('[aria-label^="Menú de "]'), 'el armazón');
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
    return { opciones, elegidaAlAbrir, guardado: JSON.parse(localStorage.getItem('tandara.ticket')), marcos: document.querySelectorAll('iframe').length };`);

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
