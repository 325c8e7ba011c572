/*
 * Declares the records a cash cut is printed from: the shift's totals, an entry for each payment
 * form, and the single movements, which ticketCorte places under the form with the same text.
 */
#pragma once
// The cash-cut ticket.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct FormaDelCorte {
  std::string forma;
  double registrado = 0;
  // None is allowed and prints as 0, as does a missing diferencia.
  std::optional<double> contado;
  std::optional<double> diferencia;
};
NUCLEO_REGISTRO(FormaDelCorte, forma, registrado, contado, diferencia)

struct MovimientoDelCorte {
  std::string forma;
  std::string cliente;
  double monto = 0;
  // Tested with esFalta to decide whether the client is listed among the absences.
  std::string estado;
};
NUCLEO_REGISTRO(MovimientoDelCorte, forma, cliente, monto, estado)

// A shift's cash cut as the interface holds it.
struct CorteDeCaja {
  long long id = 0;
  std::string usuario;
  std::optional<std::string> fecha;
  // None, blank or unreadable text prints as a dash, for cierre too.
  std::optional<std::string> desde;
  std::optional<std::string> cierre;
  double cobradoTotal = 0;
  int clientesCobrados = 0;
  // Not read by ticketCorte, which counts the absences from movimientos.
  int faltas = 0;
  std::vector<FormaDelCorte> porForma;
  double diferenciaTotal = 0;
  std::optional<std::string> razon;
  bool cambiosPosteriores = false;
  std::vector<MovimientoDelCorte> movimientos;
};
NUCLEO_REGISTRO(CorteDeCaja, id, usuario, fecha, desde, cierre, cobradoTotal, clientesCobrados, faltas, porForma,
                diferenciaTotal, razon, cambiosPosteriores, movimientos)

// Amounts in the current currency (fijarMoneda).
std::string ticketCorte(const CorteDeCaja& corte, std::string negocio, const Json& papel);

}  // namespace nucleo
