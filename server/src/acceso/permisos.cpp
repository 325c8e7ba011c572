#include "acceso/permisos.hpp"

namespace nube {

const std::vector<Permiso>& catalogoDePermisos() {
  static const std::vector<Permiso> c = nucleo::catalogoDePermisos();  // written once, in the core
  return c;
}

bool esPermisoConocido(const std::string& clave) {
  for (const auto& p : catalogoDePermisos())
    if (p.clave == clave) return true;
  return false;
}

std::string etiquetaDePermiso(const std::string& clave) {
  for (const auto& p : catalogoDePermisos())
    if (p.clave == clave) return p.descripcion;
  return clave;
}

std::vector<std::string> permisosDeCajeroPorDefecto() {
  std::vector<std::string> v;
  for (const auto& p : catalogoDePermisos())
    if (p.cajeroPorDefecto) v.push_back(p.clave);
  return v;
}

}  // namespace nube
