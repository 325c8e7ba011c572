// The administration screen end to end, in Debian's Chromium against the real service with
// the demo business: settings seen by the rest of the program, a collaborator invited and
// limited (and refused by the service), classifications, the activity log showing what the
// same test did, the update dialog; wide and narrow windows, light and dark themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { abrirNavegador, capturar, esperarEnPagina } from './navegador.mjs';
import { entrarDirecto, iniciarServicio, procedimiento, raiz } from './servicio.mjs';

let servicio;
let navegador;
let nucleo;

before(async () => {
  servicio = await iniciarServicio({ demo: true });
  navegador = await abrirNavegador();
  nucleo = await (await import(join(raiz, 'build', 'nucleo', 'nucleo.mjs'))).default();
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

const ANCHA = { width: 1280, height: 800 };
const ANGOSTA = { width: 390, height: 844 };

async function nuevaPagina(vista = ANCHA, tema = 'light') {
  const contexto = await navegador.newContext({ viewport: vista, locale: 'es-MX', permissions: ['clipboard-read', 'clipboard-write'] });
  await contexto.addInitScript((t) => localStorage.setItem('tandara-tema', t), tema);
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(servicio.url);
  return { p, errores };
}

async function entrarAdministrador(vista = ANCHA, tema = 'light') {
  const { p, errores } = await nuevaPagina(vista, tema);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill('admin@demo.example');
  await p.getByLabel('Contraseña', { exact: true }).fill('demo1234');
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
  return { p, errores };
}

async function irA(p, destino) {
  await p.evaluate((d) => (location.hash = d), `#${destino}`);
}

async function mirar(p, nombre) {
  await p.waitForTimeout(300);
  await capturar(p, nombre);
}

const aviso = (p, texto) => p.locator('[data-sonner-toast]').filter({ hasText: texto }).first().waitFor();
const pestana = (p, nombre) => p.getByRole('tab', { name: nombre, exact: true });

async function empresaDemo() {
  const token = await tokenAdministrador();
  const r = await fetch(`${servicio.url}/rest/v1/miembros?select=empresa_id`, { headers: { apikey: servicio.clave, authorization: `Bearer ${token}` } });
  return (await r.json())[0].empresa_id;
}

async function tokenAdministrador() {
  return entrarDirecto(servicio, 'admin@demo.example', 'demo1234');
}

describe('administración', { concurrency: false }, () => {
  test('Negocio y Cobranza: perfil, moneda, día de cobro y formas de pago llegan al resto del programa', async () => {
    const { p, errores } = await entrarAdministrador();
    await irA(p, '/administracion');
    await p.getByText('Datos ficticios').waitFor();
    assert.equal(await pestana(p, 'Negocio').getAttribute('data-state'), 'active');
    await p.getByRole('region', { name: 'Código del negocio' }).getByText('demo', { exact: true }).waitFor();

    const perfil = p.getByRole('region', { name: 'Perfil del negocio' });
    await perfil.getByLabel('Nombre comercial').fill('  Préstamos La Esquina ');
    await perfil.getByLabel('Eslogan del ticket').fill('¡Gracias por su pago puntual!');
    await perfil.getByRole('button', { name: 'Guardar datos' }).click();
    await aviso(p, 'Datos del negocio guardados.');
    assert.equal(await perfil.getByLabel('Nombre comercial').inputValue(), 'Préstamos La Esquina');
    // The side bar follows the saved trade name.
    await p.getByText('Préstamos La Esquina', { exact: true }).first().waitFor();
    await perfil.getByRole('button', { name: 'Guardar datos' }).click();
    await aviso(p, 'No hay cambios que guardar.');

    // A logo: uploaded, shown and removed.
    // A real 800 × 600 picture, drawn by the page itself; the upload scales it to 400 px.
    const png = Buffer.from(
      await p.evaluate(() => {
        const c = document.createElement('canvas');
        c.width = 800;
        c.height = 600;
        const g = c.getContext('2d');
        g.fillStyle = '#0f766e';
        g.fillRect(0, 0, 800, 600);
        g.fillStyle = '#fff';
        g.font = 'bold 160px sans-serif';
        g.fillText('LE', 240, 360);
        return c.toDataURL('image/png').split(',')[1];
      }),
      'base64',
    );
    const logo = p.getByRole('region', { name: 'Logotipo' });
    await logo.getByLabel('Archivo del logo').setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: png });
    await aviso(p, 'Logo guardado.');
    await logo.getByRole('img', { name: 'Logo del negocio' }).waitFor();
    await logo.getByRole('button', { name: 'Cambiar logo' }).waitFor();
    await mirar(p, 'administracion-negocio-ancho-claro');
    await logo.getByRole('button', { name: 'Quitar logo' }).click();
    await aviso(p, 'Logo quitado.');
    await logo.getByText('Sin logo').waitFor();

    await pestana(p, 'Cobranza').click();
    await p.waitForFunction(() => location.hash.includes('ver=cobranza'));
    const semana = p.getByRole('region', { name: 'Semana de cobro' });
    await semana.getByText(/^Periodo de hoy: del /).waitFor();
    await p.getByRole('button', { name: 'Guardar ajustes' }).click();
    await aviso(p, 'No hay cambios que guardar.');

    // Repeated payment forms are refused before anything is sent.
    const formas = p.getByRole('region', { name: 'Formas de pago' });
    await formas.getByRole('button', { name: 'Agregar forma de pago' }).click();
    await formas.getByLabel('Forma de pago 2').fill('EFECTIVO');
    await p.getByRole('button', { name: 'Guardar ajustes' }).click();
    await p.getByRole('alert').filter({ hasText: 'Hay formas de pago repetidas.' }).waitFor();
    await formas.getByLabel('Forma de pago 2').fill('Transferencia');

    const diaAntes = Number(await semana.getByLabel('Día de cobro').inputValue());
    const nuevoDia = (diaAntes + 3) % 7;
    await semana.getByLabel('Día de cobro').selectOption(String(nuevoDia));
    await p.getByLabel('Moneda').selectOption('EUR');
    await p.getByRole('button', { name: 'Guardar ajustes' }).click();
    const confirmar = p.getByRole('dialog', { name: '¿Cambiar la semana de cobro?' });
    await confirmar.getByText(/^El día de cobro pasa al/).waitFor();
    assert.equal(await confirmar.getByText(/^El periodo será de/).count(), 0);
    await mirar(p, 'administracion-cobranza-confirmar-ancho-claro');
    await confirmar.getByRole('button', { name: 'Sí, cambiar' }).click();
    await aviso(p, /^Se movió el próximo cobro de \d+ cliente\(s\) al nuevo día\.$/);
    await confirmar.waitFor({ state: 'detached' });
    // Stored values come back: the suggested payment is now shown in euros.
    await p.getByText('(hoy €250.00).', { exact: false }).waitFor();
    assert.equal(await formas.getByLabel('Forma de pago 2').inputValue(), 'Transferencia');

    // What the rest of the program reads: the membership's business.
    const token = await tokenAdministrador();
    const empresa = (await (await fetch(`${servicio.url}/rest/v1/miembros?select=empresa:empresas(id,moneda,dia_cobro,formas_pago)`, {
      headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
    })).json())[0].empresa;
    assert.deepEqual({ moneda: empresa.moneda, dia: empresa.dia_cobro, formas: empresa.formas_pago }, { moneda: 'EUR', dia: nuevoDia, formas: ['Efectivo', 'Transferencia'] });

    // Only the closing hour: the question speaks of the period only.
    await semana.getByLabel(/^Cierre automático/).fill('20:30');
    await p.getByRole('button', { name: 'Guardar ajustes' }).click();
    await confirmar.getByText(/^El periodo será de/).waitFor();
    assert.equal(await confirmar.getByText(/^El día de cobro pasa al/).count(), 0);
    await confirmar.getByRole('button', { name: 'Cancelar' }).click();
    await mirar(p, 'administracion-cobranza-ancho-claro');
    assert.deepEqual(errores, []);
    await p.context().close();
  });

  test('Usuarios: un código de invitación, el colaborador entra, se le limitan permisos y el servicio lo rechaza', async () => {
    const { p, errores } = await entrarAdministrador();
    await irA(p, '/administracion?ver=usuarios');
    const tabla = p.locator('table');
    await tabla.getByText('(tú)').waitFor();
    await tabla.getByRole('cell', { name: /^cobrador/ }).waitFor();

    await p.getByRole('button', { name: 'Generar código' }).click();
    const generar = p.getByRole('dialog', { name: 'Generar código de invitación' });
    assert.equal(await generar.getByLabel('Rol del colaborador').inputValue(), 'cajero');
    await generar.getByRole('button', { name: 'Generar código' }).click();
    const listo = p.getByRole('dialog', { name: 'Código listo' });
    const codigo = (await listo.getByLabel('Código de invitación').innerText()).trim();
    assert.match(codigo, /^[A-Z0-9]{4}-[A-Z0-9]{4}$/);
    const mensaje = await listo.locator('pre').innerText();
    assert.match(mensaje, /^Te invito a unirte a .+ en Tandara Morvik como Cajero\./);
    assert.ok(mensaje.endsWith(`3. Escribe este código (sirve una sola vez): ${codigo}`));
    await mirar(p, 'administracion-codigo-listo-ancho-claro');
    await listo.getByRole('button', { name: 'Copiar mensaje' }).click();
    await aviso(p, 'Mensaje con el enlace y el código copiado. Pégalo donde quieras.');
    assert.equal(await p.evaluate(() => navigator.clipboard.readText()), mensaje);
    await listo.getByRole('button', { name: 'Listo' }).click();
    await p.getByText(codigo, { exact: true }).waitFor();

    // The collaborator joins with the code on a narrow window and signs in.
    const col = await nuevaPagina(ANGOSTA, 'dark');
    await col.p.getByRole('button', { name: 'Unirme a una empresa ya creada' }).click();
    await col.p.getByLabel('Código de invitación').pressSequentially(codigo.replace('-', '').toLowerCase());
    for (const [etiqueta, valor] of Object.entries({ 'Tu nombre': 'Félix Mora', 'Elige tu usuario': 'felix', Contraseña: 'clave-felix-1', 'Repite la contraseña': 'clave-felix-1' }))
      await col.p.getByLabel(etiqueta, { exact: true }).fill(valor);
    await col.p.getByRole('button', { name: 'Unirme y entrar' }).click();
    await col.p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
    // A collaborator reaches none of the administration.
    await irA(col.p, '/administracion?ver=usuarios');
    await col.p.getByText('Administración es solo para el administrador del negocio.').waitFor();
    await mirar(col.p, 'administracion-colaborador-angosto-oscuro');

    await p.getByRole('button', { name: 'Actualizar lista' }).click();
    const fila = tabla.getByRole('row').filter({ hasText: 'felix' });
    await fila.waitFor();
    assert.match(await fila.innerText(), /4 permiso\(s\)/);
    await fila.getByRole('button', { name: 'Editar' }).click();
    const editar = p.getByRole('dialog', { name: 'Editar a felix' });
    await editar.getByLabel('Dar de alta clientes y editar sus datos').uncheck();
    await mirar(p, 'administracion-editar-miembro-ancho-claro');
    await editar.getByRole('button', { name: 'Guardar' }).click();
    await aviso(p, 'Usuario guardado.');
    await editar.waitFor({ state: 'detached' });
    await fila.getByText('3 permiso(s)').waitFor();

    // Refused by the service itself, not only hidden on the page.
    const correo = nucleo.correoDeAcceso('demo', 'felix');
    const token = await entrarDirecto(servicio, correo, 'clave-felix-1');
    const empresa = (await procedimiento(servicio, await tokenAdministrador(), 'administracion_ajustes', { p_empresa: await empresaDemo() })).codigo;
    assert.equal(empresa, 'demo');
    await assert.rejects(
      procedimiento(servicio, token, 'clientes_crear', {
        p_empresa: await empresaDemo(), p_solicitud: crypto.randomUUID(), p_datos: { nombre: 'Nadie' },
        p_credito: { fecha: '2026-01-05', frecuencia_pago: 'Semanal', capital: 100, entrega: 'Efectivo' },
      }),
      /No tienes permiso para: Dar de alta clientes y editar sus datos\./,
    );
    await assert.rejects(procedimiento(servicio, token, 'usuarios_lista', { p_empresa: await empresaDemo() }), /Solo el administrador del negocio puede hacer esto\./);

    // A new password for the collaborator.
    await fila.getByRole('button', { name: 'Contraseña' }).click();
    const clave = p.getByRole('dialog', { name: 'Contraseña nueva para felix' });
    await clave.getByLabel('Contraseña nueva').fill('otra-clave-9');
    await clave.getByLabel('Repítela').fill('otra-clave-9');
    await clave.getByRole('button', { name: 'Guardar contraseña' }).click();
    await aviso(p, 'Contraseña nueva para felix.');
    await entrarDirecto(servicio, correo, 'otra-clave-9');
    // The administrator's own row offers no password button.
    const propia = tabla.getByRole('row').filter({ hasText: '(tú)' });
    assert.equal(await propia.getByRole('button', { name: 'Contraseña' }).count(), 0);
    // and its edit dialog offers only the full name.
    await propia.getByRole('button', { name: 'Editar' }).click();
    const yo = p.getByRole('dialog', { name: /^Editar a / });
    await yo.getByLabel('Nombre completo').waitFor();
    assert.equal(await yo.getByLabel('Rol', { exact: true }).count(), 0);
    assert.equal(await yo.getByText('Puede entrar').count(), 0);
    await yo.getByRole('button', { name: 'Cancelar' }).click();
    await yo.waitFor({ state: 'detached' });

    // A collaborator created by hand.
    await p.getByRole('button', { name: 'Crear manual' }).click();
    const nuevo = p.getByRole('dialog', { name: 'Nuevo usuario' });
    await nuevo.getByLabel('Usuario', { exact: true }).fill('Juan.P');
    await nuevo.getByLabel('Contraseña', { exact: true }).fill('clave-juan-1');
    await nuevo.getByLabel('Repite la contraseña').fill('clave-juan-1');
    await nuevo.getByLabel('Rol', { exact: true }).selectOption('administrador');
    assert.equal(await nuevo.getByText('Qué puede hacer').count(), 0);
    await nuevo.getByLabel('Rol', { exact: true }).selectOption('cajero');
    await nuevo.getByText('Qué puede hacer').waitFor();
    await nuevo.getByRole('button', { name: 'Crear usuario' }).click();
    await aviso(p, 'Usuario "juan.p" creado. Ya puede entrar con el código demo.');
    await tabla.getByRole('row').filter({ hasText: 'juan.p' }).waitFor();

    // A pending code deleted.
    await p.getByRole('button', { name: 'Generar código' }).click();
    await generar.getByRole('button', { name: 'Generar código' }).click();
    const otro = (await listo.getByLabel('Código de invitación').innerText()).trim();
    await listo.getByRole('button', { name: 'Listo' }).click();
    await p.getByRole('listitem').filter({ hasText: otro }).getByRole('button', { name: 'Eliminar código' }).click();
    await aviso(p, `Código ${otro} eliminado.`);
    await mirar(p, 'administracion-usuarios-ancho-claro');
    assert.deepEqual([...errores, ...col.errores], []);
    await col.p.context().close();
    await p.context().close();
  });

  test('Clasific.: agregar, renombrar, eliminar con su pregunta y eliminar todas', async () => {
    const { p, errores } = await entrarAdministrador();
    await irA(p, '/administracion?ver=clasificaciones');
    const tarjeta = p.getByRole('region', { name: 'Clasificaciones de clientes' });
    await tarjeta.getByText('Mercado', { exact: true }).waitFor();
    const agregar = tarjeta.getByRole('button', { name: 'Agregar' });
    await tarjeta.getByLabel('Nueva clasificación').fill('   ');
    assert.equal(await agregar.isDisabled(), true);
    await tarjeta.getByLabel('Nueva clasificación').fill(' Abarrotes ');
    await agregar.click();
    await aviso(p, 'Clasificación "Abarrotes" agregada.');
    assert.equal(await tarjeta.getByLabel('Nueva clasificación').inputValue(), '');
    await tarjeta.getByRole('button', { name: 'Editar Abarrotes' }).click();
    await tarjeta.getByLabel('Nuevo nombre').fill('Abarrotes Don Pepe');
    await tarjeta.getByRole('button', { name: 'Guardar' }).click();
    await aviso(p, 'Clasificación actualizada.');
    await tarjeta.getByText('Abarrotes Don Pepe', { exact: true }).waitFor();
    await tarjeta.getByLabel('Nueva clasificación').fill('mercado');
    await agregar.click();
    await tarjeta.getByRole('alert').filter({ hasText: 'Ya existe una clasificación con ese nombre.' }).waitFor();
    await tarjeta.getByLabel('Nueva clasificación').fill('');
    await mirar(p, 'administracion-clasificaciones-ancho-claro');

    const preguntas = [];
    p.on('dialog', (d) => {
      preguntas.push(d.message());
      void d.accept();
    });
    const fila = tarjeta.getByRole('listitem').filter({ hasText: /^Mercado/ });
    const clientes = Number(/(\d+) cliente/.exec(await fila.innerText())[1]);
    await tarjeta.getByRole('button', { name: 'Eliminar Mercado' }).click();
    await aviso(p, 'Clasificación eliminada.');
    assert.equal(preguntas[0], `¿Eliminar "Mercado"? Sus ${clientes} cliente(s) quedarán sin clasificación (General).`);
    await tarjeta.getByRole('button', { name: 'Eliminar todas' }).click();
    await aviso(p, 'Se eliminaron todas las clasificaciones.');
    assert.equal(preguntas[1], '¿Eliminar todas las 3 clasificaciones? Todos los clientes quedarán en General.');
    await tarjeta.getByText('Todavía no hay clasificaciones.').waitFor();
    assert.deepEqual(errores, []);
    await p.context().close();
  });

  test('Bitácora: lo hecho en esta prueba, con quién y qué cambió; filtros y "Ver más antiguos"', async () => {
    const { p, errores } = await entrarAdministrador();
    await irA(p, '/administracion?ver=bitacora');
    const tabla = p.locator('table');
    const primera = tabla.locator('tbody tr').first();
    await primera.waitFor();
    assert.match(await primera.innerText(), /Borró una clasificación/);
    const ajustes = tabla.locator('tbody tr').filter({ hasText: 'Cambió ajustes del negocio' }).filter({ hasText: 'Moneda' });
    await ajustes.first().waitFor();
    const texto = await ajustes.first().innerText();
    assert.match(texto, /Moneda:\s*MXN\s*→\s*EUR/);
    assert.match(texto, /Clientes con el cobro movido al nuevo día:\s*\d+/);
    assert.match(texto, /Formas de pago:\s*Efectivo\s*→\s*Efectivo, Transferencia/);
    const permisos = tabla.locator('tbody tr').filter({ hasText: 'Editó un usuario' }).first();
    assert.match(await permisos.innerText(), /Usuario:\s*felix/);
    await mirar(p, 'administracion-bitacora-ancho-claro');

    // More than one page of the demo's history.
    const filas = () => tabla.locator('tbody tr').count();
    assert.equal(await filas(), 200);
    await p.getByRole('button', { name: 'Ver más antiguos' }).click();
    await p.waitForFunction(() => document.querySelectorAll('table tbody tr').length > 200);

    // By user: the demo collaborator's own actions only.
    await p.getByLabel('Usuario', { exact: true }).selectOption('cobrador');
    await p.waitForFunction(() => [...document.querySelectorAll('table tbody tr td:nth-child(2)')].every((td) => td.textContent === 'cobrador'));
    await p.getByLabel('Usuario', { exact: true }).selectOption('');
    // By client, through its suggestion.
    const token = await tokenAdministrador();
    const [cliente] = await (await fetch(`${servicio.url}/rest/v1/clientes?select=id,nombre&order=id&limit=1`, {
      headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
    })).json();
    await p.getByLabel('Cliente', { exact: true }).fill('Ana sin elegir');
    await p.getByLabel('Cliente', { exact: true }).fill(`${cliente.id} · ${cliente.nombre}`);
    await p.waitForFunction(
      (c) => [...document.querySelectorAll('table tbody tr')].every((tr) => tr.textContent.includes(`#${c.id} ${c.nombre}`)),
      cliente,
    );
    await p.getByLabel('Desde', { exact: true }).fill('2000-01-01');
    await p.getByLabel('Hasta', { exact: true }).fill('2000-01-02');
    await p.getByText('No hay cambios con esos filtros.').waitFor();
    assert.deepEqual(errores, []);
    await p.context().close();
  });

  test('Actualización: la búsqueda manual abre el diálogo con la versión publicada y sus estados', async () => {
    const carpeta = join(servicio.datos, 'versiones', 'windows');
    mkdirSync(carpeta, { recursive: true });
    writeFileSync(
      join(carpeta, 'ultima.json'),
      JSON.stringify({ version: '2.0.17', build: 2000017, instalador: 'windows/Tandara_2.0.17.exe', notas: 'Cobranza más rápida\nArreglos en tickets', bytes: 15728640 }),
    );
    const { p, errores } = await entrarAdministrador();
    await irA(p, '/administracion');
    await p.getByRole('region', { name: 'Aplicación' }).getByRole('button', { name: 'Buscar actualización' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Hay una versión nueva' });
    await dialogo.getByText('Versión 2.0.17 · 15.0 MB').waitFor();
    await dialogo.getByText('Tienes la 2.0.16').waitFor();
    await dialogo.getByText('Novedades').waitFor();
    await mirar(p, 'administracion-actualizacion-ancho-claro');
    const ventana = p.context().waitForEvent('page');
    await dialogo.getByRole('button', { name: 'Descargar instalador' }).click();
    const descarga = await ventana;
    assert.match(descarga.url(), /\/storage\/v1\/object\/public\/versiones\/windows\/Tandara_2\.0\.17\.exe\?v=2000017&download=Tandara_2\.0\.17_x64-setup\.exe$/);
    await descarga.close();
    await dialogo.getByText(/^La descarga se abrió en tu navegador/).waitFor();
    await dialogo.getByRole('button', { name: 'Descargar otra vez' }).waitFor();
    await dialogo.getByRole('button', { name: 'Después' }).click();
    await dialogo.waitFor({ state: 'detached' });

    // Nothing newer, then nothing published: a notice each, from the user menu.
    writeFileSync(join(carpeta, 'ultima.json'), JSON.stringify({ version: '2.0.16', build: 2000016, instalador: 'windows/x.exe' }));
    await p.getByRole('button', { name: /^Menú de / }).first().click();
    await p.getByRole('menuitem', { name: 'Buscar actualización' }).click();
    await aviso(p, 'Ya tienes la versión más reciente (2.0.16).');
    rmSync(join(carpeta, 'ultima.json'));
    await p.getByRole('button', { name: /^Menú de / }).first().click();
    await p.getByRole('menuitem', { name: 'Buscar actualización' }).click();
    await aviso(p, 'Versión 2.0.16 · No hay actualización publicada todavía.');
    assert.deepEqual(errores, []);
    await p.context().close();
  });

  test('cada pestaña en ventana angosta y en tema oscuro', async () => {
    for (const [vista, tema, nombre] of [[ANGOSTA, 'light', 'angosto-claro'], [ANGOSTA, 'dark', 'angosto-oscuro'], [ANCHA, 'dark', 'ancho-oscuro']]) {
      const { p, errores } = await entrarAdministrador(vista, tema);
      for (const ver of ['negocio', 'cobranza', 'usuarios', 'clasificaciones', 'caja', 'bitacora']) {
        await irA(p, `/administracion?ver=${ver}`);
        await p.waitForFunction((v) => document.querySelector(`[role=tab][data-state=active]`)?.id.endsWith(v), ver);
        await p.waitForFunction(() => !document.querySelector('[role=status] .animate-spin'));
        await mirar(p, `administracion-${ver}-${nombre}`);
      }
      // Nothing is wider than the window.
      assert.equal(await p.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), true);
      assert.deepEqual(errores, []);
      await p.context().close();
    }
  });
});
