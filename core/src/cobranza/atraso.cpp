/*
 * Picks the recorded arrears or an estimate of them: 300 last paid and 3 weeks late give 900, or
 * the balance if lower.
 */
#include "cobranza/atraso.hpp"

#include <algorithm>
#include <cmath>

namespace nucleo {

MontoAtraso montoAtraso(const Atrasado& c) {
  if (c.atraso > 0) return {c.atraso, false};
  const double semanas = std::max(0, c.semanas);
  const double estimado = c.ultimo_pago_monto > 0 ? c.ultimo_pago_monto * semanas
                                                  : std::floor(c.saldo * std::min(semanas, 12.0) / 12 + 0.5);
  return {std::min(c.saldo, std::max(0.0, estimado)), true};
}

}  // namespace nucleo
