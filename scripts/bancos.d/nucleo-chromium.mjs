// The same measurements as nucleo-wasm.mjs inside Debian's Chromium (headless, through
// playwright-core), where the interface really runs the module. The page and the module are
// served from memory on a made-up origin, so no port is opened.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { formatear } from './nucleo-medidas.mjs';

const aqui = dirname(fileURLToPath(import.meta.url));
const raiz = join(aqui, '..', '..');
const { chromium } = createRequire(join(raiz, 'ui', 'package.json'))('playwright-core');

const origen = 'http://bancos.nucleo';
const archivos = {
  '/': ['text/html', '<!doctype html><meta charset="utf-8"><title>bancos</title>'],
  '/nucleo.mjs': ['text/javascript', readFileSync(process.env.NUCLEO_MJS ?? join(raiz, 'build/nucleo/nucleo.mjs'))],
  '/nucleo-medidas.mjs': ['text/javascript', readFileSync(join(aqui, 'nucleo-medidas.mjs'))],
};

const navegador = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});
try {
  const pagina = await navegador.newPage();
  await pagina.route(`${origen}/**`, (ruta) => {
    const archivo = archivos[new URL(ruta.request().url()).pathname];
    if (!archivo) return ruta.fulfill({ status: 404 });
    return ruta.fulfill({ status: 200, contentType: archivo[0], body: archivo[1] });
  });
  await pagina.goto(`${origen}/`);
  const version = await pagina.evaluate(() => navigator.userAgent.match(/Chrome\/([\d.]+)/)?.[1] ?? '?');
  const filas = await pagina.evaluate(async () => {
    const nucleo = await (await import('/nucleo.mjs')).default();
    const { medirTodo } = await import('/nucleo-medidas.mjs');
    return medirTodo(nucleo);
  });
  console.log(formatear(`Chromium ${version}`, filas));
} finally {
  await navegador.close();
}
