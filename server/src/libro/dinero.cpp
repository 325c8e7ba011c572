/*
 * Turns wire amounts into integer cents and cents into display text. centavosDeCobro runs
 * centavosExactos before rounding, so 10.255 is refused rather than rounded.
 */
#include "libro/dinero.hpp"

#include <cmath>

namespace libro {

bool centavosExactos(const nucleo::Json& valor) {
  double v = nucleo::numeroDe(valor);
  if (!std::isfinite(v)) return false;
  return std::fabs(v * 100 - std::llround(v * 100)) < 1e-6;
}

std::optional<Centavos> centavosDeCobro(const nucleo::Json& valor) {
  if (!valor.is_number() && !valor.is_string()) return std::nullopt;
  const double v = nucleo::numeroDe(valor);
  if (!std::isfinite(v) || v < 0) return std::nullopt;
  // Tested before the exactness check, so 2e13 gives 1e15 cents at once and neither llround nor
  // aCentavos sees the huge value.
  if (v > 1e13) return static_cast<Centavos>(1e15);
  if (!centavosExactos(valor)) return std::nullopt;
  return nucleo::aCentavos(v);
}

std::string textoDinero(Centavos c, const std::string& moneda) {
  return nucleo::formatoMonedaEn(nucleo::deCentavos(c), nucleo::buscarMoneda(moneda));
}

}  // namespace libro
