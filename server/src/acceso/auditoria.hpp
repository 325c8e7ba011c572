#pragma once
// The activity log: one helper writes every row, inside the caller's transaction.
#include "acceso/contexto.hpp"
#include "datos/base.hpp"

#include <optional>
#include <string>

namespace nube {

struct EntradaDeAuditoria {
  std::string entidad;  // cliente, usuario, empresa, invitacion…
  nlohmann::json entidadId = nullptr;  // a number for numeric entities
  std::string accion;
  std::optional<std::int64_t> clienteId;
  nlohmann::json antes = nullptr;    // flat record of the fields before, or null
  nlohmann::json despues = nullptr;  // flat record after, or null
  nlohmann::json detalle = nullptr;  // context not shown as changes
};

// Writes one row stamped with `instante` (the one time stamp of the whole call), the
// caller's user name in that business, and the device (x-equipo, else `equipo`).
void auditar(datos::Conexion& db, const Contexto& ctx, const std::string& empresaId, const std::string& instante,
             const EntradaDeAuditoria& e, const std::optional<std::string>& equipo = std::nullopt);

}  // namespace nube
