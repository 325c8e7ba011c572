/*
 * Lets a repeated collection get its first answer back instead of being applied twice. The caller
 * takes the huellaDe of its parameters, asks respuestaDeCobro before applying, and after success
 * passes the same hash to guardarRespuesta.
 */
#include "libro/solicitudes.hpp"

#include "comun/error.hpp"
#include "comun/sha256.hpp"
#include "rpc/registro.hpp"

namespace libro {

namespace {
bool deLaFamilia(const std::string& p) { return p == "cobranza_registrar" || p == "cola_aplicar"; }
}  // namespace

std::string huellaDe(const nlohmann::json& parametros) {
  // Works on a copy, and the library keeps object keys sorted, so the order in which parameters
  // arrived does not alter the hash.
  nlohmann::json sin = parametros;
  sin.erase("p_solicitud");
  return nucleo::sha256Hex(sin.dump());
}

std::optional<RespuestaPrevia> respuestaDeCobro(nube::datos::Conexion& db, const std::string& empresa,
                                                const std::string& solicitud, const std::string& procedimiento,
                                                const std::string& huella, const std::string& userId) {
  auto f = db.una("SELECT procedimiento, huella, user_id, resultado FROM solicitudes WHERE empresa_id = ? AND id = ?",
                  {empresa, solicitud});
  // No stored answer means the identifier is new and the caller may go ahead.
  if (!f) return std::nullopt;
  const std::string previo = f->texto("procedimiento");
  const bool mismoUsuario = f->texto("user_id") == userId;
  // Within the family the payload may differ in shape (a queued copy of an online attempt).
  const bool aceptable = mismoUsuario && (deLaFamilia(previo) && deLaFamilia(procedimiento)) &&
                         (previo != procedimiento || f->texto("huella") == huella || procedimiento == "cola_aplicar");
  // A cobranza_registrar repeated with another p_monto hashes differently and is refused; a
  // cola_aplicar from the same account is accepted whatever its hash.
  if (!aceptable) throw nube::Rechazo(nube::SOLICITUD_CON_OTROS_DATOS);
  return RespuestaPrevia{previo, f->json("resultado")};
}

void guardarRespuesta(nube::datos::Conexion& db, const std::string& empresa, const std::string& solicitud,
                      const std::string& procedimiento, const std::string& huella, const std::string& userId,
                      const nlohmann::json& resultado, const std::string& instante) {
  db.ejecutar(
      "INSERT INTO solicitudes (empresa_id, id, procedimiento, user_id, huella, resultado, creado_en) "
      "VALUES (?,?,?,?,?,?,?)",
      {empresa, solicitud, procedimiento, userId, huella, resultado.dump(), instante});
}

}  // namespace libro
