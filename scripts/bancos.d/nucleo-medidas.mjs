// The rules-module measurements shared by node (nucleo-wasm.mjs) and Chromium
// (nucleo-chromium.mjs): a weekly client with 500 payment records (the client of
// core/bench/cliente_de_prueba.hpp) and a collection list of 5,000 clients. Plain JavaScript
// with no imports, so the page loads it as it is.

export const REGISTROS = 500;
export const CLIENTES = 5000;

export function expedienteDePrueba(nucleo) {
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
  return { cliente, registros, hoy: nucleo.sumarDias(PRIMER_COBRO, 7 * REGISTROS) };
}

// Names with accents and ñ, as a real list has them; ids 1..n.
export function listaDePrueba(n) {
  const nombres = ['José', 'María', 'Ángel', 'Lucía', 'Iñaki', 'Sofía', 'Raúl', 'Núñez', 'Peña', 'Ana'];
  const apellidos = ['Hernández', 'García', 'Muñoz', 'Pérez', 'Gómez', 'Ibáñez', 'Díaz', 'Ruiz', 'Ortiz', 'Soto'];
  const clientes = [];
  for (let i = 0; i < n; i++) {
    clientes.push({
      id: i + 1, nombre: `${nombres[i % 10]} ${apellidos[Math.floor(i / 10) % 10]} ${apellidos[Math.floor(i / 100) % 10]}`,
      estadoCredito: i % 7 === 0 ? 'Atrasado' : 'Activo', saldoActual: 1000 + (i % 37) * 25,
      proximaFecha: '2026-01-08', clasificacionId: i % 3 === 0 ? null : i % 5, telefono: i % 4 === 0 ? null : `55${String(i).padStart(8, '0')}`,
      frecuenciaPago: 'Semanal', fechaInicioCredito: '2025-06-01', montoInicial: 3000, cobrosPausadosHasta: null,
    });
  }
  return clientes;
}

// What a cashier types, one key at a time, into the collection search.
export const TECLEO = ['m', 'mu', 'muñ', 'muño', 'muñoz', 'muño', 'muñ', 'mu', 'm', '', '4', '42', '421'];

// Median microseconds per call over rounds of about 0.2 s each, after a warm-up.
export function medir(llamada, rondas = 9) {
  for (let i = 0; i < 20; i++) llamada();
  const tiempos = [];
  let llamadas = 0;
  for (let r = 0; r < rondas; r++) {
    let n = 0;
    const inicio = performance.now();
    while (performance.now() - inicio < 200) {
      llamada();
      n++;
    }
    tiempos.push(((performance.now() - inicio) * 1000) / n);
    llamadas += n;
  }
  tiempos.sort((a, b) => a - b);
  return { us: tiempos[Math.floor(tiempos.length / 2)], llamadas };
}

// Every measurement, as [name, {us, llamadas}] rows.
export function medirTodo(nucleo) {
  const { cliente, registros, hoy } = expedienteDePrueba(nucleo);
  const clientes = listaDePrueba(CLIENTES);
  const filas = [];
  const fila = (nombre, llamada) => filas.push([nombre, medir(llamada)]);
  fila(`ultimosMovimientos (${REGISTROS} registros)`, () => nucleo.ultimosMovimientos(cliente, registros, hoy, 6, null));
  fila(`calificacionesDelCliente (${REGISTROS} registros)`, () => nucleo.calificacionesDelCliente(cliente, registros, hoy));
  // The client file from the service's rows (snake_case columns), as the data layer reads it.
  const aFila = (o) => Object.fromEntries(Object.entries(o).map(([k, v]) => [k.replace(/[A-Z]/g, (m) => `_${m.toLowerCase()}`), v]));
  const filaCliente = aFila(cliente);
  const filasPagos = registros.map(aFila);
  fila(`expedienteDeFilas (${REGISTROS} registros)`, () => nucleo.expedienteDeFilas(filaCliente, [], filasPagos, []));
  fila('JSON.stringify + JSON.parse de los argumentos', () => JSON.parse(JSON.stringify([cliente, registros, hoy, 6, null])));
  let k = 0;
  fila(`filtrarClientesCobranza (${CLIENTES} clientes, por tecla)`, () => nucleo.filtrarClientesCobranza(clientes, TECLEO[k++ % TECLEO.length]));
  if (nucleo.clientesDeFilas) {
    const filasClientes = clientes.map(aFila);
    fila(`clientesDeFilas (${CLIENTES} filas, al leer la lista)`, () => nucleo.clientesDeFilas(filasClientes));
  }
  if (!nucleo.cargarListaClientes) return filas;  // an older module, measured for comparison
  // The list kept in the module: loaded once, then per keystroke the filter (positions back,
  // mapped to the page's own rows) and the selected client, as the collection screen does.
  fila(`cargarListaClientes (${CLIENTES} clientes, una vez)`, () => nucleo.soltarListaCargada(nucleo.cargarListaClientes(clientes)));
  const lista = nucleo.cargarListaClientes(clientes);
  k = 0;
  fila(`filtrarListaCargada + clienteElegidoEnListaCargada (por tecla)`, () => {
    const filtrados = nucleo.filtrarListaCargada(lista, TECLEO[k++ % TECLEO.length]).map((p) => clientes[p]);
    return [filtrados, nucleo.clienteElegidoEnListaCargada(lista, null, 4213)];
  });
  nucleo.soltarListaCargada(lista);
  return filas;
}

export function formatear(entorno, filas) {
  const lineas = [`wasm desde ${entorno}`];
  for (const [nombre, { us, llamadas }] of filas)
    lineas.push(`${nombre.padEnd(64)} ${(us / 1000).toFixed(3).padStart(9)} ms ${String(llamadas).padStart(8)} llamadas`);
  return lineas.join('\n');
}
