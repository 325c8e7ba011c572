/*
 * Works out a credit's terms: days per period, the amount of a charge, the opening total and how
 * many periods it takes to pay. An unknown charge type costs 0.
 */
#include "credito/condiciones.hpp"

#include "dinero/moneda.hpp"

#include <algorithm>

namespace nucleo {

int diasDelPeriodo(std::string frecuencia) {
  if (frecuencia == "Quincenal") return 14;
  if (frecuencia == "Mensual") return 28;
  return 7;
}

double importeDeCargo(double base, std::string tipo, double valor) {
  if (tipo == MORA_PORCENTAJE || tipo == INTERES_PORCENTAJE_UNICO || tipo == INTERES_PORCENTAJE_PERIODICO)
    return redondear(base * valor / 100);
  if (tipo == INTERES_MONTO_FIJO) return redondear(valor);
  return 0;
}

TotalesCredito totalDelCredito(double capital, std::string tipoInteres, double valorInteres) {
  TotalesCredito t;
  t.capital = capital;
  t.periodico = tipoInteres == INTERES_PORCENTAJE_PERIODICO;
  // Periodic interest stays out of the opening total: 1000 at 10 percent opens at 1000, against
  // 1100 for a single percentage.
  t.interes = t.periodico ? 0 : importeDeCargo(capital, tipoInteres, valorInteres);
  t.total = redondear(capital + t.interes);
  return t;
}

int plazoSugerido(double total, double pagoMinimo) {
  if (!(total > 0) || !(pagoMinimo > 0)) return 0;
  // On whole cents: 1.10 / 0.10 is 11 periods, not the 12 that binary fractions would give.
  long long t = aCentavos(total), m = aCentavos(pagoMinimo);
  // A tiny positive payment can still come to 0 cents, which would divide by zero below.
  if (m <= 0) m = 1;
  // Rounds up: 1000 cents at 300 each take 4 periods.
  return static_cast<int>(std::max(1LL, (t + m - 1) / m));
}

}  // namespace nucleo
