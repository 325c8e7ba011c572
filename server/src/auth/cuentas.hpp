#pragma once
// Accounts of the authentication service and their sessions.
#include "comun/ajustes.hpp"
#include "datos/base.hpp"

#include <optional>
#include <string>

namespace nube {

struct NuevaCuenta {
  std::string correo;  // stored lower case
  std::string tipo;    // correo (a real address) or codigo (collaborator, access domain)
  std::optional<std::string> contrasena;  // exactly what sign-in will send
  std::optional<std::string> nombre;
  bool confirmada = false;
};

std::string crearCuenta(datos::Conexion& db, const Ajustes& a, const NuevaCuenta& c, const std::string& instante);
// Stores the hash of a password as sign-in will send it.
void fijarContrasena(datos::Conexion& db, const Ajustes& a, const std::string& cuentaId, const std::string& contrasena,
                     const std::string& instante);
// A password typed into a form that does not add the short-password suffix itself (the
// usuarios function) is stored as sign-in will send it: with the suffix when shorter than 6.
std::string contrasenaComoLaEnviaElIngreso(const std::string& tecleada);

// Ends every live session of an account except `excepto`.
void terminarSesiones(datos::Conexion& db, const std::string& cuentaId, const std::string& instante,
                      const std::optional<std::string>& excepto = std::nullopt);

bool esCorreoDeAcceso(const Ajustes& a, const std::string& correo);  // in the collaborators' domain

}  // namespace nube
