// Injected by the desktop program before any page script, only into tandara://app.
(() => {
  'use strict';
  if (window.tandaraPuente) return;
  const configuracion = __CONFIGURACION__;
  const canal = window.webkit.messageHandlers.tandara;
  const ESQUEMAS_EXTERNOS = /^(https?|mailto|tel):/i;

  // One call at a time reaches the host, in the order the page made them.
  let cola = Promise.resolve();
  const invocar = (comando, argumentos = {}) => {
    let mensaje;
    try {
      mensaje = JSON.stringify({ comando: String(comando), argumentos: argumentos ?? {} });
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
