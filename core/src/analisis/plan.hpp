#pragma once
// The current credit cycle of a client over a range: which credits, records and movements
// belong to it, what prevents checking it against the agreed instalments, and the check
// itself, collection date by collection date.
#include "analisis/evaluacion.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

class Ciclo {
 public:
  Ciclo(const DatosAnalisis& datos, const RangoConsulta& rango);

  // The texts that stop the comparison, in the order they are checked.
  std::vector<std::string> limitaciones() const;
  // Fills periods, shortfalls, recoveries, profile and explanation (only without limitations).
  void evaluarPlan(EvaluacionCliente& e) const;

  const std::optional<std::string>& inicio() const { return inicio_; }
  const std::vector<PrestamoAnalisis>& creditos() const { return creditos_; }
  // Valid instalment payments of the cycle received on or before a date.
  double cuotasRecibidasHasta(const std::string& fecha) const;

 private:
  const DatosAnalisis& d_;
  RangoConsulta rango_;
  std::optional<std::string> inicio_;
  std::vector<PrestamoAnalisis> creditos_;
  std::vector<PagoAnalisis> registros_;
  std::vector<MovimientoAnalisis> movimientos_;
  // Receipt dates and cumulative amounts of the cycle's instalment payments, ascending.
  std::vector<std::string> fechasCuotas_;
  std::vector<double> acumuladoCuotas_;
};

// The first collection date of a cycle that starts on `inicio`.
std::string primerCobroDelCiclo(const DatosAnalisis& d, const std::string& inicio);

}  // namespace nucleo
