// The interface inside the real desktop window (under Xvfb, started by the test layer): the
// bridge is found, the embedded service answers, a collaborator of the demo business signs in
// through the screens, and every table or procedure request carries this PC's x-equipo.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const sonda = join(raiz, 'build', 'nativo', 'host', 'tandara_sonda');
const nucleo = await (await import(pathToFileURL(join(raiz, 'build', 'nucleo', 'nucleo.mjs')).href)).default();

const casa = mkdtempSync(join(tmpdir(), 'tandara-ventana-'));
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

test('dentro de la ventana: puente, servicio integrado, acceso y cabecera x-equipo', { timeout: 300_000 }, () => {
  try {
    // The first start seeds the demo business and prints its sign-ins.
    const primero = enLaVentana(`${ayudas}
      await esperar(() => boton('Ya tengo cuenta') || document.body.innerText.includes('Falta conectar'), 'la portada');
      return { puente: !!window.tandaraPuente, nube: window.tandaraPuente && window.tandaraPuente.nube && !!window.tandaraPuente.nube.url,
               portada: !!boton('Ya tengo cuenta') };`);
    assert.deepEqual(primero.valor, { puente: true, nube: true, portada: true });
    const acceso = /Colaborador: código (\S+?),? usuario (\S+?),? contraseña (\S+)/.exec(primero.salida);
    assert.ok(acceso, `sin accesos de demostración en la consola: ${primero.salida}`);
    const [, codigo, usuario, contrasena] = acceso;

    const { valor } = enLaVentana(`${ayudas}
      const vistas = [];
      const original = window.fetch;
      window.fetch = (entrada, opciones) => {
        const url = typeof entrada === 'string' ? entrada : entrada instanceof URL ? entrada.href : entrada.url;
        const cabeceras = new Headers((opciones && opciones.headers) || (entrada instanceof Request ? entrada.headers : undefined));
        vistas.push({ ruta: new URL(url).pathname, equipo: cabeceras.get('x-equipo') });
        return original(entrada, opciones);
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
      await esperar(() => vistas.some((v) => v.ruta.startsWith('/rest/v1/rpc/equipo_registrar')), 'el registro del equipo');
      return { vistas, via: localStorage.getItem('tandara.acceso.via') };`);

    const machineId = ['/etc/machine-id', '/var/lib/dbus/machine-id'].filter(existsSync).map((f) => readFileSync(f, 'utf8').trim())[0];
    const esperado = nucleo.idDeEquipo('linux', machineId);
    const rest = valor.vistas.filter((v) => v.ruta.startsWith('/rest/v1/'));
    const otras = valor.vistas.filter((v) => !v.ruta.startsWith('/rest/v1/'));
    assert.ok(rest.some((v) => v.ruta === '/rest/v1/miembros'), JSON.stringify(valor.vistas));
    for (const v of rest) assert.equal(v.equipo, esperado, v.ruta);
    assert.ok(otras.some((v) => v.ruta.startsWith('/auth/v1/')), 'la sesión pasa por /auth/v1/');
    for (const v of otras) assert.equal(v.equipo, null, v.ruta);
    assert.equal(valor.via, 'codigo');
  } finally {
    // WebKit's helper processes may still be writing their caches for a moment after the
    // window closed: removal retries instead of failing on a folder that refilled.
    rmSync(casa, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
});
