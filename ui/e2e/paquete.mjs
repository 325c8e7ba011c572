// Bundles interface modules (TypeScript) into one ES module text with esbuild, so a test can
// run the interface's own code in a bare Chromium page or in node without the whole app.
import { build } from 'esbuild';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ui = join(dirname(fileURLToPath(import.meta.url)), '..');

export async function empaquetar(codigo) {
  const r = await build({
    stdin: { contents: codigo, resolveDir: join(ui, 'src'), loader: 'ts' },
    bundle: true,
    write: false,
    format: 'esm',
    target: 'es2022',
    alias: { '@nucleo': join(ui, '..', 'build', 'nucleo', 'nucleo.mjs') },
    logLevel: 'silent',
  });
  return r.outputFiles[0].text;
}

// Imports a bundle in node through a data: URL.
export async function importarEnNode(codigo) {
  const texto = await empaquetar(codigo);
  return import(`data:text/javascript;base64,${Buffer.from(texto).toString('base64')}`);
}
