/*
 * Decides what a caller may do in a business from the memberships already loaded in its context,
 * without touching the database. Inactive memberships and suspended businesses count as not
 * belonging. The exigir functions build on one another and throw when a condition fails.
 */
#include "acceso/contexto.hpp"

#include "acceso/permisos.hpp"
#include "comun/error.hpp"

#include <algorithm>

namespace nube {

bool Membresia::tienePermiso(const std::string& clave) const {
  if (esAdministrador()) return true;
  return std::find(permisos.begin(), permisos.end(), clave) != permisos.end();
}

const Membresia* Contexto::membresia(const std::string& empresaId) const {
  for (const auto& m : membresias)
    if (m.empresaId == empresaId && m.activa()) return &m;
  return nullptr;
}

std::vector<std::string> Contexto::empresasActivas() const {
  std::vector<std::string> v;
  for (const auto& m : membresias)
    if (m.activa()) v.push_back(m.empresaId);
  return v;
}

std::vector<std::string> Contexto::empresasAdministradas() const {
  std::vector<std::string> v;
  for (const auto& m : membresias)
    if (m.activa() && m.esAdministrador()) v.push_back(m.empresaId);
  return v;
}

// The reference points into c.membresias, so it is valid only while that context lives and its
// list is unchanged.
const Membresia& exigirMiembro(const Contexto& c, const std::string& empresaId) {
  const Membresia* m = c.membresia(empresaId);
  if (!m) throw Prohibido(NO_PERTENECES);
  return *m;
}

const Membresia& exigirAdministrador(const Contexto& c, const std::string& empresaId) {
  const Membresia& m = exigirMiembro(c, empresaId);
  if (!m.esAdministrador()) throw Prohibido(SOLO_ADMINISTRADOR);
  return m;
}

// Membership is checked first, so an outsider gets NO_PERTENECES and never the permission's label.
const Membresia& exigirPermiso(const Contexto& c, const std::string& empresaId, const std::string& clave) {
  const Membresia& m = exigirMiembro(c, empresaId);
  if (!m.tienePermiso(clave)) throw Prohibido("No tienes permiso para: " + etiquetaDePermiso(clave) + ".");
  return m;
}

}  // namespace nube
