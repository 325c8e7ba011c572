// Exposes every registered rule under its own name, and every constant table as a value,
// once the runtime is ready. Arguments cross as JSON text written straight into the
// module's memory; the answer is decoded from it.
(function () {
  var anterior = Module['onRuntimeInitialized'];
  var codificador = new TextEncoder();
  var decodificador = new TextDecoder();

  function salida() {
    var inicio = Module['_nucleo_salida']();
    var largo = Module['_nucleo_largo_salida']();
    // HEAPU8 is read after the call: the memory may have grown during it.
    return decodificador.decode(HEAPU8.subarray(inicio, inicio + largo));
  }

  function llamar(indice, args) {
    var texto = JSON.stringify(args);
    // UTF-8 takes at most three bytes per UTF-16 unit.
    var capacidad = texto.length * 3;
    var inicio = Module['_nucleo_entrada'](capacidad);
    var escritos = codificador.encodeInto(texto, HEAPU8.subarray(inicio, inicio + capacidad)).written;
    var estado = Module['_nucleo_llamar'](indice, escritos);
    var r = salida();
    if (estado !== 0) throw new Error(r);
    return JSON.parse(r);
  }

  Module['onRuntimeInitialized'] = function () {
    Module['_nucleo_catalogo']();
    var catalogo = JSON.parse(salida());
    catalogo.reglas.forEach(function (nombre, indice) {
      Module[nombre] = function () {
        return llamar(indice, Array.prototype.slice.call(arguments));
      };
    });
    Object.keys(catalogo.constantes).forEach(function (nombre) {
      Module[nombre] = Object.freeze(catalogo.constantes[nombre]);
    });
    if (anterior) anterior();
  };
})();
