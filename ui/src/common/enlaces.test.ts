import { afterEach, describe, expect, it, vi } from 'vitest';
import { abrirEnlace, destinoDeEnlace, instalarEscuchaDeEnlaces } from './enlaces';

afterEach(() => {
  delete window.tandaraPuente;
  vi.restoreAllMocks();
});

describe('destinoDeEnlace', () => {
  const pagina = 'tandara://app/index.html#/atrasados';
  it.each([
    ['https://wa.me/5215512345678', 'abrir'],
    ['HTTP://ejemplo.mx', 'abrir'],
    ['tel:+525512345678', 'abrir'],
    ['MAILTO:ana@ejemplo.mx', 'abrir'],
    ['whatsapp://send?phone=52', 'abrir'],
    ['#/clientes/17', 'nada'],
    ['/clientes', 'nada'],
    ['javascript:alert(1)', 'nada'],
    ['ftp://ejemplo.mx', 'nada'],
  ])('%s → %s', (href, esperado) => {
    expect(destinoDeEnlace(href, pagina)).toBe(esperado);
  });

  it('un enlace http del propio origen navega dentro de la ventana', () => {
    expect(destinoDeEnlace('http://127.0.0.1:8787/#/caja', 'http://127.0.0.1:8787/index.html')).toBe('nada');
    expect(destinoDeEnlace('http://127.0.0.1:9999/', 'http://127.0.0.1:8787/index.html')).toBe('abrir');
  });
});

describe('abrirEnlace', () => {
  it('dentro del programa pasa la dirección al abridor sin esperar ni avisar', async () => {
    const invocar = vi.fn(() => Promise.reject(new Error('esquema no permitido')));
    window.tandaraPuente = { plataforma: 'linux', version: '2.0.16', nube: null, invocar };
    abrirEnlace('whatsapp://send?phone=1');
    expect(invocar).toHaveBeenCalledWith('plugin:opener|open_url', { url: 'whatsapp://send?phone=1' });
    await Promise.resolve();
  });

  it('en el navegador abre otra pestaña sin referencia', () => {
    const abrir = vi.spyOn(window, 'open').mockReturnValue(null);
    abrirEnlace('https://ejemplo.mx');
    expect(abrir).toHaveBeenCalledWith('https://ejemplo.mx', '_blank', 'noopener,noreferrer');
  });
});

describe('instalarEscuchaDeEnlaces', () => {
  it('dentro del programa cancela el clic en un enlace externo y lo abre afuera', () => {
    const invocar = vi.fn(async () => null);
    window.tandaraPuente = { plataforma: 'linux', version: '2.0.16', nube: null, invocar };
    const doc = document.implementation.createHTMLDocument('x');
    instalarEscuchaDeEnlaces(doc);
    doc.body.innerHTML = '<a href="tel:5512345678"><span id="dentro">Llamar</span></a><a id="interno" href="#/caja">Caja</a>';
    const externo = new MouseEvent('click', { bubbles: true, cancelable: true });
    doc.getElementById('dentro')!.dispatchEvent(externo);
    expect(externo.defaultPrevented).toBe(true);
    expect(invocar).toHaveBeenCalledWith('plugin:opener|open_url', { url: 'tel:5512345678' });
    const interno = new MouseEvent('click', { bubbles: true, cancelable: true });
    doc.getElementById('interno')!.dispatchEvent(interno);
    expect(interno.defaultPrevented).toBe(false);
  });

  it('en el navegador no instala nada', () => {
    const doc = document.implementation.createHTMLDocument('x');
    const agregar = vi.spyOn(doc, 'addEventListener');
    instalarEscuchaDeEnlaces(doc);
    expect(agregar).not.toHaveBeenCalled();
  });
});
