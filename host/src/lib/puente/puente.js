// Injected by the desktop program before any page script, only into tandara://app.
(() => {
  'use strict';
  if (window.tandaraPuente) return;
  const configuracion = __CONFIGURACION__;
  const canal = window.webkit.messageHandlers.tandara;
  const ESQUEMAS_EXTERNOS = /^(https?|mailto|tel):/i;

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
    const llamada = cola.then(() => canal.postMessage(mensaje)).then((texto) => {
      const respuesta = JSON.parse(texto);
      if (respuesta.ok) return respuesta.valor;
      throw new Error(respuesta.mensaje);
    });
    cola = llamada.catch(() => {});
    return llamada;
  };

  Object.defineProperty(window, 'tandaraPuente', {
    value: Object.freeze({
      plataforma: configuracion.plataforma,
      version: configuracion.version,
      nube: configuracion.nube ? Object.freeze({ ...configuracion.nube }) : null,
      invocar,
    }),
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
