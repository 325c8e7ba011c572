#pragma once
// The permission keys a cashier may hold, in the interface's order. An administrator holds
// them all whatever the stored list says.
#include <string>
#include <vector>

namespace nube {

struct Permiso {
  std::string clave;
  std::string descripcion;
  bool cajeroPorDefecto;  // what a new cashier starts with
};

const std::vector<Permiso>& catalogoDePermisos();
bool esPermisoConocido(const std::string& clave);
// The label of a key ("Registrar pagos y faltas"); the key itself when unknown.
std::string etiquetaDePermiso(const std::string& clave);
std::vector<std::string> permisosDeCajeroPorDefecto();

}  // namespace nube
