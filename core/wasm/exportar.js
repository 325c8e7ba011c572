// Exposes every registered rule under its own name, and every constant table as a
// value, once the runtime is ready.
(function () {
  var anterior = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function () {
    var catalogo = JSON.parse(Module['__catalogo']());
    catalogo.reglas.forEach(function (nombre) {
      Module[nombre] = function () {
        var args = JSON.stringify(Array.prototype.slice.call(arguments));
        var r = JSON.parse(Module['__llamarRegla'](nombre, args));
        if ('error' in r) throw new Error(r.error);
        return r.ok;
      };
    });
    Object.keys(catalogo.constantes).forEach(function (nombre) {
      Module[nombre] = Object.freeze(catalogo.constantes[nombre]);
    });
    if (anterior) anterior();
  };
})();
