// Keeps the direction of the code's imports:
// - core/src: no cycle between folders (an area includes another only when that one never
//   includes it back, however indirectly);
// - ui/src: shared (common/, with the images and styles of recursos/ and estilos/) → modules (every other folder) → shell (shell/) → the root
//   (Raiz.tsx, main.tsx); generado/ (written at build time) counts as shared. A file imports only its own layer or the ones before it, and the
//   modules' folders form no cycle either. Tests compose layers as the root does and are
//   not checked.
// Prints each back-arrow and cycle with the files that make it; exits 1 when there is one.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';

const raiz = resolve(new URL('..', import.meta.url).pathname);
const problemas = [];

function archivos(carpeta, extensiones) {
  const fuera = [];
  for (const nombre of readdirSync(carpeta)) {
    const ruta = join(carpeta, nombre);
    if (statSync(ruta).isDirectory()) fuera.push(...archivos(ruta, extensiones));
    else if (extensiones.some((e) => nombre.endsWith(e))) fuera.push(ruta);
  }
  return fuera;
}

// Folder graph: edge a → b with one file that makes it, for the messages.
function ciclos(aristas) {
  const nodos = [...new Set([...aristas.keys(), ...[...aristas.values()].flatMap((m) => [...m.keys()])])].sort();
  const hallados = [];
  const estado = new Map();
  const pila = [];
  const visitar = (n) => {
    estado.set(n, 'abierto');
    pila.push(n);
    for (const m of [...(aristas.get(n)?.keys() ?? [])].sort()) {
      if (estado.get(m) === 'abierto') hallados.push([...pila.slice(pila.indexOf(m)), m]);
      else if (!estado.has(m)) visitar(m);
    }
    pila.pop();
    estado.set(n, 'cerrado');
  };
  for (const n of nodos) if (!estado.has(n)) visitar(n);
  return hallados;
}

function agregar(aristas, de, a, archivo) {
  if (de === a) return;
  if (!aristas.has(de)) aristas.set(de, new Map());
  if (!aristas.get(de).has(a)) aristas.get(de).set(a, archivo);
}

function informarCiclos(titulo, aristas) {
  for (const c of ciclos(aristas)) {
    const pasos = c.slice(0, -1).map((de, i) => `${de} → ${c[i + 1]} (${aristas.get(de).get(c[i + 1])})`);
    problemas.push(`${titulo}: ciclo ${c.join(' → ')}\n    ${pasos.join('\n    ')}`);
  }
}

// core/src: #include "carpeta/archivo.hpp"
{
  const base = join(raiz, 'core/src');
  const carpetas = new Set(readdirSync(base).filter((n) => statSync(join(base, n)).isDirectory()));
  const aristas = new Map();
  for (const archivo of archivos(base, ['.cpp', '.hpp', '.inc'])) {
    const propia = relative(base, archivo).split(sep)[0];
    if (!carpetas.has(propia)) continue;
    for (const m of readFileSync(archivo, 'utf8').matchAll(/^\s*#\s*include\s+"([^"/]+)\/[^"]+"/gm))
      if (carpetas.has(m[1])) agregar(aristas, propia, m[1], relative(raiz, archivo));
  }
  informarCiclos('core/src', aristas);
}

// ui/src: import … from './x' and import('./x')
{
  const base = join(raiz, 'ui/src');
  // generado/ is written at build time from the service's registry and imports nothing.
  const capa = (carpeta) =>
    carpeta === 'common' || carpeta === 'generado' || carpeta === 'recursos' || carpeta === 'estilos' ? 0 : carpeta === 'shell' ? 2 : carpeta === '' ? 3 : 1;
  const nombreCapa = ['compartido (common/)', 'módulo', 'armazón (shell/)', 'raíz'];
  const carpetaDe = (archivo) => {
    const partes = relative(base, archivo).split(sep);
    return partes.length > 1 ? partes[0] : '';
  };
  const resolver = (desde, especificador) => {
    const ruta = resolve(dirname(desde), especificador);
    for (const c of [ruta, `${ruta}.ts`, `${ruta}.tsx`, join(ruta, 'index.ts'), join(ruta, 'index.tsx')])
      if (existsSync(c) && statSync(c).isFile()) return c;
    return ruta;
  };
  const aristas = new Map();
  const esPrueba = (archivo) => /\.test\.tsx?$/.test(archivo) || /(^|[\\/])prueba[s-]/.test(relative(base, archivo));
  for (const archivo of archivos(base, ['.ts', '.tsx'])) {
    if (esPrueba(archivo)) continue;
    const propia = carpetaDe(archivo);
    const texto = readFileSync(archivo, 'utf8');
    for (const m of texto.matchAll(/(?:\bfrom\s+|\bimport\s*\(\s*|^\s*import\s+)['"](\.[^'"]+)['"]/gm)) {
      const destino = resolver(archivo, m[1]);
      if (!destino.startsWith(base + sep)) continue;
      const otra = carpetaDe(destino);
      if (otra === propia) continue;
      const donde = relative(raiz, archivo);
      if (capa(otra) > capa(propia))
        problemas.push(
          `ui/src: ${donde} (${nombreCapa[capa(propia)]}) importa ${relative(raiz, destino)} (${nombreCapa[capa(otra)]})`,
        );
      if (capa(otra) === 1 && capa(propia) === 1) agregar(aristas, propia, otra, donde);
    }
  }
  informarCiclos('ui/src (módulos)', aristas);
}

if (problemas.length) {
  console.error(problemas.join('\n'));
  process.exit(1);
}
console.log('dirección de las importaciones: sin ciclos en core/src ni flechas hacia atrás en ui/src');
