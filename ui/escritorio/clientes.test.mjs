// The clients module inside the real desktop window: a collaborator of the demo business
// registers a client with its first credit, finds it by folio and sees its file with the
// balance the embedded service computed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const sonda = join(raiz, 'build', 'nativo', 'host', 'tandara_sonda');

const casa = mkdtempSync(join(tmpdir(), 'tandara-ventana-clientes-'));
const entorno = {
  ...process.env,
  HOME: casa,
  XDG_CONFIG_HOME: join(casa, '.config'),
  XDG_DATA_HOME: join(casa, '.local', 'share'),
  XDG_CACHE_HOME: join(casa, '.cache'),
  NO_AT_BRIDGE: '1',
};

// Runs an async function body in the page of a fresh program start.
function enLaVentana(cuerpo) {
  // The answer is one line of JSON that can pass spawnSync's 1 MiB default: a cut-off line
  // would fail on parsing instead of on what the page saw.
  const r = spawnSync(sonda, [cuerpo], { env: entorno, encoding: 'utf8', timeout: 120_000, maxBuffer: 256 * 1024 * 1024 });
  const linea = (r.stdout ?? '').split('\n').find((l) => l.startsWith('OK ') || l.startsWith('ERROR '));
  if (!linea?.startsWith('OK ')) throw new Error(`la ventana respondió: ${r.stdout}\n${r.stderr}`);
  return { valor: JSON.parse(linea.slice(3)), salida: r.stdout };
}

// Helpers that run inside the page: they drive the screens as a person would.
const ayudas = `
  const dormir = (ms) => new Promise((r) => setTimeout(r, ms));
  const esperar = async (f, que) => {
    const t0 = Date.now();
    for (;;) {
      const v = f();
      if (v) return v;
      if (Date.now() - t0 > 30000) throw new Error('no apareció: ' + que + ' — ' + document.body.innerText.slice(0, 400));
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
`;


test('dentro de la ventana: alta de un cliente, búsqueda por folio y su expediente', { timeout: 300_000 }, () => {
  try {
    const primero = enLaVentana(`${ayudas}
      await esperar(() => boton('Ya tengo cuenta'), 'la portada');
      return true;`);
    const acceso = /Colaborador: código (\S+?),? usuario (\S+?),? contraseña (\S+)/.exec(primero.salida);
    assert.ok(acceso, `sin accesos de demostración en la consola: ${primero.salida}`);
    const [, codigo, usuario, contrasena] = acceso;

    const { valor } = enLaVentana(`${ayudas}
      const area = (el, valor) => {
        Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(el, valor);
        el.dispatchEvent(new Event('input', { bubbles: true }));
      };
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
      location.hash = '#/clientes';
      await esperar(() => document.querySelector('[data-testid="lista-clientes"] li'), 'la lista de clientes');
      (await esperar(() => boton('Nuevo'), 'el botón Nuevo')).click();
      const dialogo = await esperar(() => document.querySelector('[role=dialog]'), 'el diálogo');
      escribir(await esperar(() => campo('Nombre completo'), 'el nombre'), 'Valeria Ventana');
      escribir(campo('Capital prestado ($)'), '1200');
      [...dialogo.querySelectorAll('[role=radio]')].find((b) => b.textContent.trim() === 'Efectivo').click();
      await dormir(50);
      boton('Guardar cliente').click();
      await esperar(() => location.hash.startsWith('#/clientes/') && Number(location.hash.split('/').pop()) > 0, 'el expediente del nuevo cliente');
      const id = Number(location.hash.split('/').pop());
      const region = () => document.querySelector('[aria-label="Expediente del cliente"]');
      await esperar(() => region() && region().innerText.includes('Valeria Ventana') && region().innerText.includes('Capital entregado'), 'el expediente');
      const aviso = await esperar(() => [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.innerText).find((t) => t.includes('Cliente registrado')), 'el aviso');
      const caja = document.querySelector('input[aria-label="Buscar cliente"]');
      escribir(caja, '#' + id);
      await esperar(() => document.querySelector('[aria-live="polite"]').textContent.startsWith('1 de '), 'la búsqueda por folio');
      const fila = document.querySelector('[data-testid="lista-clientes"] li').innerText;
      return { id, aviso, fila, encabezado: region().querySelector('h2').textContent };`);

    assert.match(valor.aviso, /Cliente registrado\. Total a cobrar \$1,200\.00 · primer cobro .+\./);
    assert.equal(valor.encabezado, 'Valeria Ventana');
    assert.match(valor.fila, new RegExp(`Valeria Ventana\\s+Folio ${valor.id}\\s+\\$1,200\\.00`));
  } finally {
    rmSync(casa, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
});
