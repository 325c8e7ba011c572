// The client file read in pages against the real service: a client with more movements than one
// page shows the whole-history figures at once and the latest movements, brings older ones on
// "Ver más antiguos" (a failed page says so, keeps what was shown and can be retried), and its
// delivery payment of this period; wide and narrow windows, light and dark themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar, paginaConSesion } from './navegador.mjs';
import { entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

let servicio;
let navegador;
let token;
let empresa;
let cliente;
const AJUSTES = 60; // one movement each: more than the first page's 50
let descuentos = 0;

const dinero = (v) => `$${new Intl.NumberFormat('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(v)}`;

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  token = await entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
  const r = await fetch(`${servicio.url}/rest/v1/miembros?select=empresa_id`, {
    headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
  });
  empresa = (await r.json())[0].empresa_id;
  const hoy = new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Mexico_City' }).format(new Date());
  const alta = await procedimiento(servicio, token, 'clientes_crear', {
    p_solicitud: crypto.randomUUID(),
    p_empresa: empresa,
    p_datos: { nombre: 'Paula Páginas' },
    p_credito: { fecha: hoy, frecuencia_pago: 'Semanal', capital: 50000, entrega: 'Efectivo' },
  });
  cliente = alta.cliente_id;
  for (let i = 1; i <= AJUSTES; i++) {
    await procedimiento(servicio, token, 'clientes_ajustar_saldo', {
      p_solicitud: crypto.randomUUID(),
      p_empresa: empresa,
      p_cliente: cliente,
      p_importe: -i,
      p_motivo: `Descuento ${i}`,
      p_categoria: 'Bonificación',
    });
    descuentos += i;
  }
  // Money apart on a second credit, received this period.
  await procedimiento(servicio, token, 'clientes_disposicion_con_abono', {
    p_solicitud: crypto.randomUUID(),
    p_empresa: empresa,
    p_cliente: cliente,
    p_credito: { fecha: hoy, frecuencia_pago: 'Semanal', capital: 800, entrega: 'Efectivo' },
    p_abono: { monto: 75, forma_pago: 'Efectivo', cubre_primer_cobro: false },
  });
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

async function entrar({ vista, tema }) {
  const { p, errores, contexto } = await paginaConSesion(navegador, servicio.url, { vista, tema });
  return { p, errores, contexto };
}

// What the file asked the service for, by kind.
function lecturas(p) {
  const vistas = { primera: 0, anteriores: 0, tablas: 0 };
  p.on('request', (r) => {
    const url = r.url();
    if (url.includes('/rpc/clientes_expediente')) {
      const cuerpo = JSON.parse(r.postData() ?? '{}');
      if (cuerpo.p_movimientos_antes) vistas.anteriores++;
      else vistas.primera++;
    } else if (/\/rest\/v1\/(pagos|movimientos_cuenta)\?/.test(url)) vistas.tablas++;
  });
  return vistas;
}

describe('expediente por páginas', { concurrency: false }, () => {
  for (const [medida, vista] of [
    ['ancho', { width: 1280, height: 800 }],
    ['angosto', { width: 390, height: 844 }],
  ])
    for (const tema of ['light', 'dark'])
      test(`cifras de toda la historia, abono de este periodo y "Ver más antiguos" (${medida}, ${tema})`, async () => {
        const { p, errores, contexto } = await entrar({ vista, tema });
        const vistas = lecturas(p);
        await p.evaluate((id) => (location.hash = `#/clientes/${id}`), cliente);
        const expediente = p.getByRole('region', { name: 'Expediente del cliente' });
        await expediente.getByRole('heading', { name: 'Paula Páginas' }).waitFor();
        // Every adjustment counts, though the first page holds only 50 movements.
        const ajustes = expediente.getByText('Ajustes / desc.').locator('..');
        await ajustes.getByText(dinero(descuentos)).waitFor();
        const abonos = expediente.getByRole('region', { name: 'Abono al entregar el crédito' });
        await abonos.getByText('$75.00').waitFor();
        await capturar(p, `expediente-paginas-resumen-${medida}-${tema}`);

        await expediente.getByRole('tab', { name: 'Bitácora' }).click();
        const movimientos = expediente.getByRole('list', { name: 'Movimientos de cuenta' });
        await expediente.getByText('Se muestran los 50 movimientos más recientes.').waitFor();
        await expediente.getByText('1–7 de 50+').waitFor();
        await capturar(p, `expediente-paginas-bitacora-${medida}-${tema}`);

        // A failed older page: said so, what was shown stays, and it can be retried.
        await p.route('**/rest/v1/rpc/clientes_expediente', (ruta) =>
          JSON.parse(ruta.request().postData() ?? '{}').p_movimientos_antes ? ruta.abort() : ruta.continue(),
        );
        await expediente.getByRole('button', { name: 'Ver más antiguos' }).click();
        await expediente.getByRole('alert').getByText('No se pudieron cargar los movimientos anteriores.').waitFor();
        assert.equal(await movimientos.getByRole('listitem').count(), 7);
        await capturar(p, `expediente-paginas-fallo-${medida}-${tema}`);
        await p.unroute('**/rest/v1/rpc/clientes_expediente');
        await expediente.getByRole('button', { name: 'Reintentar' }).click();

        // The rest came: every movement, the oldest (the credit) on the last page, no button.
        const total = AJUSTES + 2;
        await expediente.getByText(`1–7 de ${total}`).waitFor();
        assert.equal(await expediente.getByRole('button', { name: 'Ver más antiguos' }).count(), 0);
        assert.equal(await expediente.getByRole('alert').count(), 0);
        for (let i = 0; i < Math.ceil(total / 7) - 1; i++) await expediente.getByRole('button', { name: 'Página siguiente' }).click();
        await movimientos.getByText('Crédito inicial').waitFor();
        await movimientos.getByText('Bonificación: Descuento 1', { exact: true }).waitFor();
        // The file never read the whole tables.
        assert.equal(vistas.tablas, 0);
        assert.equal(vistas.primera, 1);
        assert.ok(vistas.anteriores >= 2);
        assert.deepEqual(errores, []);
        await contexto.close();
      });
});
