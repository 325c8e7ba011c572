/*
 * Turns an audit entry and the caller's context into one row of the auditoria table, working out
 * the user name, the account and the device on the way.
 */
#include "acceso/auditoria.hpp"

#include "comun/cripto.hpp"
#include "comun/texto.hpp"

namespace nube {

void auditar(datos::Conexion& db, const Contexto& ctx, const std::string& empresaId, const std::string& instante,
             const EntradaDeAuditoria& e, const std::optional<std::string>& equipo) {
  nlohmann::json usuario = nullptr, userId = nullptr;
  if (ctx.usuario) {
    userId = ctx.usuario->id;
    for (const auto& m : ctx.membresias)
      if (m.empresaId == empresaId) usuario = m.usuario;
    // The memberships were loaded when the request began, so one created during this same call is
    // found only in the table. An anonymous caller leaves both user columns null.
    if (usuario.is_null()) {
      auto u = db.valor("SELECT usuario FROM miembros WHERE empresa_id = ? AND user_id = ?", {empresaId, ctx.usuario->id});
      usuario = u;
    }
  }
  // The device is information, never a credential: only a well-formed id is kept.
  nlohmann::json disp = ctx.equipo ? nlohmann::json(*ctx.equipo)
                                   : (equipo && esUuid(*equipo) ? nlohmann::json(nucleo::minusculas(*equipo)) : nlohmann::json());
  // A null record stays an SQL NULL; dumping it would store the text "null" instead.
  auto comoTexto = [](const nlohmann::json& j) { return j.is_null() ? nlohmann::json() : nlohmann::json(j.dump()); };
  db.ejecutar(
      "INSERT INTO auditoria (empresa_id, entidad, entidad_id, accion, cliente_id, usuario, user_id, equipo, "
      "datos_antes, datos_despues, detalle, creado_en) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
      {empresaId, e.entidad, e.entidadId, e.accion, e.clienteId ? nlohmann::json(*e.clienteId) : nlohmann::json(),
       usuario, userId, disp, comoTexto(e.antes), comoTexto(e.despues), comoTexto(e.detalle), instante});
}

}  // namespace nube
