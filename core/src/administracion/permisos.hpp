#pragma once
// Roles and permission keys of a membership, with the labels every screen, the activity log
// and the service use. Defined once here.
#include "comun/json.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct PermisoCatalogo {
  std::string clave;
  std::string etiqueta;
  bool cajeroPorDefecto = false;  // what a new cashier starts with ("Lo de siempre")
};
NUCLEO_REGISTRO(PermisoCatalogo, clave, etiqueta, cajeroPorDefecto)

struct OpcionRol {
  std::string valor;
  std::string etiqueta;
};
NUCLEO_REGISTRO(OpcionRol, valor, etiqueta)

// The sixteen keys in the order the screens list them.
std::vector<PermisoCatalogo> catalogoPermisos();
// key → label.
std::map<std::string, std::string> etiquetasPermiso();
// role → badge label.
std::map<std::string, std::string> etiquetasRol();
// The choices of a role select: "Cajero", "Administrador (puede todo)".
std::vector<OpcionRol> opcionesRol();
// The label of a key; the key itself when unknown.
std::string etiquetaPermiso(std::string clave);
bool esPermisoConocido(const std::string& clave);
std::vector<std::string> permisosCajeroPorDefecto();

}  // namespace nucleo

namespace nucleo {
// The sentence a failed administration call shows: its own fixed text when the service's
// message is empty or speaks of access, the session, the transport or the request's syntax;
// the service's (Spanish) message otherwise.
std::string falloDeAdministracion(std::optional<std::string> mensaje, std::string fijo);
}  // namespace nucleo
