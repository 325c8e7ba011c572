#pragma once
// Runs a registered procedure as if it were called at a given instant: how the demo history
// is written (twelve weeks of collections through the procedures themselves) and how the
// ledger's scenarios are tested on fixed dates. The caller's membership is checked; the
// call goes through the registry (types, requirement, idempotency) at that instant.
#include "acceso/contexto.hpp"
#include "comun/ajustes.hpp"
#include "datos/base.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace libro {

nlohmann::json llamarEn(nube::datos::Conexion& db, const nube::Contexto& ctx, const nube::Ajustes& ajustes,
                        const std::string& procedimiento, const nlohmann::json& parametros, const std::string& instante);

}  // namespace libro
