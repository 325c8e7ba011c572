/*
 * Rates a client by the share of expected collections that were paid, as a text, a tone and a
 * percentage. calificacionesDelCliente first reduces the records to one per date through
 * cobrosPorFecha, then splits them at the start of the current cycle and rates each side.
 * calificacionDeCobros rates its list as given, so void or repeated records in it count.
 */
#include "credito/calificacion.hpp"

#include "credito/cobros.hpp"

#include <string_view>

namespace nucleo {

Calificacion calificacion(double esperados, double cumplidos, std::optional<std::string> sinDatos) {
  // Negated so that NaN, like zero and negatives, stops here and never reaches the division.
  if (!(esperados > 0)) return {sinDatos.value_or(SIN_DATOS_POR_OMISION), "nuevo", 0};
  // Multiplying first keeps whole percentages exact (9 of 10 is 90, not 89.999…).
  double p = cumplidos * 100 / esperados;
  if (p >= 90) return {"EXCELENTE", "excelente", p};
  if (p >= 75) return {"BUENA", "buena", p};
  if (p >= 55) return {"REGULAR", "regular", p};
  if (p >= 35) return {"MALA", "mala", p};
  return {"MUY MALA", "muy-mala", p};
}

namespace {
// These overloads let calificar read a list of records or a list of pointers without copying
// records.
const RegistroPago& deLista(const RegistroPago& r) { return r; }
const RegistroPago& deLista(const RegistroPago* r) { return *r; }

template <typename Lista> Calificacion calificar(const Lista& registros, std::optional<std::string> sinDatos) {
  int esperados = 0, cumplidos = 0;
  for (const auto& x : registros) {
    const RegistroPago& r = deLista(x);
    if (r.abonoInicial) continue;
    ++esperados;
    if (esPago(r.estado)) ++cumplidos;
  }
  return calificacion(esperados, cumplidos, std::move(sinDatos));
}
}  // namespace

Calificacion calificacionDeCobros(const std::vector<RegistroPago>& registros, std::optional<std::string> sinDatos) {
  return calificar(registros, std::move(sinDatos));
}

CalificacionesCliente calificacionesDelCliente(const ClienteResumen& cliente, const std::vector<RegistroPago>& registros,
                                               std::string hoy) {
  std::string inicio = cliente.fechaInicioCredito && !cliente.fechaInicioCredito->empty() ? *cliente.fechaInicioCredito
                       : cliente.proximaFecha && !cliente.proximaFecha->empty()           ? *cliente.proximaFecha
                                                                                          : hoy;
  // Ten characters leave the bare date, so text order is date order; "2024-05-01T08:00" would
  // otherwise sort after "2024-05-01".
  inicio = inicio.substr(0, 10);
  hoy = hoy.substr(0, 10);
  std::vector<const RegistroPago*> actuales, previos;
  for (const auto* r : cobrosPorFecha(registros)) {
    if (r->abonoInicial) continue;
    auto f = std::string_view(r->fecha).substr(0, 10);
    // Records dated after `hoy` fall into neither list.
    if (f < inicio) previos.push_back(r);
    else if (f <= hoy) actuales.push_back(r);
  }
  CalificacionesCliente c;
  c.actual = calificar(actuales, SIN_DATOS_POR_OMISION);
  if (!previos.empty()) c.anterior = calificar(previos, std::nullopt);
  // The list is newest first, so its first entries are the latest collections.
  for (std::size_t i = 0; i < actuales.size() && i < ULTIMOS_COBROS_CALIFICADOS; ++i) c.ultimos.push_back(*actuales[i]);
  return c;
}

}  // namespace nucleo
