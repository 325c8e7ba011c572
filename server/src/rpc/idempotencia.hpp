#pragma once
// The one path of p_solicitud: the fingerprint of a request, the look-up of an identifier
// already used and the storing of a first answer, all inside the call's write transaction.
//
// An identifier belongs to (business, id). A stored answer is replayed when the caller is
// the same account and either the procedure and the fingerprint are the same, or both
// procedures share a family (`Procedimiento::familia`: an online attempt whose answer was
// lost and that was then queued under the same identifier is applied once). Anything else
// under a used identifier is refused with SOLICITUD_CON_OTROS_DATOS.
#include "datos/base.hpp"

#include <nlohmann/json.hpp>

#include <future>
#include <optional>
#include <string>

namespace nube {

struct Procedimiento;

struct RespuestaPrevia {
  std::string procedimiento;  // the procedure that stored it
  nlohmann::json resultado;
};

// SHA-256 of the canonical JSON (sorted keys, no white space) of the parameters without
// p_solicitud, already normalised by type.
std::string huellaDeSolicitud(const nlohmann::json& parametros);

// A call's fingerprint, taken when first needed. With `aparte` (a procedure whose body may be
// a hundred megabytes) it is computed on a thread of its own beside the call's body: it is
// needed only to compare with an answer stored before and to store this one's. The
// parameters must stay unchanged until it is taken (or this is destroyed, which waits).
class HuellaEnCurso {
 public:
  HuellaEnCurso(const nlohmann::json& parametros, bool aparte);
  const std::string& valor();

 private:
  const nlohmann::json& parametros_;
  std::future<std::string> enCurso_;
  std::optional<std::string> valor_;
};

std::optional<RespuestaPrevia> respuestaPrevia(datos::Conexion& db, const Procedimiento& p, const std::string& empresa,
                                               const std::string& solicitud, HuellaEnCurso& huella,
                                               const nlohmann::json& userId);

void guardarRespuesta(datos::Conexion& db, const std::string& empresa, const std::string& solicitud,
                      const std::string& procedimiento, const std::string& huella, const nlohmann::json& userId,
                      const nlohmann::json& resultado, const std::string& instante);

}  // namespace nube
