#pragma once
// What the collection panel and its payment dialog say around the service's answers: the note
// under the registration buttons, what this PC still holds for the client, how a failed call is worded, which failures leave the outcome
// unknown, the record a "Cobro ya registrado" refusal points at, and the dialog's summary lines.

#include "cobranza/registros.hpp"
#include "calendario/fechas.hpp"
#include "comun/json.hpp"
#include "credito/registros.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// The note under "Registrar pago" / "Registrar falta"; none when both are simply available.
std::optional<std::string> notaBotonesCobro(const ClienteResumen& cliente, std::string hoy, std::optional<int> diaCobro,
                                            std::optional<Periodo> periodo, bool puedeRegistrar);

// What the member's queue on this PC still holds for the client, oldest first ("En este equipo,
// por subir: pago de $300.00 del cobro del 27 dic 2026."); none when nothing of it waits. The
// balance above stays the service's: this only says why it does not count them yet.
std::optional<std::string> notaCapturasPorSubir(const std::vector<CapturaPendiente>& cola, long long clienteId);

// The text shown for a failed preparation or registration of a collection.
std::string mensajeErrorCobro(std::string codigo, std::string mensaje);

// A registration whose answer may have been lost: the request must be kept and repeated as is.
bool cobroIncierto(std::string mensaje);

// The record a "Cobro ya registrado" refusal refers to: not voided, not legacy, not a settlement,
// on the current collection date (payment) or on the client's next collection date (miss).
std::optional<RegistroPago> registroExistenteCobro(const std::vector<RegistroPago>& pagos, std::string tipo,
                                                   std::string fechaCobro, std::optional<std::string> proximaFecha);

struct LineaResumenCobro {
  std::string etiqueta;
  std::string importe;
  bool cargo = false;      // shown with a leading "+"
  bool resultado = false;  // the balance left after the payment
};
NUCLEO_REGISTRO(LineaResumenCobro, etiqueta, importe, cargo, resultado)

struct ResumenCobro {
  std::vector<LineaResumenCobro> lineas;
  std::optional<std::string> notaIntereses;
};
NUCLEO_REGISTRO(ResumenCobro, lineas, notaIntereses)

// The summary above the form: balance, charges, debt with charges and, for a payment with a
// valid typed amount, the balance it leaves.
ResumenCobro resumenCobro(const PlanCobro& plan, std::string tipo, std::string montoTexto);

}  // namespace nucleo
