// The folder-cycle check over small made-up trees, and over core/src itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ciclos, dependenciasDeAreas } from './ciclos-nucleo.mjs';

function arbol(archivos) {
  const raiz = mkdtempSync(join(tmpdir(), 'ciclos-'));
  for (const [ruta, texto] of Object.entries(archivos)) {
    mkdirSync(join(raiz, ruta, '..'), { recursive: true });
    writeFileSync(join(raiz, ruta), texto);
  }
  return raiz;
}

test('encuentra ciclos de carpetas y no confunde una cadena con uno', () => {
  const casos = [
    { nombre: 'cadena', archivos: { 'a/x.cpp': '#include "b/y.hpp"', 'b/y.hpp': '#include "c/z.hpp"', 'c/z.hpp': '' }, espera: [] },
    { nombre: 'dos carpetas', archivos: { 'a/x.cpp': '#include "b/y.hpp"', 'b/y.cpp': '  #  include "a/x.hpp"' }, espera: [['a', 'b']] },
    {
      nombre: 'tres carpetas, con una rama fuera del ciclo',
      archivos: { 'a/x.hpp': '#include "b/y.hpp"\n#include "d/w.hpp"', 'b/y.hpp': '#include "c/z.hpp"', 'c/z.cpp': '#include "a/x.hpp"', 'd/w.hpp': '' },
      espera: [['a', 'b', 'c']],
    },
    { nombre: 'includes de sistema y de la misma carpeta', archivos: { 'a/x.cpp': '#include <b/y.hpp>\n#include "a/y.hpp"\n#include "otra/z.hpp"', 'b/y.hpp': '#include "a/x.hpp"' }, espera: [] },
    { nombre: 'comentado con //', archivos: { 'a/x.cpp': '// #include "b/y.hpp"', 'b/y.hpp': '#include "a/x.hpp"' }, espera: [] },
  ];
  for (const caso of casos) {
    const raiz = arbol(caso.archivos);
    try {
      assert.deepEqual(ciclos(dependenciasDeAreas(raiz)), caso.espera, caso.nombre);
    } finally {
      rmSync(raiz, { recursive: true, force: true });
    }
  }
});

test('core/src no tiene ciclos de carpetas', () => {
  const grafo = dependenciasDeAreas(fileURLToPath(new URL('../core/src', import.meta.url)));
  assert.ok(grafo.size > 5);
  assert.deepEqual(ciclos(grafo), []);
});
