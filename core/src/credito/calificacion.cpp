#include "credito/calificacion.hpp"

#include "credito/cobros.hpp"

namespace nucleo {

Calificacion calificacion(double esperados, double cumplidos, std::optional<std::string> sinDatos) {
  if (!(esperados > 0)) return {sinDatos.value_or(SIN_DATOS_POR_OMISION), "nuevo", 0};
  // Multiplying first keeps whole percentages exact (9 of 10 is 90, not 89.999…).
  double p = cumplidos * 100 / esperados;
  if (p >= 90) return {"EXCELENTE", "excelente", p};
  if (p >= 75) return {"BUENA", "buena", p};
  if (p >= 55) return {"REGULAR", "regular", p};
  if (p >= 35) return {"MALA", "mala", p};
  return {"MUY MALA", "muy-mala", p};
}

Calificacion calificacionDeCobros(const std::vector<RegistroPago>& registros, std::optional<std::string> sinDatos) {
  int esperados = 0, cumplidos = 0;
  for (const auto& r : registros) {
    if (r.abonoInicial) continue;
    ++esperados;
    if (esPago(r.estado)) ++cumplidos;
  }
  return calificacion(esperados, cumplidos, std::move(sinDatos));
}

CalificacionesCliente calificacionesDelCliente(const ClienteResumen& cliente, const std::vector<RegistroPago>& registros,
                                               std::string hoy) {
  std::string inicio = cliente.fechaInicioCredito && !cliente.fechaInicioCredito->empty() ? *cliente.fechaInicioCredito
                       : cliente.proximaFecha && !cliente.proximaFecha->empty()           ? *cliente.proximaFecha
                                                                                          : hoy;
  inicio = inicio.substr(0, 10);
  hoy = hoy.substr(0, 10);
  std::vector<RegistroPago> actuales, previos;
  for (auto& r : cobrosDelCalendario(registros)) {
    if (r.abonoInicial) continue;
    std::string f = r.fecha.substr(0, 10);
    if (f < inicio) previos.push_back(std::move(r));
    else if (f <= hoy) actuales.push_back(std::move(r));
  }
  CalificacionesCliente c;
  c.actual = calificacionDeCobros(actuales, SIN_DATOS_POR_OMISION);
  if (!previos.empty()) c.anterior = calificacionDeCobros(previos, std::nullopt);
  if (actuales.size() > ULTIMOS_COBROS_CALIFICADOS) actuales.resize(ULTIMOS_COBROS_CALIFICADOS);
  c.ultimos = std::move(actuales);
  return c;
}

}  // namespace nucleo
