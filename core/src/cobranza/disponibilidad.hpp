#pragma once
// Whether a payment or a miss can be registered now, and whether a typed amount is valid.
#include "calendario/fechas.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>

namespace nucleo {

// The reason why `tipo` (`Pago` or `Falta`) cannot be registered today; none when it can.
std::optional<std::string> motivoNoDisponible(const ClienteResumen& cliente, std::string hoy, std::string tipo,
                                              std::optional<int> diaCobro, std::optional<Periodo> periodo);
// The first problem of a typed amount against the debt with charges; none when valid.
std::optional<std::string> montoCobroValido(std::string texto, double total);
// A payment above zero but below the agreed minimum (and not settling the debt) must be
// accepted explicitly before it is sent.
bool requiereConfirmarMenor(double monto, double pagoMinimo, double total);

}  // namespace nucleo
