#pragma once
// Credit terms: period length, charges, the total of a new credit and its suggested term.
#include "comun/json.hpp"

#include <string>

namespace nucleo {

// Interest types as stored (without accents) and late-fee types.
inline constexpr const char* INTERES_SIN = "Sin interes";
inline constexpr const char* INTERES_MONTO_FIJO = "Monto fijo";
inline constexpr const char* INTERES_PORCENTAJE_UNICO = "Porcentaje unico";
inline constexpr const char* INTERES_PORCENTAJE_PERIODICO = "Porcentaje periodico";
inline constexpr const char* MORA_PORCENTAJE = "Porcentaje";

struct TotalesCredito {
  double capital = 0;
  double interes = 0;  // initial interest
  double total = 0;
  bool periodico = false;  // interest charged per period on the balance later
};
NUCLEO_REGISTRO(TotalesCredito, capital, interes, total, periodico)

// `Quincenal` 14, `Mensual` 28 (four weeks, not a calendar month), anything else 7.
int diasDelPeriodo(std::string frecuencia);
double importeDeCargo(double base, std::string tipo, double valor);
TotalesCredito totalDelCredito(double capital, std::string tipoInteres, double valorInteres);
// Whole periods needed to pay `total` at `pagoMinimo` each; 0 = no suggestion.
int plazoSugerido(double total, double pagoMinimo);

}  // namespace nucleo
