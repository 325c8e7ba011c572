// The client analysis engine through the wasm module, the way the analysis dialog calls it:
// the question and range tables shared with the native suite, and a renewal conversation.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const aqui = dirname(fileURLToPath(import.meta.url));
const raiz = join(aqui, '..', '..', '..');
const carpeta = join(aqui, '..', 'analisis');
const crearNucleo = (await import(pathToFileURL(join(raiz, 'build/nucleo/nucleo.mjs')).href)).default;
const nucleo = await crearNucleo();
const leer = (ruta) => JSON.parse(readFileSync(join(carpeta, ruta), 'utf8'));
const clientes = Object.fromEntries(
  readdirSync(join(carpeta, 'clientes')).map((n) => [n.replace('.json', ''), leer(join('clientes', n))]),
);

test('cada pregunta de la tabla da su título y sus líneas', () => {
  for (const caso of leer('preguntas.json')) {
    const contexto = `${caso.cliente}: ${caso.pregunta}`;
    const r = nucleo.responderPregunta(caso.pregunta, clientes[caso.cliente]);
    assert.equal(r.titulo, caso.titulo, contexto);
    for (const linea of caso.contiene ?? []) assert.ok(r.texto.includes(linea), `${contexto}\nfalta: ${linea}\nen: ${r.texto}`);
    for (const linea of caso.noContiene ?? []) assert.ok(!r.texto.includes(linea), `${contexto}\nsobra: ${linea}`);
    if ('fuentes' in caso) assert.equal(r.fuentes.length, caso.fuentes, contexto);
    assert.equal(r.reporte, 'reporte' in caso, contexto);
    if ('reporte' in caso) assert.deepEqual(r.rangoReporte, caso.reporte, contexto);
  }
});

test('cada frase de fechas da su rango', () => {
  for (const caso of leer('rangos.json')) {
    const datos = structuredClone(clientes.regular);
    if (caso.hoy) datos.hoy = caso.hoy;
    if (caso.empresa) Object.assign(datos.empresa, caso.empresa);
    const r = nucleo.rangoDePregunta(nucleo.normalizarPregunta(caso.pregunta), datos);
    if ('error' in caso) {
      assert.equal(r.error, caso.error, caso.pregunta);
      continue;
    }
    assert.deepEqual(r.rango, { desde: caso.desde, hasta: caso.hasta }, caso.pregunta);
    assert.equal(r.explicito, caso.explicito ?? true, caso.pregunta);
  }
});

test('una conversación de renovación retoma la propuesta con el nuevo plazo', () => {
  const datos = clientes.recupera;
  const primera = nucleo.intercambioDePregunta('  Pide 2000, total 2800 en 14 semanas ', datos, null);
  assert.equal(primera.pregunta, 'Pide 2000, total 2800 en 14 semanas');
  assert.equal(primera.respuesta.titulo, 'Elementos para decidir');
  assert.equal(primera.recordada, 'Pide 2000, total 2800 en 14 semanas');

  const otra = nucleo.intercambioDePregunta('¿Cuántas faltas tiene?', datos, primera.recordada);
  assert.equal(otra.respuesta.titulo, 'Faltas registradas');
  assert.equal(otra.recordada, primera.recordada, 'una pregunta de otro tema no cambia la recordada');

  const seguimiento = nucleo.intercambioDePregunta('y en 10 semanas', datos, otra.recordada);
  assert.ok(seguimiento.respuesta.texto.startsWith(
    'Retomo la propuesta anterior con el plazo o frecuencia que acabas de indicar.\n\n'));
  assert.ok(seguimiento.respuesta.texto.includes('Simulación: $2,800.00 en 10 cuotas semanales ≈ $280.00 por cuota'));
  const lineas = nucleo.lineasDeRespuesta(seguimiento.respuesta.texto);
  assert.equal(lineas[0].tipo, 'nota');
  assert.equal(lineas[1].destacada, true);
  assert.ok(lineas.some((l) => l.tipo === 'caja' && l.etiqueta === 'Simulación'));

  const total = nucleo.intercambioDePregunta('total de 3000', datos, seguimiento.recordada);
  assert.ok(!total.respuesta.texto.startsWith('Retomo'), 'un total nuevo se responde solo');
  assert.equal(nucleo.intercambioDePregunta('   ', datos, null), null);
  const fueraDeRango = { desde: '2026-03-01', hasta: '2026-03-11' };
  assert.equal(nucleo.intercambioDePregunta('¿Cuántas faltas tiene?', datos, null, fueraDeRango), null,
    'con el rango del reporte inválido no se envía');
  assert.equal(nucleo.intercambioDePregunta('¿Cuántas faltas tiene?', datos, null, { desde: '2026-03-01', hasta: '2026-03-10' })
    .respuesta.titulo, 'Faltas registradas');
});

test('la evaluación cruza con los nombres de campo del sistema', () => {
  const e = nucleo.evaluarCliente(clientes.recupera);
  assert.equal(e.perfil, 'Al corriente, con atraso recuperado');
  assert.deepEqual(e.recuperaciones, [{ fecha: '2026-01-11', diferenciaAnterior: 250 }]);
  assert.deepEqual(Object.keys(e.periodos[0]).sort(),
    ['abierto', 'cierre', 'diferencia', 'esperado', 'faltaRegistrada', 'fecha', 'pagoRegistrado', 'recibido']);
  assert.equal(nucleo.lineaRegistro(clientes.liquidado.pagos[4]),
    'Cobro 25 ene 2026 · Pago $300.00 · Recibido: 25 ene 2026 · Capturado por cajero1 · Corregido · Anulado (no suma)');
  assert.equal(nucleo.calificacionMarcas([]), 'NUEVO: 0 pagos de 0 registros (0%).');
});

test('cada tema sugerido recibe una respuesta concreta', () => {
  const esperados = {
    Comportamiento: 'Comportamiento observado', 'Renovación': 'Elementos para decidir', Atrasos: 'Monto atrasado y saldo',
    'Calificación': 'Calificación del cliente', 'Buró': 'Buró registrado', 'Liquidación': 'Fecha estimada',
    Faltas: 'Faltas registradas', Reporte: 'Reporte del cliente',
  };
  assert.equal(nucleo.temasSugeridos.length, 8);
  for (const { etiqueta, pregunta } of nucleo.temasSugeridos) {
    assert.equal(nucleo.responderPregunta(pregunta, clientes.regular).titulo, esperados[etiqueta], etiqueta);
  }
});

test('las pestañas y la exportación cruzan como valores', () => {
  const resumen = nucleo.resumenDelAnalisis(clientes.recupera);
  assert.equal(resumen.lectura, '4 ene 2026 — 8 mar 2026 · 10 registros');
  assert.equal(resumen.evaluacion.perfil, 'Al corriente, con atraso recuperado');
  const reporte = nucleo.reporteDelAnalisis(clientes.liquidado, { desde: '2026-01-01', hasta: '2026-03-10' });
  assert.equal(reporte.titulo, 'Movimientos del periodo (5)');
  assert.equal(reporte.filas[2].estado, 'Anulado');
  const libro = nucleo.libroDelAnalisis(clientes.liquidado, null);
  assert.deepEqual(libro.hojas.map((h) => h.nombre), ['Resumen', 'Movimientos', 'Plan actual', 'Préstamos']);
  assert.deepEqual(libro.hojas[1].dinero, [4, 5, 6]);
});
