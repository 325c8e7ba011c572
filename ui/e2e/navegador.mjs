// Debian's Chromium through playwright-core.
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
