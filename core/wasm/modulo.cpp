// The bridge between JavaScript and the rules: arguments and answers cross as JSON
// text; exportar.js turns each registered rule into a plain JavaScript function.
#include "modulo/registro.hpp"

#include <emscripten/bind.h>

#include <exception>
#include <string>

namespace {

using nucleo::Json;

std::string texto(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string llamar(const std::string& nombre, const std::string& argumentos) {
  try {
    return texto(Json{{"ok", nucleo::llamarRegla(nombre, Json::parse(argumentos))}});
  } catch (const std::exception& e) {
    return texto(Json{{"error", std::string(e.what())}});
  }
}

std::string catalogo() {
  Json reglas = Json::array();
  for (const auto& [nombre, _] : nucleo::reglas()) reglas.push_back(nombre);
  Json constantes = Json::object();
  for (const auto& [nombre, valor] : nucleo::constantes()) constantes[nombre] = valor;
  return texto(Json{{"reglas", reglas}, {"constantes", constantes}});
}

}  // namespace

EMSCRIPTEN_BINDINGS(nucleo) {
  emscripten::function("__llamarRegla", &llamar);
  emscripten::function("__catalogo", &catalogo);
}
