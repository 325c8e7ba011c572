#pragma once
// The checks of an earlier payment: money received on a past collection date that nobody captured.

#include "comun/json.hpp"

#include <optional>
#include <string>

namespace nucleo {

// The receipt dates offered: from the credit's start (when known) to yesterday.
struct RangoRecepcionAnterior {
  std::optional<std::string> desde;
  std::string hasta;
};
NUCLEO_REGISTRO(RangoRecepcionAnterior, desde, hasta)

RangoRecepcionAnterior rangoRecepcionAnterior(std::optional<std::string> fechaInicioCredito, std::string hoy);
// The reason a receipt date cannot be used; none when it is inside the range.
std::optional<std::string> recepcionAnteriorInvalida(std::string fecha, std::optional<std::string> fechaInicioCredito,
                                                     std::string hoy);
// Digits, optionally a point and one or two digits, above zero.
std::optional<std::string> montoPagoAnteriorValido(std::string texto);
// The text of a failed preparation (`preparando`) or registration of an earlier payment.
std::string mensajeErrorPagoAnterior(std::string codigo, std::string mensaje, bool preparando);

}  // namespace nucleo
