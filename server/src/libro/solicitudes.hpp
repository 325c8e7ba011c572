#pragma once
// Idempotency of the collection family: `cobranza_registrar` and `cola_aplicar` share one
// key space, so an online attempt whose answer was lost and that was then queued under the
// same identifier is applied once. Both look the identifier up themselves (inside their
// write transaction) and store only successful applications.
#include "datos/base.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace libro {

struct RespuestaPrevia {
  std::string procedimiento;
  nlohmann::json resultado;
};

// The stored answer of an identifier. An identifier used by another procedure outside the
// family, by another account, or by the same procedure with other data is refused.
std::optional<RespuestaPrevia> respuestaDeCobro(nube::datos::Conexion& db, const std::string& empresa,
                                                const std::string& solicitud, const std::string& procedimiento,
                                                const std::string& huella, const std::string& userId);
void guardarRespuesta(nube::datos::Conexion& db, const std::string& empresa, const std::string& solicitud,
                      const std::string& procedimiento, const std::string& huella, const std::string& userId,
                      const nlohmann::json& resultado, const std::string& instante);
// SHA-256 of the canonical parameters without p_solicitud.
std::string huellaDe(const nlohmann::json& parametros);

}  // namespace libro
