#pragma once
// The ledger engine's interface for procedures. A procedure of an area builds an
// `Operacion` (the business, today, the caller; closes the periods whose hour passed) and
// changes a client's account with one call:
//
//   return operarCuenta(op, ll.entero("p_cliente"), {
//       .accion = "mandar_buro",
//       .cambiar = [&](Cuenta& c, Json& antes) { … change c in memory, rechazar(…) to refuse … },
//       .asentado = [&](Cuenta& c) -> Asentado { return {.respuesta = …, .despues = …}; },
//   });
//
// which loads the account, applies the change, replays it, refuses a replay that leaves a
// later record above its debt, writes every new and changed row and the audit row
// `cliente:<accion>` with the client's state before and after.
#include "libro/cuenta.hpp"
#include "libro/negocio.hpp"
#include "rpc/registro.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace libro {

struct Operacion {
  nube::Llamada& ll;
  Negocio negocio;
  std::int64_t unix;    // the call's instant
  std::string hoy;      // business date
  std::string cobro;    // collection date of today's period
  std::string usuario;  // the member's user name

  // `escribe`: the call runs in a write transaction and first closes the periods whose
  // closing hour passed. Read-only calls had that catch-up already done before their
  // transaction (rpc's RegistroAntesDeLeer), so they see the same closed periods.
  explicit Operacion(nube::Llamada& ll, bool escribe = true);
  nube::datos::Conexion& db() const { return ll.db; }
  const std::string& empresa() const { return negocio.id; }
  bool puede(const std::string& clave) const;
  // The client's account; refuses a client that does not exist in this business.
  Cuenta cuenta(long long cliente) const;
  Cuenta cuenta() const { return cuenta(ll.entero("p_cliente")); }
  void auditarCliente(const std::string& accion, long long cliente, Json antes, Json despues,
                      Json detalle = nullptr) const;
  // Records, credits and movements created in this call.
  long long nuevoId(const std::string& tabla) const { return siguienteId(db(), empresa(), tabla); }
  long long nuevaSecuencia() const { return siguienteSecuencia(db(), empresa()); }
};

// What a change answers once its account is written, and what its audit row says.
struct Asentado {
  Json respuesta = Json::object();
  Json despues = nullptr;
  Json detalle = nullptr;
};

struct CambioDeCuenta {
  std::string accion;  // the audit action; empty when the change writes its own audit row
  // Changes the account in memory. `antes` starts with the client's state and balance; the
  // change adds what else the audit row shows as it was.
  std::function<void(Cuenta&, Json& antes)> cambiar;
  // The caller's own checks on the replayed account, before anything is written.
  std::function<void(const Cuenta&)> revisar;
  // Runs after the account is written (further rows of the operation go here).
  std::function<Asentado(Cuenta&)> asentado;
  // Whether a replay that leaves a later record above its debt refuses the change. Only a
  // change that moves no money and adds nothing before a stored record may skip it (the
  // close's automatic misses, a miss taken over by its member): it leaves the account as
  // valid as it was, and the close must never stop on an account.
  bool exigirValida = true;
};

// Load → change → replay → check → save → audit, in the call's transaction.
Json operarCuenta(const Operacion& op, long long cliente, const CambioDeCuenta& cambio);
// The same on an account already loaded.
Json operarCuenta(const Operacion& op, Cuenta& c, const CambioDeCuenta& cambio);
// The same outside a procedure call (the period close): no audit row of its own, `asentado`
// writes what the log needs.
Json operarCuenta(nube::datos::Conexion& db, const Negocio& n, const std::string& hoy, Cuenta& c,
                  const CambioDeCuenta& cambio);
// Change → replay → check on a copy, nothing written: the preview of what operarCuenta
// would save with the same change.
Cuenta simularCuenta(const Operacion& op, Cuenta c, const CambioDeCuenta& cambio);

// The state fields every client audit row carries in `antes`.
Json antesDe(const Cuenta& c);
[[noreturn]] void rechazar(const std::string& mensaje);

// Appends a movement to the account (written by guardarCuenta).
MovimientoLibro& agregarMovimiento(Cuenta& c, const Operacion& op, const std::string& tipo,
                                   const std::string& naturaleza, Centavos monto, const std::optional<std::string>& motivo,
                                   bool afectaCaja, bool estructural, std::optional<long long> disposicion = std::nullopt);
// A cash-box row of the member's open shift.
void agregarCaja(const Operacion& op, const std::string& tipo, const std::string& naturaleza, const std::string& forma,
                 Centavos monto, std::optional<long long> cliente, std::optional<std::string> motivo,
                 std::optional<long long> disposicion);

}  // namespace libro
