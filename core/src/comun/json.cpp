/*
 * Reads numbers leniently from JSON values or text, and builds a JSON tree by pulling tokens from
 * a reader. The tree builder looks at the class of the next value, consumes it, and calls itself
 * for the contents of arrays and objects.
 */
#include "comun/json.hpp"

#include "comun/lectura.hpp"

#include <cstdlib>
#include <stdexcept>

namespace nucleo {

double numeroDe(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_string()) return numeroDeTexto(j.get_ref<const std::string&>());
  // Null, arrays and objects count as 0.
  return 0;
}

double numeroDeTexto(const std::string& t) {
  char* fin = nullptr;
  double v = std::strtod(t.c_str(), &fin);
  // A leading number is enough: "12abc" gives 12, while "abc", an empty text or an overflowing
  // "1e999" gives 0.
  if (fin == t.c_str() || !std::isfinite(v)) return 0;
  return v;
}

Json arbolDeTexto(LectorJson& l) {
  using K = LectorJson::Clase;
  switch (l.clase()) {
    case K::nulo: l.nulo(); return Json();
    case K::booleano: return Json(l.booleano());
    case K::texto: return Json(l.texto());
    case K::numero: {
      const auto n = l.numero();
      // Integers keep their own type because a double cannot hold them all exactly,
      // 9007199254740993 for instance.
      switch (n.tipo) {
        case LectorJson::Numero::Tipo::entero: return Json(static_cast<Json::number_integer_t>(n.entero));
        case LectorJson::Numero::Tipo::sinSigno: return Json(static_cast<Json::number_unsigned_t>(n.sinSigno));
        case LectorJson::Numero::Tipo::real: return Json(static_cast<Json::number_float_t>(n.real));
      }
      return Json();
    }
    case K::arreglo: {
      LectorJson::Nivel nivel(l);
      Json r = Json::array();
      l.abrirArreglo();
      bool primero = true;
      while (l.siguienteElemento(primero)) r.push_back(arbolDeTexto(l));
      return r;
    }
    case K::objeto: {
      LectorJson::Nivel nivel(l);
      Json r = Json::object();
      auto& objeto = r.get_ref<Json::object_t&>();
      l.abrirObjeto();
      bool primero = true;
      std::string_view clave;
      while (l.siguienteClave(primero, clave)) {
        std::string k(clave);  // the key may live in the reader's own buffer
        // A repeated key overwrites the earlier value, so the last one stays.
        objeto[std::move(k)] = arbolDeTexto(l);
      }
      return r;
    }
  }
  return Json();
}

namespace lectura {
// Mirrors the wording of nlohmann's type error 302 but throws std::invalid_argument, which a
// handler for Json::exception does not catch.
void errorDeTipo(const char* esperado, LectorJson::Clase hallado) {
  throw std::invalid_argument(std::string("[json.exception.type_error.302] type must be ") + esperado +
                              ", but is " + LectorJson::nombreDe(hallado));
}
}  // namespace lectura

}  // namespace nucleo
