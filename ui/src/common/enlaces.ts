import { puente } from './puente';

// Hands an external address (web page, tel:, mailto:, WhatsApp) to the system's handler.
export function abrirEnlace(url: string): void {
  const p = puente();
  if (p) {
    // The host's opener refuses schemes other than http, https, mailto and tel; nothing to report.
    p.invocar('plugin:opener|open_url', { url }).catch(() => undefined);
    return;
  }
  if (/^tel:/i.test(url)) {
    window.location.assign(url);
    return;
  }
  window.open(url, '_blank', 'noopener,noreferrer');
}

const externo = /^(https?:|tel:|mailto:|whatsapp:)/i;

// Decides what a click on a link with this href does inside the desktop host:
// 'abrir' hands it to abrirEnlace, 'nada' leaves the click alone.
export function destinoDeEnlace(href: string, paginaActual: string): 'abrir' | 'nada' {
  if (!externo.test(href)) return 'nada';
  if (/^https?:/i.test(href)) {
    try {
      if (new URL(href, paginaActual).origin === new URL(paginaActual).origin) return 'nada';
    } catch {
      return 'nada';
    }
  }
  return 'abrir';
}

// Installed once before the first screen, and only inside the desktop host: external links
// never navigate the window itself.
export function instalarEscuchaDeEnlaces(documento: Document = document): void {
  if (!puente()) return;
  documento.addEventListener(
    'click',
    (evento) => {
      const objetivo = evento.target;
      if (!(objetivo instanceof Element)) return;
      const enlace = objetivo.closest('a[href]');
      if (!enlace) return;
      const href = enlace.getAttribute('href') ?? '';
      if (destinoDeEnlace(href, window.location.href) === 'nada') return;
      evento.preventDefault();
      abrirEnlace(href);
    },
    true,
  );
}
