// Debian's Chromium through playwright-core.
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

export const carpetaCapturas = join(dirname(fileURLToPath(import.meta.url)), 'capturas');

export async function abrirNavegador() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
}

export async function capturar(pagina, nombre) {
  mkdirSync(carpetaCapturas, { recursive: true });
  await pagina.screenshot({ path: join(carpetaCapturas, `${nombre}.png`) });
}

// What the interface stores or applies from an effect lands just after the render that shows it:
// read it until it matches (or the wait runs out) and compare only then.
export async function esperarEnPagina(pagina, leer, esperado, { espera = 10_000, mensaje } = {}) {
  const hasta = Date.now() + espera;
  let visto = await pagina.evaluate(leer);
  while (visto !== esperado && Date.now() < hasta) {
    await new Promise((r) => setTimeout(r, 50));
    visto = await pagina.evaluate(leer);
  }
  assert.equal(visto, esperado, mensaje);
}

// A page in a context of its own with the chosen theme, signed in as the business's
// administrator (by default the demo's); the page's uncaught errors are collected.
// `opciones` go to the context (downloads, locale, permissions).
export async function paginaConSesion(navegador, url, { vista, tema = 'light', opciones = {}, correo = 'admin@demo.example', contrasena = 'demo1234' } = {}) {
  const contexto = await navegador.newContext({ viewport: vista, ...opciones });
  await contexto.addInitScript((t) => localStorage.setItem('tandara-tema', t), tema);
  const p = await contexto.newPage();
  const errores = [];
  p.on('pageerror', (e) => errores.push(e.message));
  await p.goto(url);
  await p.getByRole('button', { name: 'Ya tengo cuenta' }).click();
  await p.getByRole('tab', { name: 'Administrador' }).click();
  await p.getByLabel('Correo electrónico').fill(correo);
  await p.getByLabel('Contraseña', { exact: true }).fill(contrasena);
  await p.getByRole('button', { name: 'Entrar' }).click();
  await p.getByRole('banner').getByRole('heading', { level: 1 }).waitFor({ timeout: 15_000 });
  return { p, errores, contexto };
}
