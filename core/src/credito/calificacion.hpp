#pragma once
// The client's rating from its collection records.
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

inline constexpr const char* SIN_DATOS_POR_OMISION = "NUEVO";

struct Calificacion {
  std::string texto;
  std::string tono;  // nuevo, excelente, buena, regular, mala, muy-mala
  double porcentaje = 0;
};
NUCLEO_REGISTRO(Calificacion, texto, tono, porcentaje)

struct CalificacionesCliente {
  Calificacion actual;                   // the current credit cycle
  std::optional<Calificacion> anterior;  // the cycles before it, when there were records
  std::vector<RegistroPago> ultimos;     // up to 15 most recent of the current cycle
};
NUCLEO_REGISTRO(CalificacionesCliente, actual, anterior, ultimos)

inline constexpr std::size_t ULTIMOS_COBROS_CALIFICADOS = 15;

// `sinDatos` is the text when nothing was expected ("NUEVO" when none is given).
Calificacion calificacion(double esperados, double cumplidos, std::optional<std::string> sinDatos);
Calificacion calificacionDeCobros(const std::vector<RegistroPago>& registros, std::optional<std::string> sinDatos);
CalificacionesCliente calificacionesDelCliente(const ClienteResumen& cliente, const std::vector<RegistroPago>& registros,
                                               std::string hoy);

}  // namespace nucleo
