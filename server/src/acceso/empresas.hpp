#pragma once
// Creating businesses and memberships (the usuarios function and the demo seed).
#include "comun/ajustes.hpp"
#include "datos/base.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nube {

// The business code from its name: accents dropped, lower case, runs of other characters
// as one '-', at most 24 characters, "negocio" when under 3; reserved or taken codes get
// -2, -3… It matches ^[a-z0-9]+(-[a-z0-9]+)*$ and never changes afterwards.
std::string codigoParaNombre(const std::string& nombre);
std::string codigoLibre(datos::Conexion& db, const std::string& nombre);
bool esCodigoReservado(const std::string& codigo);

// The owner's user name from the local part of the e-mail address ("admin" when too short).
std::string usuarioDeCorreo(const std::string& correo);

struct NuevaEmpresa {
  std::string nombre;
  std::string codigo;
  std::string duenoId;
  bool esDemo = false;
};
std::string crearEmpresa(datos::Conexion& db, const Ajustes& a, const NuevaEmpresa& e, const std::string& instante);

struct NuevoMiembro {
  std::string empresaId;
  std::string userId;
  std::string usuario;
  std::optional<std::string> nombreCompleto;
  std::string rol;
  std::optional<std::vector<std::string>> permisos;  // null for administrators
  std::optional<std::string> creadoPor;
};
void crearMiembro(datos::Conexion& db, const NuevoMiembro& m, const std::string& instante);

}  // namespace nube
