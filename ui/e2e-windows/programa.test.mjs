// tandara.exe under Wine, driven through Debian's Chromium: the page the program opens gets the
// Windows bridge and signs in to the demo business; a page of another origin cannot reach a
// host command; a second start only wakes the first. Run by the Wine test layer.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { puertoLibre, raiz } from '../../server/tests/node/lanzador.mjs';
import { abrirNavegador, capturar } from '../e2e/navegador.mjs';

const wine = join(raiz, 'scripts', 'windows', 'wine.sh');
const programa = join(raiz, 'build', 'windows', 'bin', 'tandara.exe');

function iniciar(args) {
  const proceso = spawn('bash', [wine, programa, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let salida = '';
  proceso.stdout.on('data', (d) => (salida += d));
  proceso.stderr.on('data', (d) => (salida += d));
  return { proceso, salida: () => salida };
}

async function esperarLinea(p, patron, ms = 60_000) {
  const hasta = Date.now() + ms;
  for (;;) {
    const m = p.salida().match(patron);
    if (m) return m;
    if (p.proceso.exitCode !== null) throw new Error(`tandara.exe terminó: ${p.salida()}`);
    if (Date.now() > hasta) throw new Error(`tandara.exe no respondió: ${p.salida()}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

let datos, puerto, primero, entrada, navegador;

before(async () => {
  datos = mkdtempSync(join(tmpdir(), 'tandara-exe-'));
  puerto = await puertoLibre();
  primero = iniciar(['--puerto', String(puerto), '--datos', join(datos, 'nube'), '--interfaz', join(raiz, 'ui', 'dist'),
    '--sin-navegador', '--sin-ventana']);
  entrada = (await esperarLinea(primero, /tandara: abre (\S+)/))[1];
  navegador = await abrirNavegador();
});

after(async () => {
  await navegador?.close();
  if (primero && primero.proceso.exitCode === null) {
    const fin = new Promise((r) => primero.proceso.once('exit', r));
    primero.proceso.kill('SIGTERM');
    const plazo = setTimeout(() => primero.proceso.kill('SIGKILL'), 10_000);
    await fin;
    clearTimeout(plazo);
  }
  rmSync(datos, { recursive: true, force: true });
});

test('la página que abre el programa tiene el puente de Windows y entra a la demo', async () => {
  const p = await navegador.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(entrada);
  const puente = await p.evaluate(() => ({
    plataforma: window.tandaraPuente?.plataforma,
    nube: window.tandaraPuente?.nube?.url,
    direccion: location.href,
  }));
  assert.equal(puente.plataforma, 'windows');
  assert.equal(puente.nube, `http://127.0.0.1:${puerto}`);
  assert.ok(!puente.direccion.includes('llave='), 'la llave sale de la barra de direcciones');
  // The machine's identity comes from reg.exe's MachineGuid (Wine's prefix has one).
  const equipo = await p.evaluate(() => window.tandaraPuente.invocar('equipo_info'));
  assert.match(equipo.id, /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/);
  assert.equal(typeof equipo.nombre, 'string');
  // Wine has no printers: the spooler's empty list, through the bridge.
  assert.deepEqual(await p.evaluate(() => window.tandaraPuente.invocar('listar_impresoras')),
    { impresoras: [], predeterminada: '' });
  const rechazo = await p.evaluate(() => window.tandaraPuente.invocar('respaldo_lista', { negocio: '.x' }).catch((e) => e.message));
  assert.equal(rechazo, 'Nombre de carpeta no válido.');

  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 30_000 });
  await capturar(p, 'windows-inicio');
  // A reload keeps the bridge (the tab keeps this start's secret).
  await p.reload();
  assert.equal(await p.evaluate(() => window.tandaraPuente?.plataforma), 'windows');
  assert.deepEqual(errores, []);
  await p.close();
});

test('una pestaña abierta a mano no tiene puente, y otra página local no llega a los comandos', async () => {
  const suelta = await navegador.newPage();
  await suelta.goto(`http://127.0.0.1:${puerto}/`);
  assert.equal(await suelta.evaluate(() => 'tandaraPuente' in window), false);
  await suelta.close();

  const otroPuerto = await puertoLibre();
  const ajeno = createServer((_, res) => res.end('<!doctype html><title>ajeno</title>')).listen(otroPuerto, '127.0.0.1');
  try {
    const p = await navegador.newPage();
    await p.goto(`http://127.0.0.1:${otroPuerto}/`);
    const intento = await p.evaluate(async (destino) => {
      try {
        const r = await fetch(destino, { method: 'POST', headers: { 'content-type': 'application/json', 'x-tandara-llave': 'adivinada' },
          body: JSON.stringify({ comando: 'listar_impresoras', argumentos: {} }) });
        return `respondió ${r.status}`;
      } catch (e) {
        return 'bloqueado';
      }
    }, `http://127.0.0.1:${puerto}/anfitrion/invocar`);
    assert.equal(intento, 'bloqueado');
    await p.close();
  } finally {
    ajeno.close();
  }
});

test('un segundo arranque despierta al primero y termina', async () => {
  const segundo = iniciar(['--puerto', String(puerto), '--datos', join(datos, 'otra'), '--sin-ventana']);
  const codigo = await new Promise((r) => segundo.proceso.once('exit', r));
  assert.equal(codigo, 0, segundo.salida());
  assert.match(segundo.salida(), /ya está abierto/);
  // The first one "opens the browser" again: without one, it prints the address once more.
  const hasta = Date.now() + 10_000;
  while ((primero.salida().match(/tandara: abre /g) ?? []).length < 2 && Date.now() < hasta) {
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.equal((primero.salida().match(/tandara: abre /g) ?? []).length, 2, primero.salida());
  assert.equal(primero.proceso.exitCode, null, 'el primero sigue abierto');
});
