#pragma once
// A money filter's value read exactly as cents: "10.005" is between two cents, "1e300" is
// beyond any amount, and neither may turn into a rounded or overflowed number that matches
// the wrong rows.
#include <cstdint>
#include <optional>
#include <string>

namespace nube {

struct CentavosLeidos {
  std::int64_t piso = 0;  // the largest whole number of cents not above the value
  bool exacto = true;     // the value is a whole number of cents
};

// Amounts beyond this are refused: no stored amount comes near (10^13 currency units).
constexpr std::int64_t CENTAVOS_MAXIMOS = 1'000'000'000'000'000;

enum class LecturaCentavos { valida, invalida, fueraDeRango };

// Plain decimal text with an optional sign, point and exponent.
LecturaCentavos leerCentavos(const std::string& texto, CentavosLeidos& salida);

}  // namespace nube
