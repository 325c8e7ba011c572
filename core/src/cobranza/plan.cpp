/*
 * Builds a collection plan from what the device already holds: the client's record and the queue
 * of captures still to upload. Payments in the queue lower the balance, and that reduced balance
 * feeds both the total and the suggested amount. A separate lookup finds whether the queue already
 * has a capture for a client and date.
 */
#include "cobranza/plan.hpp"

#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>

namespace nucleo {

PlanCobro planSinConexion(const Cliente& cliente, const std::vector<CapturaPendiente>& cola, std::string tipo,
                          std::string hoy, std::optional<int> diaCobro, std::optional<Periodo> periodo,
                          std::optional<double> pagoSugerido) {
  hoy = hoy.substr(0, 10);
  long long enCola = 0;
  // Misses in the queue owe nothing off the balance, so only payments are summed, as whole cents.
  for (const auto& c : cola)
    if (c.clienteId == cliente.id && c.estado == TIPO_PAGO) enCola += aCentavos(c.monto);
  // Queued payments larger than the last known balance leave 0, not a negative debt.
  const double saldo = std::max(0.0, redondear(cliente.saldoActual - deCentavos(enCola)));

  PlanCobro p;
  p.cliente_id = cliente.id;
  p.version = cliente.version;
  p.estado_credito = cliente.estadoCredito;
  p.revision = REVISION_SIN_CONEXION;
  p.estado = tipo;
  if (tipo == TIPO_PAGO) p.fecha = cobroDelPeriodo(hoy, diaCobro, periodo);
  else p.fecha = cliente.proximaFecha && !cliente.proximaFecha->empty() ? cliente.proximaFecha->substr(0, 10) : hoy;
  p.fecha_recepcion = hoy;
  p.fecha_cargos = hoy;
  p.saldo_anterior = saldo;
  p.total = saldo;
  p.pago_minimo = cliente.pagoMinimo;

  // Math.round semantics for the minimum (halves up), then never above the whole units owed.
  const double base = cliente.pagoMinimo > 0 ? std::floor(cliente.pagoMinimo + 0.5)
                                             : pagoSugerido.value_or(PAGO_SUGERIDO_POR_OMISION);
  // With a minimum of 180.50 and 120.75 owed, base is 181 and the suggestion 120. Below 1 owed the
  // balance itself is suggested, because truncating would give 0.
  p.sugerido = saldo < 1 ? saldo : std::min(std::max(base, 1.0), std::trunc(saldo));
  return p;
}

std::optional<CapturaPendiente> capturaEnCola(const std::vector<CapturaPendiente>& cola, long long clienteId,
                                              std::string fecha) {
  // A payment and a miss both match; only the first ten characters of the dates are compared.
  for (const auto& c : cola)
    if (c.clienteId == clienteId && c.fecha.substr(0, 10) == fecha.substr(0, 10)) return c;
  return std::nullopt;
}

}  // namespace nucleo
