/*
 * Derives a client's late standing from its collection records, with no state kept between calls.
 * The run and the change at a date both go through calendarioDelCliente and rely on its records
 * being in ascending date order. The check at a past date scans the raw records itself and so
 * accepts them in any order.
 */
#include "atrasados/corrida.hpp"

#include "calendario/fechas.hpp"
#include "credito/cobros.hpp"

#include <algorithm>

namespace nucleo {

CorridaDeAtraso corridaDeAtraso(const std::vector<RegistroCobro>& registros, long long saldo) {
  const auto calendario = calendarioDelCliente(registros);
  CorridaDeAtraso c;
  long long minimos = 0;
  // Goes from the newest record back, so misses before the latest non-miss stay out. Three misses
  // with minimums 100, 150 and none against a balance of 200 give semanas 3 and atraso 200.
  for (auto it = calendario.rbegin(); it != calendario.rend(); ++it) {
    if (!esFalta(it->estado)) {
      c.acotada = true;
      break;
    }
    ++c.semanas;
    minimos += it->minimo.value_or(0);
  }
  c.atraso = std::max(0LL, std::min(saldo, minimos));
  return c;
}

CambioDeAtraso cambioEn(const std::vector<RegistroCobro>& registros, const std::string& fecha) {
  const auto calendario = calendarioDelCliente(registros);
  const RegistroCobro* en = nullptr;
  const RegistroCobro* antes = nullptr;
  for (const auto& r : calendario) {
    if (r.fecha < fecha) antes = &r;
    else if (r.fecha == fecha) en = &r;
  }
  if (!en) return CambioDeAtraso::ninguno;
  if (esFalta(en->estado)) return !antes || !esFalta(antes->estado) ? CambioDeAtraso::cayo : CambioDeAtraso::ninguno;
  if (esPago(en->estado) && antes && esFalta(antes->estado)) return CambioDeAtraso::alCorriente;
  return CambioDeAtraso::ninguno;
}

bool atrasadoEn(const std::vector<RegistroCobro>& registros, const std::string& fecha, std::optional<int> dias) {
  const int ventana = dias.value_or(28);
  const RegistroCobro* ultimo = nullptr;
  for (const auto& r : registros) {
    if (!esCobroDeCalendario(r) || r.fecha > fecha) continue;
    // With two records on the same date the higher id wins.
    if (!ultimo || r.fecha > ultimo->fecha || (r.fecha == ultimo->fecha && r.id > ultimo->id)) ultimo = &r;
  }
  // The window is strict: with the default of 28, a miss 27 days back counts and one 28 days back
  // does not.
  return ultimo && esFalta(ultimo->estado) && diasEntre(ultimo->fecha, fecha) < ventana;
}

}  // namespace nucleo
