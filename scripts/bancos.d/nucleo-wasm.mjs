// The client-file rules that walk every record, called through the wasm module from node the
// way the interface calls them. The client is the one of core/bench/cliente_de_prueba.hpp.
import { performance } from 'node:perf_hooks';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const crearNucleo = (await import(pathToFileURL(join(raiz, 'build/nucleo/nucleo.mjs')).href)).default;
const nucleo = await crearNucleo();

const REGISTROS = 500;
const PRIMER_COBRO = '2016-06-05';
const cliente = {
  id: 1, nombre: 'Cliente de prueba', estadoCredito: 'Activo', frecuenciaPago: 'Semanal',
  fechaInicioCredito: '2016-06-01', proximaFecha: nucleo.sumarDias(PRIMER_COBRO, 7 * REGISTROS),
  saldoActual: 1500, pagoMinimo: 250,
};
const registros = [];
for (let i = 0; i < REGISTROS; i++) {
  const fecha = nucleo.sumarDias(PRIMER_COBRO, 7 * i);
  const falta = i % 10 === 3;
  registros.push({
    id: i + 1, fecha, fechaRecepcion: i % 50 === 0 ? nucleo.sumarDias(fecha, -2) : fecha,
    abonoInicial: i % 50 === 0, cubrePrimerCobro: false, estado: falta ? 'Falta' : 'Pago',
    montoAbonado: falta ? 0 : 250 + (i % 4) * 50, capturadoPor: 'cobrador', legado: false, eraBuro: false,
    capturadoEn: `${fecha}T15:00:00Z`, interesCargado: 0, moraCargada: 0, bajoMinimo: false,
    corregidoEn: null, corregidoPor: null, motivoCorreccion: null,
    anuladoEn: i % 97 === 0 ? `${fecha}T18:00:00Z` : null, anuladoPor: null, motivoAnulacion: null,
    anulado: i % 97 === 0, creditoCancelado: false, montoCancelado: 0,
  });
}
registros.reverse();
const hoy = nucleo.sumarDias(PRIMER_COBRO, 7 * REGISTROS);

// Median time per call over rounds of about 0.2 s each, after a warm-up.
function medir(nombre, llamada) {
  for (let i = 0; i < 20; i++) llamada();
  const rondas = [];
  let llamadas = 0;
  for (let r = 0; r < 9; r++) {
    let n = 0;
    const inicio = performance.now();
    while (performance.now() - inicio < 200) { llamada(); n++; }
    rondas.push(((performance.now() - inicio) * 1000) / n);
    llamadas += n;
  }
  rondas.sort((a, b) => a - b);
  const mediana = rondas[Math.floor(rondas.length / 2)];
  console.log(`${nombre.padEnd(40)} ${mediana.toFixed(1).padStart(10)} us ${String(llamadas).padStart(10)} llamadas`);
  return mediana;
}

console.log(`wasm desde node ${process.version}, ${REGISTROS} registros`);
medir('wasm/ultimosMovimientos', () => nucleo.ultimosMovimientos(cliente, registros, hoy, 6, null));
medir('wasm/calificacionesDelCliente', () => nucleo.calificacionesDelCliente(cliente, registros, hoy));
// What the bridge itself costs on the JavaScript side: the arguments to text and back.
medir('js/JSON ida y vuelta de los argumentos', () => JSON.parse(JSON.stringify([cliente, registros, hoy, 6, null])));
