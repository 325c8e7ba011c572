#pragma once
// The plan of a collection built on the device when the cloud service cannot be reached.
#include "calendario/fechas.hpp"
#include "cobranza/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// Uses the last balance the member saw, less the payments already queued for the client;
// interest and late fees are left to the service when the capture is uploaded.
PlanCobro planSinConexion(const Cliente& cliente, const std::vector<CapturaPendiente>& cola, std::string tipo,
                          std::string hoy, std::optional<int> diaCobro, std::optional<Periodo> periodo,
                          std::optional<double> pagoSugerido);
// The capture already queued for this client and collection date, if any.
std::optional<CapturaPendiente> capturaEnCola(const std::vector<CapturaPendiente>& cola, long long clienteId,
                                              std::string fecha);

}  // namespace nucleo
