// The bridge between JavaScript and the rules. exportar.js writes the JSON text of the
// arguments straight into this module's memory (TextEncoder.encodeInto into the buffer that
// nucleo_entrada gives), calls the rule by its position in the registry, and decodes the
// answer from memory: no copies through embind's strings on either side.
#include "modulo/registro.hpp"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <exception>
#include <string>

namespace {

std::string entrada;
std::string salida;

std::string catalogo() {
  using nucleo::Json;
  Json reglas = Json::array();
  for (const auto& r : nucleo::reglasDeTexto()) reglas.push_back(std::string(r.nombre));
  Json constantes = Json::object();
  for (const auto& [nombre, valor] : nucleo::constantes()) constantes[nombre] = valor;
  return Json{{"reglas", reglas}, {"constantes", constantes}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

extern "C" {

// A buffer of at least `capacidad` bytes for the next call's arguments.
EMSCRIPTEN_KEEPALIVE char* nucleo_entrada(std::size_t capacidad) {
  if (entrada.size() < capacidad) entrada.resize(capacidad);
  return entrada.data();
}

// Runs rule number `regla` over the first `largo` bytes of the buffer. 0: the answer is in
// nucleo_salida(); 1: the rule refused and nucleo_salida() holds its message.
EMSCRIPTEN_KEEPALIVE int nucleo_llamar(int regla, std::size_t largo) {
  try {
    const auto& lista = nucleo::reglasDeTexto();
    if (regla < 0 || static_cast<std::size_t>(regla) >= lista.size()) throw std::out_of_range("Regla desconocida");
    salida = lista[static_cast<std::size_t>(regla)].llamar(std::string_view(entrada.data(), largo));
    return 0;
  } catch (const std::exception& e) {
    salida = e.what();
    return 1;
  }
}

EMSCRIPTEN_KEEPALIVE const char* nucleo_salida() { return salida.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t nucleo_largo_salida() { return salida.size(); }

EMSCRIPTEN_KEEPALIVE int nucleo_catalogo() {
  salida = catalogo();
  return 0;
}

}  // extern "C"
