// Runs async function bodies in the page of the real desktop program (build/nativo/host/
// tandara_sonda) with a private home, so local storage and the embedded service's data last
// from one start to the next within a test file.
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

export const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const sonda = join(raiz, 'build', 'nativo', 'host', 'tandara_sonda');

export function crearCasa(prefijo) {
  const casa = mkdtempSync(join(tmpdir(), prefijo));
  return {
    casa,
    // Each start of the program; the program runs while this process keeps serving whatever
    // the test serves (a printer's socket), so it is waited for without blocking.
    enLaVentana(cuerpo, entornoExtra = {}) {
      const entorno = {
        ...process.env,
        HOME: casa,
        XDG_CONFIG_HOME: join(casa, '.config'),
        XDG_DATA_HOME: join(casa, '.local', 'share'),
        XDG_CACHE_HOME: join(casa, '.cache'),
        NO_AT_BRIDGE: '1',
        ...entornoExtra,
      };
      return new Promise((resolve, reject) => {
        // WebKit's helpers (its storage process among them) are left to end by themselves
        // between starts: ended early, what the page stored may never reach the disk, and the
        // next start must find it.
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
    },
    // WebKit's helpers outlive the window and keep writing their caches under the home: they
    // get a moment to end, those of this home still there are ended by their id, and the home
    // goes once none is left.
    async borrar(gracia = 10_000) {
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
      const esperarVivos = async (plazo) => {
        const limite = Date.now() + plazo;
        while (vivos().length > 0 && Date.now() < limite) await new Promise((r) => setTimeout(r, 100));
      };
      await esperarVivos(gracia);
      for (const pid of vivos()) {
        try {
          process.kill(Number(pid), 'SIGKILL');
        } catch {
          // ended meanwhile
        }
      }
      await esperarVivos(10_000);
      rmSync(casa, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    },
  };
}

// Helpers that run inside the page: they drive the screens as a person would.
export const ayudas = `
  const dormir = (ms) => new Promise((r) => setTimeout(r, ms));
  const esperar = async (f, que, plazo = 30000) => {
    const t0 = Date.now();
    for (;;) {
      const v = await f();
      if (v) return v;
      if (Date.now() - t0 > plazo) throw new Error('no apareció: ' + que + ' — ' + document.body.innerText.slice(0, 600));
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
  const pestana = (texto) => [...document.querySelectorAll('[role=tab]')].find((t) => t.textContent.trim() === texto);
  const entrarComoColaborador = async (codigo, usuario, contrasena) => {
    (await esperar(() => boton('Ya tengo cuenta'), 'Ya tengo cuenta')).click();
    (await esperar(() => pestana('Colaborador'), 'la pestaña')).dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    await esperar(() => campo('Código del negocio'), 'el código del negocio');
    escribir(campo('Código del negocio'), codigo);
    escribir(campo('Usuario'), usuario);
    escribir(campo('Contraseña'), contrasena);
    await dormir(50);
    boton('Entrar').click();
    await esperar(() => document.querySelector('[aria-label^="Menú de "]'), 'el armazón');
  };
  const entrarComoAdministrador = async (correo, contrasena) => {
    (await esperar(() => boton('Ya tengo cuenta'), 'Ya tengo cuenta')).click();
    (await esperar(() => pestana('Administrador'), 'la pestaña')).dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    await esperar(() => campo('Correo electrónico'), 'el correo');
    escribir(campo('Correo electrónico'), correo);
    escribir(campo('Contraseña'), contrasena);
    await dormir(50);
    boton('Entrar').click();
    await esperar(() => document.querySelector('[aria-label^="Menú de "]'), 'el armazón');
  };
`;

// The demo sign-ins the first start prints.
export function accesosDemo(salida) {
  const colaborador = /Colaborador: código (\S+?),? usuario (\S+?),? contraseña (\S+)/.exec(salida);
  const admin = /Administrador: correo (\S+?),? contraseña (\S+)/.exec(salida);
  if (!colaborador || !admin) throw new Error(`sin accesos de demostración en la consola: ${salida}`);
  return {
    colaborador: { codigo: colaborador[1], usuario: colaborador[2], contrasena: colaborador[3] },
    admin: { correo: admin[1], contrasena: admin[2] },
  };
}
