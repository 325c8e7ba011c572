#pragma once
// The keys that writers queue on (Conexion::bloquear), one place for every kind, so two
// areas never pick the same text for different things. What each one guards:
//   cuenta   a client's account: load → change → replay → save runs for one writer at a time
//   cierre   a business's period close: the catch-up and the timer close each period once
//   solicitud a request identifier: a replay sent to another instance waits for the first
//            answer and gets it back, instead of running the procedure beside it
//   turno    a member's shift close: one cut takes the member's open records
//   invitacion an invitation code: one person joins with it
//   migraciones the schema: one instance applies the pending migrations
//   demo     the demo business: one instance seeds it
#include <string>

namespace nube::datos {

inline std::string candadoDeCuenta(const std::string& empresa, long long cliente) {
  return "cuenta:" + empresa + ":" + std::to_string(cliente);
}
inline std::string candadoDeCierre(const std::string& empresa) { return "cierre:" + empresa; }
inline std::string candadoDeSolicitud(const std::string& empresa, const std::string& solicitud) {
  return "solicitud:" + empresa + ":" + solicitud;
}
inline std::string candadoDeTurno(const std::string& empresa, const std::string& usuario) {
  return "turno:" + empresa + ":" + usuario;
}
inline std::string candadoDeInvitacion(const std::string& codigo) { return "invitacion:" + codigo; }
inline std::string candadoDeDemo() { return "demo"; }
inline const std::string& candadoDeMigraciones() {
  static const std::string c = "migraciones";
  return c;
}

}  // namespace nube::datos
