// Sign-in and access end to end: Debian's Chromium against the real cloud service.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { abrirNavegador, capturar, esperarEnPagina } from './navegador.mjs';
import { codigoDelCorreo, entrarDirecto, iniciarServicio, procedimiento } from './servicio.mjs';

let servicio;
let navegador;

before(async () => {
  servicio = await iniciarServicio();
  navegador = await abrirNavegador();
});

after(async () => {
  await navegador?.close();
  await servicio?.detener();
});

async function nuevaPagina(vista = { width: 1280, height: 800 }) {
  const contexto = await navegador.newContext({ viewport: vista });
  const pagina = await contexto.newPage();
  pagina.on('pageerror', (e) => console.error('error de la página:', e.message));
  await pagina.goto(servicio.url);
  return pagina;
}

async function abrirMenuUsuario(pagina) {
  await pagina.getByRole('button', { name: /^Menú de / }).first().click();
}

async function cerrarSesion(pagina) {
  await abrirMenuUsuario(pagina);
  await pagina.getByRole('menuitem', { name: 'Cerrar sesión' }).click();
  await pagina.getByText('Tu cobranza,').waitFor();
}

async function llenar(pagina, campos) {
  for (const [etiqueta, valor] of Object.entries(campos)) await pagina.getByLabel(etiqueta, { exact: true }).fill(valor);
}

// Creates a business through the e-mail code, as a newcomer would.
async function crearEmpresa(pagina, { dueno, empresa, correo, contrasena }) {
  await pagina.getByRole('button', { name: 'Crear empresa' }).click();
  const previos = servicio.correos().filter((m) => m.para === correo).length;
  await llenar(pagina, {
    'Tu nombre': dueno,
    'Nombre de tu empresa': empresa,
    'Tu correo electrónico': correo,
    Contraseña: contrasena,
    'Repite la contraseña': contrasena,
  });
  await pagina.getByRole('button', { name: 'Enviar código a mi correo' }).click();
  await pagina.getByRole('heading', { name: 'Confirma tu correo' }).waitFor();
  const reenvio = pagina.getByRole('button', { name: /^Mandar otro código en \d+ s$/ });
  assert.equal(await reenvio.isDisabled(), true);
  const segundos = async () => Number(/en (\d+) s/.exec(await reenvio.textContent())[1]);
  const antes = await segundos();
  assert.ok(antes <= 60 && antes >= 55, String(antes));
  // Each step is its own one-second timer after a render, so a busy machine stretches it a
  // little: wait for two steps down, and they must not come faster than one a second.
  const desde = Date.now();
  while ((await segundos()) > antes - 2 && Date.now() - desde < 15_000) await pagina.waitForTimeout(50);
  const tardo = Date.now() - desde;
  assert.ok((await segundos()) <= antes - 2, 'la cuenta regresiva baja cada segundo');
  assert.ok(tardo >= 900, `bajó dos pasos en ${tardo} ms`);
  const codigo = await codigoDelCorreo(servicio, correo.toLowerCase(), previos);
  await pagina.getByLabel('Código del correo').fill(codigo);
  await pagina.getByRole('button', { name: 'Crear empresa y entrar' }).click();
}

const ana = { dueno: 'Ana López', empresa: 'Créditos Ana', correo: 'ana@ejemplo.mx', contrasena: 'secreta-ana-1' };

describe('acceso', { concurrency: false }, () => {
  test('crear una empresa con el código del correo, salir y volver a entrar como administrador', async () => {
    const p = await nuevaPagina();
    await capturar(p, 'acceso-portada');
    await crearEmpresa(p, ana);
    await p.getByRole('button', { name: /^Menú de / }).first().waitFor({ timeout: 15_000 });
    await capturar(p, 'armazon-administrador');
    assert.equal(await p.evaluate(() => localStorage.getItem('tandara.acceso.via')), 'correo');
    // The registration client never leaves its session behind.
    assert.equal(await p.evaluate(() => localStorage.getItem('tandara-registro')), null);
    await cerrarSesion(p);
    await esperarEnPagina(p, () => localStorage.getItem('tandara.empresaSeleccionada'), null);

    await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
    await llenar(p, { 'Correo electrónico': ana.correo, Contraseña: 'otra-cosa-99' });
    await p.getByRole('button', { name: 'Entrar' }).click();
    await p.getByRole('alert').filter({ hasText: 'Correo o contraseña incorrectos.' }).waitFor();
    assert.equal(await p.getByLabel('Correo electrónico').inputValue(), ana.correo);
    await p.getByLabel('Contraseña', { exact: true }).fill(ana.contrasena);
    await p.getByRole('button', { name: 'Entrar' }).click();
    await p.getByRole('button', { name: /^Menú de / }).first().waitFor();
    await p.context().close();
  });

  test('un colaborador se une con un código de invitación y entra con código, usuario y contraseña', async () => {
    const token = await entrarDirecto(servicio, ana.correo, ana.contrasena);
    const [miembro] = await (
      await fetch(`${servicio.url}/rest/v1/miembros?select=empresa_id,empresa:empresas(codigo)`, {
        headers: { apikey: servicio.clave, authorization: `Bearer ${token}` },
      })
    ).json();
    const invitacion = await procedimiento(servicio, token, 'invitacion_crear', { p_empresa: miembro.empresa_id, p_rol: 'cajero' });
    const codigoInvitacion = invitacion.codigo ?? invitacion;

    // A refused code shows the function's own sentence, unchanged.
    const rechazo = await (
      await fetch(`${servicio.url}/functions/v1/usuarios`, {
        method: 'POST',
        headers: { apikey: servicio.clave, 'content-type': 'application/json' },
        body: JSON.stringify({ accion: 'unirse', codigo: 'ZZZZ-9999', nombre: 'Juan Pérez', usuario: 'juan.p', contrasena: 'clave-juan-1' }),
      })
    ).json();
    assert.equal(typeof rechazo.error, 'string');

    const p = await nuevaPagina();
    await p.getByRole('button', { name: 'Unirme a una empresa ya creada' }).click();
    await p.getByLabel('Código de invitación').fill('ZZZZ-9999');
    await llenar(p, { 'Tu nombre': 'Juan Pérez', 'Elige tu usuario': 'juan.p', Contraseña: 'clave-juan-1', 'Repite la contraseña': 'clave-juan-1' });
    await p.getByRole('button', { name: 'Unirme y entrar' }).click();
    await p.getByRole('alert').filter({ hasText: rechazo.error }).waitFor();
    await p.getByLabel('Código de invitación').fill('');
    await p.getByLabel('Código de invitación').pressSequentially(String(codigoInvitacion).replace('-', '').toLowerCase());
    assert.equal(await p.getByLabel('Código de invitación').inputValue(), String(codigoInvitacion));
    await llenar(p, { 'Tu nombre': 'Juan Pérez', 'Elige tu usuario': 'Juan.P', Contraseña: 'clave-juan-1', 'Repite la contraseña': 'clave-juan-1' });
    await p.getByRole('button', { name: 'Unirme y entrar' }).click();
    await p.getByRole('button', { name: /^Menú de / }).first().waitFor({ timeout: 15_000 });
    assert.equal(await p.evaluate(() => localStorage.getItem('tandara.acceso.via')), 'codigo');
    assert.equal(await p.evaluate(() => localStorage.getItem('tandara.acceso.codigo')), miembro.empresa.codigo);
    await capturar(p, 'armazon-colaborador');
    await cerrarSesion(p);

    // The sign-in view remembers the kind and the code; blanks and capitals do not matter.
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
    assert.equal(await p.getByRole('tab', { name: 'Colaborador' }).getAttribute('aria-selected'), 'true');
    assert.equal(await p.getByLabel('Código del negocio').inputValue(), miembro.empresa.codigo);
    await llenar(p, { 'Código del negocio': `  ${miembro.empresa.codigo.toUpperCase()} `, Usuario: 'JUAN.P', Contraseña: 'clave-juan-1' });
    await capturar(p, 'acceso-entrar-colaborador');
    await p.getByRole('button', { name: 'Entrar' }).click();
    await p.getByRole('button', { name: /^Menú de / }).first().waitFor();
    await p.context().close();
  });

  test('con dos empresas se elige una y se puede cambiar de empresa', async () => {
    const p = await nuevaPagina();
    await crearEmpresa(p, { ...ana, empresa: 'Préstamos Ana Norte' });
    await p.getByRole('heading', { name: 'Elige la empresa' }).waitFor({ timeout: 15_000 });
    await capturar(p, 'selector-empresa');
    await p.getByRole('button', { name: 'Préstamos Ana Norte' }).click();
    await p.getByText('Préstamos Ana Norte').first().waitFor();
    await abrirMenuUsuario(p);
    await p.getByRole('menuitem', { name: 'Cambiar de empresa' }).click();
    await p.getByRole('button', { name: 'Créditos Ana' }).click();
    await p.getByRole('button', { name: /^Menú de / }).first().waitFor();
    // The choice survives a reload.
    await p.reload();
    await p.getByRole('button', { name: /^Menú de / }).first().waitFor();
    assert.equal(await p.getByRole('heading', { name: 'Elige la empresa' }).count(), 0);
    await p.context().close();
  });

  test('cambiar la contraseña desde el menú y entrar con la nueva', async () => {
    const p = await nuevaPagina();
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
    await p.getByRole('tab', { name: 'Administrador' }).click();
    await llenar(p, { 'Correo electrónico': ana.correo, Contraseña: ana.contrasena });
    await p.getByRole('button', { name: 'Entrar' }).click();
    const elegir = p.getByRole('button', { name: 'Créditos Ana' });
    await Promise.race([elegir.waitFor(), p.getByRole('button', { name: /^Menú de / }).first().waitFor()]);
    if (await elegir.count()) await elegir.click();
    await abrirMenuUsuario(p);
    await p.getByRole('menuitem', { name: 'Cambiar contraseña' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Cambiar contraseña' });
    await dialogo.getByLabel('Contraseña nueva').fill(ana.contrasena);
    await dialogo.getByLabel('Repite la contraseña').fill(ana.contrasena);
    await dialogo.getByRole('button', { name: 'Guardar contraseña' }).click();
    await dialogo.getByRole('alert').filter({ hasText: 'La contraseña nueva debe ser distinta de la anterior.' }).waitFor();
    await dialogo.getByLabel('Contraseña nueva').fill('nueva-clave-ana');
    await dialogo.getByLabel('Repite la contraseña').fill('nueva-clave-ana');
    await capturar(p, 'dialogo-contrasena');
    await dialogo.getByRole('button', { name: 'Guardar contraseña' }).click();
    await p.getByText('Contraseña cambiada').waitFor();
    await dialogo.waitFor({ state: 'detached' });
    ana.contrasena = 'nueva-clave-ana';
    await cerrarSesion(p);
    await entrarDirecto(servicio, ana.correo, 'nueva-clave-ana');
    await p.context().close();
  });

  test('olvidé mi contraseña: el enlace del correo abre la vista de contraseña nueva y entra', async () => {
    const p = await nuevaPagina();
    await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
    await p.getByRole('tab', { name: 'Administrador' }).click();
    await p.getByRole('button', { name: '¿Olvidaste tu contraseña?' }).click();
    const previos = servicio.correos().filter((m) => m.para === ana.correo).length;
    await p.getByLabel('Correo electrónico').fill(ana.correo);
    await p.getByRole('button', { name: 'Enviar enlace' }).click();
    await p.getByRole('heading', { name: 'Revisa tu correo' }).waitFor();
    await p.getByText(`Si ${ana.correo} tiene cuenta, le llegará un enlace`).waitFor();

    let mensaje;
    for (let i = 0; i < 100 && !mensaje; i++) {
      mensaje = servicio.correos().filter((m) => m.para === ana.correo)[previos];
      if (!mensaje) await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok(mensaje, 'no llegó el correo de recuperación');
    const enlace = /https?:\/\/\S+?(?=[\s>"]|\.\s|\.$|$)/.exec(mensaje.texto)[0];
    await p.goto(enlace);
    const abrir = p.getByRole('link', { name: 'Abrir Tandara Morvik' });
    if (await abrir.count()) await abrir.click();
    await p.getByRole('heading', { name: 'Pon tu contraseña nueva' }).waitFor();
    await capturar(p, 'acceso-contrasena-nueva');
    await p.getByLabel('Contraseña nueva').fill('recuperada-ana-1');
    await p.getByLabel('Repite la contraseña').fill('recuperada-ana-1');
    await p.getByRole('button', { name: 'Guardar contraseña' }).click();
    await p.getByText('Contraseña cambiada').waitFor();
    const elegir = p.getByRole('heading', { name: 'Elige la empresa' });
    await Promise.race([elegir.waitFor(), p.getByRole('button', { name: /^Menú de / }).first().waitFor()]);
    const direccion = new URL(p.url());
    for (const marca of ['recuperar', 'token_hash', 'type', 'code']) assert.equal(direccion.searchParams.has(marca), false, marca);
    ana.contrasena = 'recuperada-ana-1';
    await entrarDirecto(servicio, ana.correo, ana.contrasena);
    await p.context().close();
  });

  test('un enlace de recuperación vencido deja el aviso en Iniciar sesión y limpia la dirección', async () => {
    const contexto = await navegador.newContext({ viewport: { width: 1280, height: 800 } });
    const p = await contexto.newPage();
    await p.goto(`${servicio.url}/?recuperar=1&token_hash=vencido123&type=recovery`);
    await p.getByRole('alert').filter({ hasText: 'El enlace para cambiar la contraseña venció o ya se usó. Pide uno nuevo.' }).waitFor();
    assert.equal(await p.getByRole('heading', { name: 'Iniciar sesión' }).count(), 1);
    const direccion = new URL(p.url());
    for (const marca of ['recuperar', 'token_hash', 'type']) assert.equal(direccion.searchParams.has(marca), false, marca);
    await capturar(p, 'acceso-enlace-vencido');
    await contexto.close();
  });

  test('el tema elegido se conserva al volver a abrir', async () => {
    const p = await nuevaPagina({ width: 390, height: 844 });
    await p.getByRole('button', { name: 'Cambiar a tema oscuro' }).click();
    await esperarEnPagina(p, () => document.documentElement.classList.contains('dark'), true);
    await p.reload();
    await p.getByRole('button', { name: 'Cambiar a tema claro' }).waitFor();
    await esperarEnPagina(p, () => localStorage.getItem('tandara-tema'), 'dark');
    await capturar(p, 'acceso-portada-oscuro-angosto');
    await p.context().close();
  });
});
