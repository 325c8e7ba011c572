#pragma once
// Settling a queued capture the service did not take: the explanation shown, the check of a
// modified amount, and the entry as it goes back to the queue after "Modificar lo mío".

#include "cobranza/registros.hpp"

#include <optional>
#include <string>

namespace nucleo {

// Why the service did not take the capture, for its `motivo` (`ya_hay`, `cambio`, other).
std::string explicacionChoque(std::string motivo, std::optional<std::string> mensaje);
// A modified payment takes whole units above zero only.
std::optional<std::string> montoModificadoValido(std::string texto);
// The entry with the member's new state and amount, under a new request identifier; the balance
// and state seen and a miss's date come from the client as the service described it.
CapturaPendiente capturaModificada(const CapturaPendiente& entrada, std::string nuevoId, std::string estado, double monto);
// The reason written on a record replaced by a capture.
std::string motivoCorreccionCaptura(std::string usuario, std::string hora);

}  // namespace nucleo
