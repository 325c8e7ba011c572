#include "libro/dinero.hpp"

#include <cmath>

namespace libro {

bool centavosExactos(const nucleo::Json& valor) {
  double v = nucleo::numeroDe(valor);
  if (!std::isfinite(v)) return false;
  return std::fabs(v * 100 - std::llround(v * 100)) < 1e-6;
}

std::string textoDinero(Centavos c, const std::string& moneda) {
  return nucleo::formatoMonedaEn(nucleo::deCentavos(c), nucleo::buscarMoneda(moneda));
}

}  // namespace libro
