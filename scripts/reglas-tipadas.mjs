// Every file under ui/src takes the rules module as common/nucleo.ts gives it, typed by the
// declarations generated from core/ (build/nucleo/nucleo.d.mts). A cast of the module to an
// interface written by hand (`nucleo as unknown as Reglas`, `(nucleo as { … })`) hides a
// changed rule from the type check, so a C++ change would break a screen at run time instead.
// Prints each cast with its file and line; exits 1 when there is one.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative, resolve } from 'node:path';

const raiz = resolve(new URL('..', import.meta.url).pathname);
const base = join(raiz, 'ui/src');

function archivos(carpeta) {
  const fuera = [];
  for (const nombre of readdirSync(carpeta)) {
    const ruta = join(carpeta, nombre);
    if (statSync(ruta).isDirectory()) fuera.push(...archivos(ruta));
    else if (/\.(ts|tsx|mts)$/.test(nombre)) fuera.push(ruta);
  }
  return fuera;
}

// `nucleo as …` and `(nucleo as …)`; `nucleo.regla(…) as …` narrows one answer, not the module.
const CAST = /\bnucleo\s*\)?\s+as\s+(?!const\b)/;

const problemas = [];
for (const archivo of archivos(base)) {
  const ruta = relative(raiz, archivo);
  readFileSync(archivo, 'utf8')
    .split('\n')
    .forEach((linea, i) => {
      if (!CAST.test(linea)) return;
      const texto = `${ruta}:${i + 1}: ${linea.trim()}`;
      problemas.push(texto);
    });
}
if (problemas.length) {
  console.error('El módulo de reglas se toma con sus tipos generados (import { nucleo } from common/nucleo), sin convertirlo a una interfaz escrita a mano:');
  console.error(problemas.map((p) => `  ${p}`).join('\n'));
  process.exit(1);
}
console.log('módulo de reglas: ningún archivo de ui/src lo convierte a una interfaz escrita a mano');
