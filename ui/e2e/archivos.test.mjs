// Backup archives written in Debian's Chromium (its own compression streams) read back
// identical in node and in Python's zipfile, and archives written in node read back in
// Chromium: the same ZIP code, two Deflate implementations, one format.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { abrirNavegador } from './navegador.mjs';
import { empaquetar, importarEnNode } from './paquete.mjs';

const CODIGO = `export { escribirZip, leerZip } from './exchange/zip';`;

let navegador;
let pagina;
let zip;
const carpeta = mkdtempSync(join(tmpdir(), 'archivos-'));

// The same members on both sides: rows like a backup's, with accents, quotes and emoji.
function miembros(filas) {
  const t = [];
  for (let i = 0; i < filas; i++)
    t.push({ id: i, nombre: `Cliente ${i} Ñúñez "el ${i % 7}"`, saldo_actual: (i * 37.5).toFixed(2), notas: i % 50 ? null : 'nota 😀 <b>' });
  return [
    { ruta: 'manifiesto.json', contenido: JSON.stringify({ formato: 'Tandara 2.0 · respaldo del negocio', version: 1 }, null, 2) },
    { ruta: 'tablas/clientes.json', contenido: JSON.stringify(t) },
    { ruta: 'tablas/vacía.json', contenido: '' },
  ];
}

before(async () => {
  zip = await importarEnNode(CODIGO);
  navegador = await abrirNavegador();
  pagina = await navegador.newPage();
  pagina.on('pageerror', (e) => console.error('error de la página:', e.message));
  await pagina.goto('about:blank');
  await pagina.addScriptTag({ type: 'module', content: await empaquetar(`import * as z from './exchange/zip'; window.zipListo = z;`) });
  await pagina.waitForFunction(() => window.zipListo !== undefined);
});

after(async () => {
  await navegador?.close();
  rmSync(carpeta, { recursive: true, force: true });
});

test('an archive written in Chromium reads back identical in node and in Python', async () => {
  const esperados = miembros(3000);
  const bytes = Buffer.from(
    await pagina.evaluate(async (m) => {
      const b = await window.zipListo.escribirZip(m, new Date(2026, 2, 5, 9, 30));
      return Array.from(b);
    }, esperados),
  );
  const leidos = await zip.leerZip(new Uint8Array(bytes));
  assert.deepEqual([...leidos.entries()], esperados.map((m) => [m.ruta, m.contenido]));

  const ruta = join(carpeta, 'navegador.zip');
  writeFileSync(ruta, bytes);
  const python = execFileSync('/usr/bin/python3', ['-c', `
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(json.dumps([[i.filename, i.compress_type, i.date_time, z.read(i).decode('utf-8')] for i in z.infolist()], ensure_ascii=False))
`, ruta], { encoding: 'utf8', maxBuffer: 1 << 27 });
  const vistos = JSON.parse(python);
  assert.deepEqual(vistos.map((v) => [v[0], v[3]]), esperados.map((m) => [m.ruta, m.contenido]));
  assert.ok(vistos.every((v) => v[1] === 8), 'todo miembro va comprimido');
  assert.deepEqual(vistos[0][2], [2026, 3, 5, 9, 30, 0]);
});

test('an archive written in node reads back identical in Chromium', async () => {
  const esperados = miembros(2000);
  const bytes = await zip.escribirZip(esperados);
  const leidos = await pagina.evaluate(async (b) => [...(await window.zipListo.leerZip(new Uint8Array(b))).entries()], Array.from(bytes));
  assert.deepEqual(leidos, esperados.map((m) => [m.ruta, m.contenido]));
});

test('Chromium refuses a flipped bit by naming the member', async () => {
  const bytes = await zip.escribirZip(miembros(500));
  bytes[200] ^= 0x04;
  const mensaje = await pagina.evaluate(async (b) => {
    try {
      await window.zipListo.leerZip(new Uint8Array(b));
      return 'aceptado';
    } catch (e) {
      return e.message;
    }
  }, Array.from(bytes));
  assert.equal(mensaje, 'El archivo tablas/clientes.json dentro del zip está dañado.');
});
