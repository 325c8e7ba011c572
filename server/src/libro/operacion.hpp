#pragma once
// What every ledger procedure shares: the business and its today, the caller's user name,
// the client's account, the audit row and the catch-up of closed periods that runs first.
#include "libro/cuenta.hpp"
#include "libro/negocio.hpp"
#include "rpc/registro.hpp"

#include <cstdint>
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
  // closing hour passed. Read-only calls (plans, simulations) see the last close the timer
  // or a write made; a plan made before a close is then refused as stale when saved.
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

// The state fields every client audit row carries in `antes`.
Json antesDe(const Cuenta& c);
[[noreturn]] void rechazar(const std::string& mensaje);

// Appends a movement to the account (written by guardarCuenta).
MovimientoLibro& agregarMovimiento(Cuenta& c, const Operacion& op, const std::string& tipo,
                                   const std::string& naturaleza, Centavos monto, const std::optional<std::string>& motivo,
                                   bool afectaCaja, bool estructural, Json extra = Json::object());
// A cash-box row of the member's open shift.
void agregarCaja(const Operacion& op, const std::string& tipo, const std::string& naturaleza, const std::string& forma,
                 Centavos monto, std::optional<long long> cliente, std::optional<std::string> motivo,
                 std::optional<long long> disposicion);

}  // namespace libro
