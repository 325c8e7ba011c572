// Loads the wasm module the way the interface does and runs the shared case tables.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const aqui = dirname(fileURLToPath(import.meta.url));
const raiz = join(aqui, '..', '..', '..');
const crearNucleo = (await import(pathToFileURL(join(raiz, 'build/nucleo/nucleo.mjs')).href)).default;
const nucleo = await crearNucleo();
const carpeta = join(aqui, '..', 'casos');

for (const archivo of readdirSync(carpeta).filter((n) => n.endsWith('.json')).sort()) {
  test(`casos de ${archivo}`, () => {
    for (const caso of JSON.parse(readFileSync(join(carpeta, archivo), 'utf8'))) {
      const contexto = `${archivo}: ${JSON.stringify(caso)}`;
      for (const previa of caso.antes ?? []) nucleo[previa.regla](...(previa.args ?? []));
      assert.equal(typeof nucleo[caso.regla], 'function', `${contexto}: la regla no está exportada`);
      if ('error' in caso) {
        // `error: true` asks only for a refusal; a text also fixes its message.
        const esperado = typeof caso.error === 'string' ? { message: caso.error } : undefined;
        assert.throws(() => nucleo[caso.regla](...caso.args), esperado, contexto);
        continue;
      }
      assert.deepEqual(nucleo[caso.regla](...caso.args), caso.espera, contexto);
    }
  });
}

test('las tablas constantes son valores', () => {
  assert.equal(nucleo.diasSemana[2], 'miércoles');
  assert.equal(nucleo.mesesCortos.length, 12);
  assert.equal(nucleo.monedas[0].codigo, 'MXN');
});

test('un argumento ausente llega como nulo', () => {
  assert.equal(nucleo.formatoMoneda(), '$0.00');
  assert.equal(nucleo.fechaCorta(), '—');
});

test('el vocabulario de clientes y créditos llega como tablas de valor y etiqueta', () => {
  assert.equal(nucleo.etiquetaDe(nucleo.estadosCliente, 'Buro'), 'En buró');
  assert.equal(nucleo.etiquetaDe(nucleo.tiposInteres, 'Porcentaje periodico'), 'Porcentaje periódico');
  assert.deepEqual(nucleo.frecuenciasPago.map((o) => o.valor), ['Semanal', 'Quincenal', 'Mensual']);
  assert.deepEqual(nucleo.tiposMora.map((o) => o.valor), ['Sin mora', 'Monto fijo', 'Porcentaje']);
});
