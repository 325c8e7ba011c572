#pragma once
// The permission keys a business's cashier can hold, with the label the member reads (in the
// service's refusals "No tienes permiso para: <etiqueta>." and in the interface), written once.
#include "comun/json.hpp"

#include <string>
#include <vector>

namespace nucleo {

struct Permiso {
  std::string clave;
  std::string descripcion;
  bool cajeroPorDefecto = false;  // what a new cashier starts with
};
NUCLEO_REGISTRO(Permiso, clave, descripcion, cajeroPorDefecto)

std::vector<Permiso> catalogoDePermisos();

}  // namespace nucleo
