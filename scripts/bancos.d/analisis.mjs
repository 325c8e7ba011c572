// Times responderPregunta through build/nucleo/nucleo.mjs over a weekly client with 1,000
// records (the same client as core/bench/analisis_bancos.cpp): median and 95th percentile of
// one call, data and answer crossing as JSON the way the interface calls it.
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const nucleo = await (await import(pathToFileURL(join(process.cwd(), 'build/nucleo/nucleo.mjs')).href)).default();

function clienteConRegistros(n) {
  const hoy = '2026-03-10';
  const primero = nucleo.sumarDias('2026-03-08', -7 * (n - 1));
  const pagos = [];
  const asignaciones = [];
  let recibido = 0;
  for (let i = 1; i <= n; i++) {
    const fecha = nucleo.sumarDias(primero, 7 * (i - 1));
    const falta = i % 10 === 5;
    const monto = falta ? 0 : i % 10 === 6 ? 500 : 250;
    recibido += monto;
    pagos.push({ id: i, fecha, fecha_recepcion: falta ? null : fecha, estado: falta ? 'Falta' : 'Pago',
      monto_abonado: monto, pago_minimo_aplicado: 250, capturado_por: 'cajero1', capturado_en: `${fecha}T18:00:00-06:00` });
    if (!falta) asignaciones.push({ pago_id: i, disposicion_id: 1, monto });
  }
  const total = 250 * n;
  const inicio = nucleo.sumarDias(primero, -2);
  return {
    generado_en: `${hoy}T12:00:00-06:00`, hoy,
    empresa: { dia_cobro: 6, periodo_inicio: 4, zona_horaria: 'America/Mexico_City' },
    cliente: { id: 1, nombre: 'Cliente de prueba', estado_credito: 'Activo', saldo_actual: total - recibido,
      proxima_fecha: '2026-03-15', fecha_inicio_credito: inicio, frecuencia_pago: 'Semanal', pago_minimo: 250 },
    pagos,
    prestamos: [{ id: 1, fecha: inicio, estado: 'Activa', capital: total * 0.8, monto_total: total,
      saldo_pendiente: total - recibido, plazo_objetivo_periodos: n, interes_tipo: 'Monto fijo', mora_tipo: 'Sin mora' }],
    movimientos: [{ fecha: `${inicio}T09:00:00-06:00`, tipo: 'Crédito inicial', monto: total, naturaleza: 'cargo' }],
    asignaciones,
  };
}

const preguntas = [
  '¿Cuántas faltas tiene?', '¿Cuánto tiene atrasado?', '¿Cuál es su calificación?',
  'Pide 2000, total 2800 en 14 semanas', 'Reporte de este mes', '¿Cuánto pagó del 3 al 10 de marzo?',
  '¿Cuándo termina si paga 200 cada semana?', 'hola',
];

const datos = clienteConRegistros(1000);
const vueltas = 60;
console.log('responderPregunta (wasm), cliente con 1000 registros: mediana / p95 por llamada');
for (const pregunta of preguntas) {
  for (let i = 0; i < 5; i++) nucleo.responderPregunta(pregunta, datos);
  const tiempos = [];
  for (let i = 0; i < vueltas; i++) {
    const t = performance.now();
    nucleo.responderPregunta(pregunta, datos);
    tiempos.push(performance.now() - t);
  }
  tiempos.sort((a, b) => a - b);
  const ms = (x) => `${x.toFixed(2)} ms`;
  console.log(`  ${pregunta.padEnd(44)} ${ms(tiempos[vueltas >> 1])} / ${ms(tiempos[Math.floor(vueltas * 0.95)])}`);
}
