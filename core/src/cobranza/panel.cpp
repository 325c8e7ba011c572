/*
 * Words what the collection panel says before, during and after a collection: the note by the
 * buttons, the summary of a plan, the error texts and the captures still queued. Availability and
 * amount rules are not repeated here; they come from motivoNoDisponible and montoCobroValido,
 * where an empty result means allowed. The functions keep no state and work only from their
 * arguments.
 */
#include "cobranza/panel.hpp"

#include "cobranza/disponibilidad.hpp"
#include "credito/cobros.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cstdlib>

namespace nucleo {

namespace {
bool contiene(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }
}  // namespace

std::optional<std::string> notaBotonesCobro(const ClienteResumen& cliente, std::string hoy, std::optional<int> diaCobro,
                                            std::optional<Periodo> periodo, bool puedeRegistrar) {
  if (!puedeRegistrar) return "No tienes permiso para cobrar: pide al administrador el permiso de registrar cobros.";
  const auto pago = motivoNoDisponible(cliente, hoy, TIPO_PAGO, diaCobro, periodo);
  if (pago) return pago;
  // Must come before the miss test below: a miss is always refused in buró, so that client would
  // get the note about waiting for the date.
  if (cliente.estadoCredito == ESTADO_BURO)
    return "Cuenta en buró: puedes registrarle abonos sin pasarla a Activo (si liquida todo saldrá de la lista de "
           "buró).";
  // The payment was allowed above, so balance and pause are already ruled out and only the date
  // can refuse the miss. That is why one fixed sentence is enough.
  if (motivoNoDisponible(cliente, hoy, TIPO_FALTA, diaCobro, periodo))
    return "Puedes recibir el pago de este periodo. La falta estará disponible cuando llegue la fecha de cobro.";
  return std::nullopt;
}

std::string mensajeErrorCobro(std::string codigo, std::string mensaje) {
  if (codigo == "PGRST202")
    return "Cobranza todavía no está habilitada en el servidor. La actualización está pendiente de aplicar.";
  const std::string m = minusculas(mensaje);
  // The search runs on the lower-case copy, while a message that matches nothing is returned below
  // in its original case.
  if (contiene(m, "fetch") || contiene(m, "jwt") || contiene(m, "permission denied"))
    return "No se pudo completar el cobro. Revisa tu conexión, sesión y permisos antes de reintentar.";
  if (recortar(mensaje).empty()) return "No se pudo completar el cobro.";
  return mensaje;
}

bool cobroIncierto(std::string mensaje) {
  const std::string m = minusculas(mensaje);
  return contiene(m, "conexión") || contiene(m, "conexion") || contiene(m, "fetch") || contiene(m, "network");
}

std::optional<RegistroPago> registroExistenteCobro(const std::vector<RegistroPago>& pagos, std::string tipo,
                                                   std::string fechaCobro, std::optional<std::string> proximaFecha) {
  // A miss is looked up on the client's next date and a payment on fechaCobro. A miss without a
  // next date leaves this empty and finds nothing.
  const std::string fecha = (tipo == TIPO_FALTA ? proximaFecha.value_or("") : fechaCobro).substr(0, 10);
  if (fecha.empty()) return std::nullopt;
  for (const auto& p : pagos) {
    // Annulled, legacy and settlement records do not occupy a date. The type is not compared
    // below, so a payment is also found when a miss is asked for, and the reverse.
    if (p.anulado || p.anuladoEn || p.legado || p.estado == "Pago Liquidacion") continue;
    if (p.fecha.substr(0, 10) == fecha) return p;
  }
  return std::nullopt;
}

ResumenCobro resumenCobro(const PlanCobro& plan, std::string tipo, std::string montoTexto) {
  ResumenCobro r;
  // With interest of 50 and no mora, the lines are the previous balance, the interest and the debt
  // with charges; with neither charge, only the current balance.
  const bool cargos = plan.interes > 0 || plan.mora > 0;
  r.lineas.push_back({cargos ? "Saldo anterior" : "Saldo actual", formatoMoneda(plan.saldo_anterior)});
  if (plan.interes > 0) r.lineas.push_back({"Intereses", formatoMoneda(plan.interes), true});
  if (plan.mora > 0) r.lineas.push_back({"Mora", formatoMoneda(plan.mora), true});
  if (cargos) r.lineas.push_back({"Deuda con cargos", formatoMoneda(plan.total)});
  // An empty result from montoCobroValido means the amount is valid, so the text can be parsed
  // below. While it is incomplete or refused, the resulting balance is left out.
  if (tipo == TIPO_PAGO && !montoCobroValido(montoTexto, plan.total)) {
    const double monto = std::strtod(recortar(montoTexto).c_str(), nullptr);
    r.lineas.push_back({"Saldo resultante", formatoMoneda(std::max(0.0, redondear(plan.total - monto))), false, true});
  }
  if (plan.interes > 0) r.notaIntereses = "Intereses calculados hasta el " + plan.fecha_cargos + ".";
  return r;
}

std::optional<std::string> notaCapturasPorSubir(const std::vector<CapturaPendiente>& cola, long long clienteId) {
  std::string partes;
  for (const auto& c : cola) {
    if (c.clienteId != clienteId) continue;
    if (!partes.empty()) partes += "; ";
    partes += (esPago(c.estado) ? "pago de " + formatoMoneda(c.monto) : std::string("falta")) + " del cobro del " + fechaCorta(c.fecha);
  }
  // Every matching entry adds text, so this is empty only when the queue holds nothing for this
  // client.
  if (partes.empty()) return std::nullopt;
  return "En este equipo, por subir: " + partes + ".";
}

}  // namespace nucleo
