#include "libros/numeros.hpp"

#include "comun/json.hpp"

#include <cmath>

namespace nucleo {

std::string textoDeNumero(double n) {
  if (n == 0) return "0";  // also -0
  if (n == std::trunc(n) && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
  char buf[64];
  // nlohmann's shortest round-trip printer (the standard one is missing from the wasm
  // library); it marks whole numbers with ".0", which these texts do not carry.
  char* fin = nlohmann::detail::to_chars(buf, buf + sizeof buf, n);
  std::string r(buf, fin);
  if (r.ends_with(".0")) r.resize(r.size() - 2);
  return r;
}

}  // namespace nucleo
