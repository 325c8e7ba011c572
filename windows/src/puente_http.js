// Loaded first by the page the Windows program serves (/anfitrion/puente.js). It defines
// window.tandaraPuente only in the tab the program opened: that address carries the secret of
// this start (?llave=…), kept for the tab in sessionStorage and taken out of the address bar.
// A tab opened by hand has no secret, so it is a plain browser page.
(() => {
  'use strict';
  if (window.tandaraPuente) return;
  const configuracion = __CONFIGURACION__;
  const CLAVE = 'tandara.anfitrion.llave';
  const ESQUEMAS_EXTERNOS = /^(https?|mailto|tel):/i;

  const parametros = new URLSearchParams(window.location.search);
  let llave = parametros.get('llave');
  try {
    if (llave) {
      window.sessionStorage.setItem(CLAVE, llave);
      parametros.delete('llave');
      const resto = parametros.toString();
      window.history.replaceState(window.history.state, '',
        window.location.pathname + (resto ? `?${resto}` : '') + window.location.hash);
    } else {
      llave = window.sessionStorage.getItem(CLAVE);
    }
  } catch {
    // Storage refused: the bridge lives as long as this page.
  }
  if (!llave) return;

  // Byte lists travel as base64: a JSON list of numbers costs the host far more to read.
  const MARCA_BYTES = '__bytes_base64__';
  const esListaDeBytes = (v) => v instanceof Uint8Array ||
    (Array.isArray(v) && v.length >= 64 && v.every((b) => Number.isInteger(b) && b >= 0 && b <= 255));
  const aBase64 = (bytes) => {
    let texto = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      texto += String.fromCharCode.apply(null, Array.prototype.slice.call(bytes, i, i + 0x8000));
    }
    return btoa(texto);
  };
  const empacar = (argumentos) => {
    if (!argumentos || typeof argumentos !== 'object' || Array.isArray(argumentos)) return argumentos;
    const copia = { ...argumentos };
    for (const [clave, valor] of Object.entries(copia)) {
      if (esListaDeBytes(valor)) copia[clave] = { [MARCA_BYTES]: aBase64(valor) };
    }
    return copia;
  };

  // One call at a time reaches the host, in the order the page made them.
  let cola = Promise.resolve();
  const invocar = (comando, argumentos = {}) => {
    let mensaje;
    try {
      mensaje = JSON.stringify({ comando: String(comando), argumentos: empacar(argumentos ?? {}) });
    } catch (error) {
      return Promise.reject(new Error(`Los argumentos del comando «${comando}» no se pueden enviar: ${error.message}`));
    }
    const llamada = cola.then(() => fetch('/anfitrion/invocar', {
      method: 'POST',
      headers: { 'content-type': 'application/json', 'x-tandara-llave': llave },
      body: mensaje,
      cache: 'no-store',
      credentials: 'omit',
    })).then(async (respuesta) => {
      const cuerpo = await respuesta.json().catch(() => null);
      if (cuerpo && cuerpo.ok) return cuerpo.valor;
      throw new Error(cuerpo && typeof cuerpo.mensaje === 'string' ? cuerpo.mensaje
        : 'No se pudo hablar con el programa Tandara Morvik.');
    });
    cola = llamada.catch(() => {});
    return llamada;
  };

  const nube = configuracion.nube
    ? Object.freeze({ url: configuracion.nube.url || window.location.origin, clave: configuracion.nube.clave })
    : null;
  Object.defineProperty(window, 'tandaraPuente', {
    value: Object.freeze({ plataforma: configuracion.plataforma, version: configuracion.version, nube, invocar }),
    enumerable: true,
  });

  // Links meant for a new window, or clicked with Ctrl or Shift, go to the system's handler.
  document.addEventListener('click', (evento) => {
    const enlace = evento.target instanceof Element ? evento.target.closest('a[href]') : null;
    if (!enlace) return;
    if (!(enlace.target === '_blank' || evento.ctrlKey || evento.shiftKey)) return;
    const direccion = enlace.href;
    if (!ESQUEMAS_EXTERNOS.test(direccion)) return;
    evento.preventDefault();
    invocar('plugin:opener|open_url', { url: direccion }).catch(() => {});
  }, true);
})();
