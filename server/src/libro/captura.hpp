#pragma once
// The one way a payment or miss record enters an account: a collection, an offline capture,
// an earlier payment, a delivery payment, a settlement and the close's automatic misses all
// build their record here.
#include "libro/cuenta.hpp"

#include <optional>
#include <string>

namespace libro {

struct Operacion;

struct Captura {
  std::string estado;     // Pago, Falta, Pago Liquidacion
  std::string fecha;      // the collection date it belongs to
  std::string recepcion;  // the day the money (or the miss) was taken: its place in the ledger
  Centavos monto = 0;
  std::optional<std::string> forma;
  bool bajoMinimo = false;
  std::string capturadoEn;
  std::string origen;     // cobranza, cola, atrasada, entrega, liquidacion, cierre
  // A delivery payment: left when receiving the credit, applied to that credit only.
  bool abonoInicial = false;
  bool cubrePrimerCobro = false;
  std::optional<long long> abonoDisposicion;
};

// Adds the record to the account (replayed and written later); returns its id.
long long agregarCaptura(Cuenta& c, nube::datos::Conexion& db, const Captura& k, const std::string& capturadoPor,
                         const std::string& registradoEn);
long long agregarCaptura(Cuenta& c, const Operacion& op, const Captura& k);
// Adds the record, replays the account (refusing a later payment left above its debt) and
// writes it.
long long registrarCaptura(const Operacion& op, Cuenta& c, const Captura& k);

}  // namespace libro
