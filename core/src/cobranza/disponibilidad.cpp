/*
 * Decides whether a payment or a miss can be taken for a client, and whether an amount fits the
 * debt. razonNoDisponible and razonMontoCobro stop at the first refusal that applies, so the order
 * of their tests decides which sentence is read. motivoNoDisponible and montoCobroValido reduce
 * the result to that sentence, the latter after reading typed text. Amounts are compared in whole
 * cents, not as doubles.
 */
#include "cobranza/disponibilidad.hpp"

#include "cobranza/registros.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nucleo {

namespace {
bool presente(const std::optional<std::string>& f) { return f && !f->empty(); }

// Digits, optionally a point and one or two digits.
bool esImporteEscrito(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == 0) return false;
  if (i == t.size()) return true;
  if (t[i] != '.') return false;
  // t[i] is the point here, so the subtraction cannot go below zero.
  std::size_t decimales = t.size() - i - 1;
  if (decimales < 1 || decimales > 2) return false;
  for (std::size_t k = i + 1; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  return true;
}
}  // namespace

std::optional<Razon> razonNoDisponible(const ClienteResumen& cliente, std::string hoy, std::string tipo,
                                       std::optional<int> diaCobro, std::optional<Periodo> periodo) {
  hoy = hoy.substr(0, 10);
  if (cliente.estadoCredito == ESTADO_LIQUIDADO || cliente.saldoActual <= 0)
    return Razon{razon::SIN_SALDO, "Crédito liquidado o sin saldo pendiente."};
  // This branch returns before the pause and date tests, so neither holds back a payment from a
  // client in buró.
  if (cliente.estadoCredito == ESTADO_BURO) {
    if (tipo == TIPO_FALTA) return Razon{razon::BURO_SIN_FALTAS, "Un cliente en buró solo puede registrar pagos, no faltas."};
    return std::nullopt;
  }
  // The last paused day still blocks: a pause until the 10th refuses on the 10th and no longer on
  // the 11th.
  if (presente(cliente.cobrosPausadosHasta) && cliente.cobrosPausadosHasta->substr(0, 10) >= hoy)
    return Razon{razon::PAUSADO, "Cobros pausados hasta " + *cliente.cobrosPausadosHasta + "."};
  // A payment may come any day of the current period; a miss only once its date has come.
  const std::string limite = tipo == TIPO_PAGO ? cobroDelPeriodo(hoy, diaCobro, periodo) : hoy;
  // A client without a next date is refused as well, as if the date had not come.
  if (!presente(cliente.proximaFecha) || cliente.proximaFecha->substr(0, 10) > limite)
    return Razon{razon::ANTES_DE_FECHA, "Disponible cuando llegue la fecha de cobro."};
  return std::nullopt;
}

std::optional<std::string> motivoNoDisponible(const ClienteResumen& cliente, std::string hoy, std::string tipo,
                                              std::optional<int> diaCobro, std::optional<Periodo> periodo) {
  auto r = razonNoDisponible(cliente, std::move(hoy), std::move(tipo), diaCobro, periodo);
  return r ? std::optional(r->mensaje) : std::nullopt;
}

std::optional<Razon> razonMontoCobro(long long centavos, long long deuda) {
  if (centavos <= 0) return Razon{razon::NO_POSITIVO, "El pago debe ser mayor que cero. Si no pagó, registra Falta."};
  // With a debt of 10050 cents, 10051 is refused here, 5050 is refused below for its cents, and
  // both 10000 and 10050 pass.
  if (centavos > deuda) return Razon{razon::SUPERA_DEUDA, "El abono no puede superar la deuda total con cargos."};
  // Whole pesos only, except the exact debt: 100.5 typed against a debt of 100.50 settles it.
  if (centavos % 100 != 0 && centavos != deuda)
    return Razon{razon::CON_CENTAVOS, "No se permiten centavos: escribe solo pesos enteros."};
  return std::nullopt;
}

std::optional<std::string> montoCobroValido(std::string texto, double total) {
  const std::string t = recortar(texto);
  if (!esImporteEscrito(t)) return MENSAJE_IMPORTE_INVALIDO;
  const double valor = std::strtod(t.c_str(), nullptr);
  // Beyond any real debt the amount is too large before it can be counted in cents.
  const long long deuda = aCentavos(total);
  if (!std::isfinite(valor)) return razonMontoCobro(0, deuda)->mensaje;
  auto r = razonMontoCobro(valor > 1e13 ? std::max(deuda, 0LL) + 1 : aCentavos(valor), deuda);
  return r ? std::optional(r->mensaje) : std::nullopt;
}

bool requiereConfirmarMenor(double monto, double pagoMinimo, double total) {
  const long long m = aCentavos(monto);
  // With a minimum of 500 and a debt of 300, paying 200 asks for confirmation, while paying 300
  // settles the debt and does not.
  return m > 0 && m < aCentavos(pagoMinimo) && m < aCentavos(total);
}

}  // namespace nucleo
