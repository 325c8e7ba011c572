#pragma once
// New credits and the money a client leaves when receiving one (the delivery payment).
#include "libro/operacion.hpp"

#include <optional>
#include <string>

namespace libro {

struct CreditoNuevo {
  std::string fecha;
  std::string frecuencia = "Semanal";
  Centavos capital = 0;
  Centavos pagoMinimo = 0;
  std::string interesTipo = "Sin interes";
  Centavos interesValor = 0;  // cents for Monto fijo, hundredths of a percent otherwise
  std::string interesFrecuencia = "Mensual";
  std::string moraTipo = "Sin mora";
  Centavos moraValor = 0;
  std::optional<long long> plazo;
  std::optional<std::string> entrega;  // Efectivo, Transferencia, Mercancía; none for system credits
};

// Capital plus the initial interest, by the core's rule.
Centavos totalDe(Centavos capital, const std::string& interesTipo, Centavos interesValor);

struct AbonoEntrega {
  Centavos monto = 0;
  std::string forma;
  bool cubrePrimerCobro = false;
};

// Adds the credit (and its cash row when money left the box) to the account.
CreditoLibro& agregarCredito(Cuenta& c, const Operacion& op, const CreditoNuevo& k, std::optional<std::string> notas,
                             const std::string& origen);
// Adds the delivery payment of a credit; `cubre` is the collection date it fills, if any.
long long agregarAbonoEntrega(Cuenta& c, const Operacion& op, long long credito, const AbonoEntrega& a,
                              const std::optional<std::string>& cubre);
// Fills the client's terms from a credit (a new cycle or a new credit's conditions).
void tomarCondiciones(Cuenta& c, const CreditoNuevo& k);

}  // namespace libro
