/*
 * Adapts the permission catalogue of nucleo to this namespace's Permiso type and forwards the key,
 * label and default lookups to it.
 */
#include "acceso/permisos.hpp"

#include "administracion/permisos.hpp"

namespace nube {

// The catalogue is the rules core's, shared with the interface.
const std::vector<Permiso>& catalogoDePermisos() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid.
  static const std::vector<Permiso> c = [] {
    std::vector<Permiso> v;
    for (const auto& p : nucleo::catalogoPermisos()) v.push_back({p.clave, p.etiqueta, p.cajeroPorDefecto});
    return v;
  }();
  return c;
}

bool esPermisoConocido(const std::string& clave) { return nucleo::esPermisoConocido(clave); }

std::string etiquetaDePermiso(const std::string& clave) { return nucleo::etiquetaPermiso(clave); }

std::vector<std::string> permisosDeCajeroPorDefecto() { return nucleo::permisosCajeroPorDefecto(); }

}  // namespace nube
