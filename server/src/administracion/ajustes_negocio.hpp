#pragma once
// The business settings record (Ajustes) as the administration screen reads it, and the
// save of a set of changes.
#include "datos/base.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace nube::administracion {

using Json = nlohmann::json;

// The settings record of a business on a date of its own.
Json leerAjustes(datos::Conexion& db, const std::string& empresa, const std::string& hoy);

struct ResultadoDeAjustes {
  Json antes = Json::object();    // changed fields, old values (the activity log's record)
  Json despues = Json::object();  // changed fields, new values
  long long reacomodados = 0;     // clients whose next collection moved to the new day
  std::optional<std::string> cambioDesde;  // a change of period start scheduled from that date
};

// Checks and applies the changes inside the caller's transaction; throws Rechazo with the
// first failure's sentence before anything is written.
ResultadoDeAjustes aplicarAjustes(datos::Conexion& db, const std::string& empresa, const Json& cambios,
                                  const std::string& hoy, const std::string& instante);

}  // namespace nube::administracion
