// Ticket times are the web view's local time: the wasm module must follow the zone that
// JavaScript's Date uses, including a change of zone while the page runs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const crearNucleo = (await import(pathToFileURL(join(raiz, 'build/nucleo/nucleo.mjs')).href)).default;
const nucleo = await crearNucleo();

const dosCifras = (n) => String(n).padStart(2, '0');
const comoDate = (texto) => {
  const d = new Date(texto);
  return `${d.getDate()}/${d.getMonth() + 1}/${d.getFullYear()} ${dosCifras(d.getHours())}:${dosCifras(d.getMinutes())}`;
};

test('la hora del ticket es la hora local de la página', () => {
  const anterior = process.env.TZ;
  try {
    for (const [zona, esperada] of [
      ['America/Mexico_City', '5/12/2025 14:07'],
      ['America/Bogota', '5/12/2025 15:07'],
      ['Asia/Kolkata', '6/12/2025 01:37'],
    ]) {
      process.env.TZ = zona;
      for (const texto of ['2025-12-05T20:07:00Z', '2025-12-05 20:07:00+00', '2025-12-05T15:07:00-05:00'])
        assert.equal(nucleo.fechaHoraTicket(texto), esperada, `${zona}: ${texto}`);
      for (const texto of ['2025-12-05', '2026-07-01T10:30:00', '2026-03-08T02:30:00Z'])
        assert.equal(nucleo.fechaHoraTicket(texto), comoDate(texto), `${zona}: ${texto}`);
    }
  } finally {
    if (anterior === undefined) delete process.env.TZ;
    else process.env.TZ = anterior;
  }
});
