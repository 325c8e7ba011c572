#pragma once
// Errors that reach the client in PostgREST's shape {code, message, details, hint}.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace nube {

using Json = nlohmann::json;
using JsonOrdenado = nlohmann::ordered_json;

struct ErrorServicio : std::runtime_error {
  ErrorServicio(int estado, std::string codigo, std::string mensaje, Json detalles = nullptr,
                Json pista = nullptr)
      : std::runtime_error(mensaje), estado(estado), codigo(std::move(codigo)),
        mensaje(std::move(mensaje)), detalles(std::move(detalles)), pista(std::move(pista)) {}
  int estado;
  std::string codigo;
  std::string mensaje;
  Json detalles;
  Json pista;

  Json cuerpo() const {
    return Json{{"code", codigo}, {"details", detalles}, {"hint", pista}, {"message", mensaje}};
  }
};

// A business rule refused the operation; the Spanish sentence is shown to the user as is.
struct Rechazo : ErrorServicio {
  explicit Rechazo(std::string mensaje) : ErrorServicio(400, "P0001", std::move(mensaje)) {}
};

// The caller may not do this; the sentence says why (it avoids the words the interface
// replaces by its own generic text).
struct Prohibido : ErrorServicio {
  explicit Prohibido(std::string mensaje) : ErrorServicio(403, "42501", std::move(mensaje)) {}
};

// A value of the wrong form in a filter or a parameter.
inline ErrorServicio valorInvalido(const std::string& tipo, const std::string& valor) {
  return ErrorServicio(400, "22P02", "invalid input syntax for type " + tipo + ": \"" + valor + "\"");
}

}  // namespace nube
