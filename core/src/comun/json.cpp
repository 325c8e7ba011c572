#include "comun/json.hpp"

#include "comun/lectura.hpp"

#include <cstdlib>
#include <stdexcept>

namespace nucleo {

double numeroDe(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_string()) return numeroDeTexto(j.get_ref<const std::string&>());
  return 0;
}

double numeroDeTexto(const std::string& t) {
  char* fin = nullptr;
  double v = std::strtod(t.c_str(), &fin);
  if (fin == t.c_str() || !std::isfinite(v)) return 0;
  return v;
}

namespace lectura {
void errorDeTipo(const char* esperado, LectorJson::Clase hallado) {
  throw std::invalid_argument(std::string("[json.exception.type_error.302] type must be ") + esperado +
                              ", but is " + LectorJson::nombreDe(hallado));
}
}  // namespace lectura

}  // namespace nucleo
