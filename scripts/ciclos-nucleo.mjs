// Folder cycles in core/src: an area (a folder) may use another through #include "otra/…",
// but never in a circle, so each area can be read, tested and moved on top of the ones below
// it. Prints every cycle found with the includes that close it; exits 1 when there is one.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

// area → Map(other area → first "file: #include" line seen for that edge)
export function dependenciasDeAreas(raiz) {
  const areas = readdirSync(raiz).filter((n) => statSync(join(raiz, n)).isDirectory());
  const conocidas = new Set(areas);
  const grafo = new Map(areas.map((a) => [a, new Map()]));
  for (const area of areas) {
    for (const archivo of readdirSync(join(raiz, area))) {
      if (!/\.(hpp|cpp|h|inc)$/.test(archivo)) continue;
      const texto = readFileSync(join(raiz, area, archivo), 'utf8');
      for (const m of texto.matchAll(/^\s*#\s*include\s+"([^"/]+)\/[^"]+"/gm)) {
        const otra = m[1];
        if (otra === area || !conocidas.has(otra)) continue;
        if (!grafo.get(area).has(otra)) grafo.get(area).set(otra, `${area}/${archivo}: ${m[0].trim()}`);
      }
    }
  }
  return grafo;
}

// One cycle for each group of areas that reach one another (strongly connected components,
// Tarjan), as the list of areas in order starting from the smallest name.
export function ciclos(grafo) {
  let contador = 0;
  const indice = new Map();
  const bajo = new Map();
  const pila = [];
  const enPila = new Set();
  const grupos = [];
  const conectar = (v) => {
    indice.set(v, contador);
    bajo.set(v, contador++);
    pila.push(v);
    enPila.add(v);
    for (const w of grafo.get(v).keys()) {
      if (!indice.has(w)) {
        conectar(w);
        bajo.set(v, Math.min(bajo.get(v), bajo.get(w)));
      } else if (enPila.has(w)) {
        bajo.set(v, Math.min(bajo.get(v), indice.get(w)));
      }
    }
    if (bajo.get(v) === indice.get(v)) {
      const grupo = [];
      let w;
      do {
        w = pila.pop();
        enPila.delete(w);
        grupo.push(w);
      } while (w !== v);
      if (grupo.length > 1) grupos.push(new Set(grupo));
    }
  };
  for (const area of [...grafo.keys()].sort()) if (!indice.has(area)) conectar(area);
  // Within a group, the shortest way from its first area back to itself.
  return grupos.map((grupo) => {
    const inicio = [...grupo].sort()[0];
    const previo = new Map();
    const cola = [inicio];
    while (cola.length) {
      const v = cola.shift();
      for (const w of [...grafo.get(v).keys()].sort()) {
        if (!grupo.has(w) || previo.has(w)) continue;
        previo.set(w, v);
        if (w === inicio) break;
        cola.push(w);
      }
      if (previo.has(inicio)) break;
    }
    const ciclo = [];
    for (let v = previo.get(inicio); v !== inicio; v = previo.get(v)) ciclo.unshift(v);
    return [inicio, ...ciclo];
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const raiz = process.argv[2] ?? fileURLToPath(new URL('../core/src', import.meta.url));
  const grafo = dependenciasDeAreas(raiz);
  const hallados = ciclos(grafo);
  for (const ciclo of hallados) {
    console.error(`Ciclo de carpetas: ${[...ciclo, ciclo[0]].join(' → ')}`);
    ciclo.forEach((a, i) => console.error(`  ${grafo.get(a).get(ciclo[(i + 1) % ciclo.length])}`));
  }
  if (hallados.length) process.exit(1);
  console.log(`Sin ciclos entre las ${grafo.size} carpetas de ${raiz}`);
}
