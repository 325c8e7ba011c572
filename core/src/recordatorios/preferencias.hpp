#pragma once
// The daily reminders of one device: at which hours (1 to 24 distinct HH:MM times, kept
// sorted) and with which sound.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct PreferenciasRecordatorio {
  std::vector<std::string> horarios;
  std::string sonido;  // llamada or normal
};
NUCLEO_REGISTRO(PreferenciasRecordatorio, horarios, sonido)

// 09:00, 13:30 and 18:00 with the ringing sound.
PreferenciasRecordatorio preferenciasPorOmision();

struct ValidacionPreferencias {
  std::optional<std::string> error;
  std::optional<PreferenciasRecordatorio> preferencias;  // the times sorted, when valid
};
NUCLEO_REGISTRO(ValidacionPreferencias, error, preferencias)
// Checks, in order: 1 to 24 times, each HH:MM in 24-hour form, all different, a known sound.
ValidacionPreferencias validarPreferencias(const Json& valor);
// The stored JSON text read back, or the default when missing, unreadable or invalid.
PreferenciasRecordatorio leerPreferencias(std::optional<std::string> guardado);

// n (1 to 24; 1 when not a number) times: the first n kept, then the first free half hours
// from 09:00, wrapping past midnight.
std::vector<std::string> ajustarCantidad(std::vector<std::string> horarios, const Json& cantidad);

// The test notification's text for the stored times.
std::string textoAvisoDePrueba(const std::vector<std::string>& horarios);

}  // namespace nucleo
