// Debian's Chromium through playwright-core.
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

export const carpetaCapturas = join(dirname(fileURLToPath(import.meta.url)), 'capturas');

export async function abrirNavegador() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
}

export async function capturar(pagina, nombre) {
  mkdirSync(carpetaCapturas, { recursive: true });
  await pagina.screenshot({ path: join(carpetaCapturas, `${nombre}.png`) });
}

// What the interface stores or applies from an effect lands just after the render that shows it:
// read it until it matches (or the wait runs out) and compare only then.
export async function esperarEnPagina(pagina, leer, esperado, { espera = 10_000, mensaje } = {}) {
  const hasta = Date.now() + espera;
  let visto = await pagina.evaluate(leer);
  while (visto !== esperado && Date.now() < hasta) {
    await new Promise((r) => setTimeout(r, 50));
    visto = await pagina.evaluate(leer);
  }
  assert.equal(visto, esperado, mensaje);
}
