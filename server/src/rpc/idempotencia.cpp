#include "rpc/idempotencia.hpp"

#include "comun/error.hpp"
#include "comun/sha256.hpp"
#include "rpc/registro.hpp"

namespace nube {

std::string huellaDeSolicitud(const nlohmann::json& parametros) {
  // The text dump() gives for the parameters without p_solicitud (keys sorted), written
  // member by member: a restore's archive (tens of megabytes) is not copied to be hashed.
  if (!parametros.is_object()) return nucleo::sha256Hex(parametros.dump());
  std::string texto = "{";
  for (auto it = parametros.begin(); it != parametros.end(); ++it) {
    if (it.key() == "p_solicitud") continue;
    if (texto.size() > 1) texto += ',';
    texto += nlohmann::json(it.key()).dump();
    texto += ':';
    texto += it.value().dump();
  }
  texto += '}';
  return nucleo::sha256Hex(texto);
}

std::optional<RespuestaPrevia> respuestaPrevia(datos::Conexion& db, const Procedimiento& p, const std::string& empresa,
                                               const std::string& solicitud, const std::string& huella,
                                               const nlohmann::json& userId) {
  auto f = db.una("SELECT procedimiento, huella, user_id, resultado FROM solicitudes WHERE empresa_id = ? AND id = ?",
                  {empresa, solicitud});
  if (!f) return std::nullopt;
  const std::string previo = f->texto("procedimiento");
  const nlohmann::json dueno = f->nulo("user_id") ? nlohmann::json() : nlohmann::json(f->texto("user_id"));
  bool aceptable = dueno == userId;
  if (aceptable) {
    if (previo == p.nombre) {
      aceptable = f->texto("huella") == huella || p.huellaLibre;
    } else {
      const Procedimiento* otro = buscarProcedimiento(previo);
      aceptable = !p.familia.empty() && otro && otro->familia == p.familia;
    }
  }
  if (!aceptable) throw Rechazo(SOLICITUD_CON_OTROS_DATOS);
  return RespuestaPrevia{previo, f->json("resultado")};
}

void guardarRespuesta(datos::Conexion& db, const std::string& empresa, const std::string& solicitud,
                      const std::string& procedimiento, const std::string& huella, const nlohmann::json& userId,
                      const nlohmann::json& resultado, const std::string& instante) {
  db.ejecutar(
      "INSERT INTO solicitudes (empresa_id, id, procedimiento, user_id, huella, resultado, creado_en) "
      "VALUES (?,?,?,?,?,?,?)",
      {empresa, solicitud, procedimiento, userId, huella, resultado.dump(), instante});
}

}  // namespace nube
