// The collection screen's client list, against what the web view itself does: names are
// ordered as Intl.Collator orders them in Spanish (case and accents ignored, ñ after n), on
// real names and on generated ones, and the search text is normalised as the page would.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const raiz = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const nucleo = await (await import(pathToFileURL(join(raiz, 'build/nucleo/nucleo.mjs')).href)).default();
const intl = new Intl.Collator('es', { sensitivity: 'base' });

function compararComoIntl(nombres) {
  const diferencias = [];
  for (const a of nombres)
    for (const b of nombres) {
      const esperado = Math.sign(intl.compare(a, b));
      if (nucleo.compararNombres(a, b) !== esperado) diferencias.push(`${JSON.stringify(a)} ~ ${JSON.stringify(b)}: ${esperado}`);
    }
  assert.deepEqual(diferencias.slice(0, 10), []);
}

test('nombres reales', () => {
  compararComoIntl([
    'Ana', 'ana', 'Ángel', 'aná', 'Ana María', 'Anabel', 'Núñez', 'Nunez', 'Ñandú', 'Nora', 'Oscar', 'Zoë', 'zoe',
    'José Luis', 'José-Luis', 'Jose', "O'Brien", 'Obrien', 'Çelik', 'Celia', 'Ümit', 'Uriel', 'Cliente 10', 'Cliente 9',
    '(Sin nombre)', '#1 Tienda', '1 Tienda', 'Ærø', 'Straße', 'strasse', 'Łukasz', 'Lucas', 'María del Carmen',
    'Maria Del Carmen', 'MARÍA', 'Marí­a', 'Peña', 'Pena', 'Penna', 'Pen', 'a_b', 'a-b', 'a.b', 'a b', 'ab',
  ]);
});

test('nombres generados', () => {
  const letras = [...'aAáÁeéiíoóöuúüÜnNñÑcçCyz09 -.\'_'];
  let semilla = 12345;
  const azar = () => (semilla = (semilla * 1103515245 + 12345) % 2147483648) / 2147483648;
  const nombres = [];
  for (let i = 0; i < 150; i++) {
    let n = '';
    const largo = 1 + Math.floor(azar() * 6);
    for (let k = 0; k < largo; k++) n += letras[Math.floor(azar() * letras.length)];
    nombres.push(n);
  }
  compararComoIntl(nombres);
});

test('ordenar la lista da el orden de Intl y deja los empates en su orden', () => {
  const nombres = ['zoe', 'Ñandú', 'Nora', 'álvaro', 'Alvaro', 'Oscar', 'Ana María', 'Anabel', 'ALVARO'];
  const clientes = nombres.map((nombre, i) => ({ id: i + 1, nombre }));
  const esperado = clientes.slice().sort((a, b) => intl.compare(a.nombre, b.nombre)).map((c) => c.id);
  assert.deepEqual(nucleo.ordenarClientesPorNombre(clientes).map((c) => c.id), esperado);
});

test('la búsqueda normaliza como la página: recorta, minúsculas, descompone y quita diacríticos', () => {
  const comoPagina = (t) => t.trim().toLocaleLowerCase('es').normalize('NFD').replace(/[\u0300-\u036f]/g, '');
  const textos = ['  JOSÉ Ñúñez ', 'Ünïcödé Çà Ÿ', 'Jose\u0301', 'Łukasz Øre', 'ĀĂĄ ĆĈĊČ ĎĐ ĒĔĖĘĚ ĜĞĠĢ ĤĦ', 'ĨĪĬĮİ Ĵ Ķ ĹĻĽĿŁ ŃŅŇ',
    'ŌŎŐŒ ŔŖŘ ŚŜŞŠ ŢŤŦ ŨŪŬŮŰŲ Ŵ ŶŸ ŹŻŽ', 'ÀÁÂÃÄÅ Æ Ç ÈÉÊË ÌÍÎÏ Ð Ñ ÒÓÔÕÖ Ø ÙÚÛÜ Ý Þ ß ÿ', '\u00a0María\u00a0', 'Folio 12'];
  for (const t of textos) assert.equal(nucleo.normalizarBusqueda(t), comoPagina(t), t);
});

test('el filtro de la lista coincide por folio exacto o por nombre normalizado', () => {
  const clientes = [
    { id: 12, nombre: 'José Núñez' }, { id: 120, nombre: 'María López' }, { id: 7, nombre: 'Lupita 12' }, { id: 3, nombre: 'JOSEFINA' },
  ];
  const ids = (busqueda) => nucleo.filtrarClientesCobranza(clientes, busqueda).map((c) => c.id);
  assert.deepEqual(ids(''), [12, 120, 7, 3]);
  assert.deepEqual(ids(' 12 '), [12, 7]);
  assert.deepEqual(ids('josé'), [12, 3]);
  assert.deepEqual(ids('NUÑEZ'), [12]);
  assert.deepEqual(ids('120'), [120]);
});

test('la lista cargada en el módulo da lo mismo que filtrar, elegir y moverse sobre la lista entera', () => {
  const base = ['José Núñez', 'María López', 'Lupita 12', 'JOSEFINA', 'Ángel Peña', 'ana  maría', 'Iñaki', 'Zoë', '12 Tienda'];
  const clientes = [];
  for (let i = 0; i < 120; i++) clientes.push({ id: (i * 7) % 131 + 1, nombre: `${base[i % base.length]} ${i % 13}`, saldoActual: i });
  const lista = nucleo.cargarListaClientes(clientes);
  const otra = nucleo.cargarListaClientes(clientes.slice(0, 5));
  try {
    assert.deepEqual(nucleo.clienteElegidoEnListaCargada(lista, null, null), nucleo.clienteElegido(clientes, null, null));
    const todos = nucleo.filtrarClientesCobranza(clientes, '');  // every record as the rules read it
    const busquedas = ['', ' ', 'jose', 'JOSÉ', 'nunez', 'ñ', 'pena', 'peña', '12', ' 8 ', '15', 'maria l', 'zoe', 'xyz', 'a'];
    for (const busqueda of busquedas) {
      const filtrados = nucleo.filtrarClientesCobranza(clientes, busqueda);
      const posiciones = nucleo.filtrarListaCargada(lista, busqueda);
      assert.deepEqual(posiciones.map((p) => todos[p]), filtrados, busqueda);
      for (const [ruta, recordado] of [[null, null], [clientes[3].id, null], [null, clientes[5].id], [999, clientes[0].id]])
        assert.equal(nucleo.clienteElegidoEnListaCargada(lista, ruta, recordado), nucleo.clienteElegido(filtrados, ruta, recordado));
      for (const actual of [null, filtrados[0]?.id ?? null, filtrados.at(-1)?.id ?? null, 999])
        for (const paso of [-3, -1, 0, 1, 4])
          assert.equal(nucleo.clienteVecinoEnListaCargada(lista, actual, paso), nucleo.clienteVecino(filtrados, actual, paso));
    }
    // each list keeps its own filter
    assert.deepEqual(nucleo.filtrarListaCargada(otra, ''), [0, 1, 2, 3, 4]);
    assert.deepEqual(nucleo.filtrarListaCargada(lista, 'xyz'), []);
    assert.equal(nucleo.clienteElegidoEnListaCargada(otra, null, null), clientes[0].id);
  } finally {
    nucleo.soltarListaCargada(lista);
    nucleo.soltarListaCargada(otra);
  }
  assert.throws(() => nucleo.filtrarListaCargada(lista, ''), /Lista no cargada/);
});
