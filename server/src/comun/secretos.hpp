#pragma once
// Texts that may carry a secret, made fit for the log.
#include <string>

namespace nube {

// A database connection string with its password replaced by "***": the URI form
// (postgresql://usuario:clave@host/base?password=…) and the key=value form
// (host=… password=… or password='…'). Anything else comes back unchanged.
std::string sinContrasena(const std::string& conexion);

}  // namespace nube
