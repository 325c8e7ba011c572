/*
 * Supports the correction of past collection records, from the row received to the notice shown
 * afterwards. A row becomes a VistaRegistro, which resumenMovimiento describes and
 * accionesDeCorreccion turns into the corrections on offer. The chosen action and the typed amount
 * then go through correccionSinCambio and montoDeCorreccion, lineasDeSimulacion words the
 * simulated effect, and avisoDeCorreccion words the outcome. desglosePeriodo stands apart and
 * works on the full payment list. Nothing here saves a change; the functions only read their
 * arguments and build values.
 */
#include "clientes/historial.hpp"

#include "cobranza/disponibilidad.hpp"
#include "comun/texto.hpp"
#include "credito/cobros.hpp"
#include "credito/filas.hpp"
#include "credito/vocabulario.hpp"
#include "dinero/moneda.hpp"

#include <cmath>

namespace nucleo {

std::string traducirErrorHistorial(const ErrorDeLlamada& error, const std::string& mensaje) {
  // The code is tested before the message, so a missing function gets its own notice whatever text
  // came with it.
  if (error.code == "PGRST202") return "La función de corrección de historiales aún no está habilitada en el servidor.";
  const std::string m = minusculas(error.message);
  // Empty, permission, session-token and fetch messages are replaced by the caller's sentence;
  // anything else reaches the user unchanged.
  if (recortar(error.message).empty() || m.find("permission denied") != std::string::npos || m.find("jwt") != std::string::npos ||
      m.find("fetch") != std::string::npos)
    return mensaje;
  return error.message;
}

VistaRegistro vistaRegistroDeFila(const Json& fila) { return clavesEnCamello(fila).get<VistaRegistro>(); }
SimulacionCorreccion simulacionDeFila(const Json& fila) { return clavesEnCamello(fila).get<SimulacionCorreccion>(); }

// Groups the non-void payments attributed to the same collection date as the given record. It
// returns nothing when the record is absent or void, or when the group holds no separate delivery
// payment, so an ordinary period gets no breakdown.
std::optional<DesglosePeriodo> desglosePeriodo(const std::vector<RegistroPago>& pagos, long long registro,
                                               std::optional<int> diaCobro, std::optional<Periodo> periodo) {
  const RegistroPago* r = nullptr;
  for (const auto& p : pagos)
    if (p.id == registro) r = &p;
  if (!r || estaAnulado(*r)) return std::nullopt;
  // Grouping uses the attributed collection date, not the stored one, so payments with different
  // dates of their own can belong to the same collection.
  const std::string d = fechaDeCobroAtribuida(*r, diaCobro, periodo);
  std::vector<RegistroPago> delPeriodo;
  bool conAbonoAparte = false;
  for (const auto& p : pagos) {
    if (estaAnulado(p) || fechaDeCobroAtribuida(p, diaCobro, periodo) != d) continue;
    delPeriodo.push_back(p);
    conAbonoAparte = conAbonoAparte || esAbonoDeEntregaAparte(p);
  }
  if (!conAbonoAparte) return std::nullopt;
  DesglosePeriodo g;
  g.cobro = "Cobro del " + fechaCorta(d);
  g.total = sumaPagada(delPeriodo);
  for (const auto& p : delPeriodo)
    g.registros.push_back({p.id, p.abonoInicial ? "Abono al entregar el crédito" : p.estado,
                           "Recibido: " + (p.fechaRecepcion && !p.fechaRecepcion->empty() ? fechaCorta(p.fechaRecepcion) : "No consta") +
                               " · Registro #" + std::to_string(p.id),
                           p.montoAbonado});
  return g;
}

ResumenMovimiento resumenMovimiento(const VistaRegistro& v, std::string fechaCaptura, std::string horaCaptura) {
  ResumenMovimiento r;
  r.pagado = esPago(v.estadoOriginal);
  r.insignia = v.abonoInicial ? "Abono inicial" : v.estadoOriginal;
  r.bajoMinimo = v.bajoMinimoOriginal;
  // A payment recorded with amount 0 is still a payment and is worded differently from a missed
  // one.
  r.monto = r.pagado ? (v.montoOriginal > 0 ? formatoMoneda(v.montoOriginal) : "Pagó (sin monto)") : "Sin abono ($0.00)";
  // An initial payment that does not cover the first collection has no collection date to show, so
  // its reception date is used, or the record's date if there is none.
  const bool aparte = v.abonoInicial && !v.cubrePrimerCobro;
  r.tituloFecha = aparte ? "Recepción del abono" : "Cobranza que cubrió";
  r.fecha = fechaCorta(aparte ? v.fechaRecepcion.value_or(v.fecha) : v.fecha);
  // The reception date wins over the capture date. The capture time is added only when the record
  // has a capture moment and the caller supplied the time.
  const std::optional<std::string> base =
      v.fechaRecepcion && !v.fechaRecepcion->empty() ? v.fechaRecepcion : (fechaCaptura.empty() ? std::nullopt : std::optional(fechaCaptura));
  r.fechaRegistro = fechaCorta(base) + (v.capturadoEn && !horaCaptura.empty() ? " · " + horaCaptura : "");
  r.registradoPor = v.capturadoPor.value_or("—");
  r.cargos = formatoMoneda(v.interesOriginal) + " / " + formatoMoneda(v.moraOriginal);
  if (v.corregidoPor && !v.corregidoPor->empty()) {
    r.corregido = {{"Corregido antes por ", false}, {*v.corregidoPor, true}};
    if (v.motivoCorreccion && !recortar(*v.motivoCorreccion).empty()) r.corregido.push_back({" · Motivo: " + *v.motivoCorreccion, false});
  }
  return r;
}

std::vector<AccionCorreccion> accionesDeCorreccion(const VistaRegistro& v, double pagoSugerido) {
  // Prefills the amount field with the first positive value among the original amount and the
  // record's suggestion, else the caller's suggestion, rounded to whole units: 0, 0 and 150.6 give
  // "151".
  const std::string monto = std::to_string(static_cast<long long>(std::llround(
      v.montoOriginal > 0 ? v.montoOriginal : (v.sugerido > 0 ? v.sugerido : pagoSugerido))));
  // Such a record can only be voided, so this returns before any of the other corrections is
  // offered.
  if (v.soloAnular)
    return {{"anular", "Anular liquidación duplicada", "Anular liquidación duplicada", "anular", std::nullopt, false, true,
             "Se deshará el efecto de esta liquidación duplicada del " + fechaCorta(v.fecha) + ". El registro original se conserva en auditoría.",
             ""}};
  std::vector<AccionCorreccion> r;
  if (esPago(v.estadoOriginal)) {
    r.push_back({"cambiar_monto", "Cambiar monto", "Cambiar monto del pago", "corregir", std::string("Pago"), true, false, "", monto});
    // An initial payment cannot become a missed one, nor can a record whose client was already in
    // the ESTADO_BURO state before it.
    if (!v.abonoInicial && v.estadoClienteAntes != ESTADO_BURO)
      r.push_back({"cambiar_a_falta", "Cambiar a Falta", "Cambiar Pago a Falta", "corregir", std::string("Falta"), false, true,
                   v.montoOriginal > 0 ? "El monto pagado de " + formatoMoneda(v.montoOriginal) +
                                             " se reintegrará al saldo total del cliente (y se aplicará la mora correspondiente si su crédito tiene mora)."
                                       : "",
                   ""});
  } else {
    r.push_back({"cambiar_a_pago", "Cambiar a Pago", "Cambiar Falta a Pago", "corregir", std::string("Pago"), true, false, "", monto});
  }
  return r;
}

bool correccionSinCambio(const AccionCorreccion& a, const VistaRegistro& v, std::string monto) {
  // Voiding carries no target state, so it always counts as a change.
  if (!a.estado || *a.estado != v.estadoOriginal) return false;
  // A missed collection has no amount to compare, so the same state is enough. For payments, "900"
  // against a stored 900.00 is no change, while unreadable text returns false and is left to
  // montoDeCorreccion.
  if (*a.estado == "Falta") return true;
  const auto m = leerImporte(monto);
  return m && redondear(*m) == redondear(v.montoOriginal);
}

std::optional<std::string> montoDeCorreccion(const VistaRegistro& v, std::string monto) {
  // Without a known debt there is no upper bound but the largest amount a debt can have.
  return montoCobroValido(std::move(monto), v.deudaEnFecha.value_or(1e13));
}

std::vector<LineaVista> lineasDeSimulacion(const SimulacionCorreccion& s, const AccionCorreccion& a) {
  std::vector<LineaVista> l{{"Saldo actual hoy", formatoMoneda(s.saldoActualAntes)}};
  // Voiding leaves no interest or late charge to recalculate for that date, so the line is
  // omitted.
  if (a.accion != "anular") l.push_back({"Interés / mora de esa fecha", formatoMoneda(redondear(s.interesNuevo + s.moraNueva))});
  l.push_back({"Nuevo saldo resultante", formatoMoneda(s.saldoNuevo)});
  // State and next collection appear only when the simulation changes them; an empty new state
  // counts as no information.
  if (s.estadoClienteNuevo != s.estadoClienteAntes && !s.estadoClienteNuevo.empty())
    l.push_back({"Estado de la cuenta", etiquetaDe(estadosCliente(), s.estadoClienteAntes) + " → " + etiquetaDe(estadosCliente(), s.estadoClienteNuevo)});
  if (s.proximaFechaNueva != s.proximaFechaAntes) l.push_back({"Próximo cobro", fechaCorta(s.proximaFechaNueva)});
  return l;
}

std::string avisoDeCorreccion(const AccionCorreccion& a, const Json& r) {
  // An answer that is not an object, or lacks the balance, is shown as a balance of 0 instead of
  // failing.
  const std::string saldo = formatoMoneda(r.is_object() ? r.value("saldo_actual", Json(0)) : Json(0));
  return (a.accion == "anular" ? "Registro anulado · Nuevo saldo " : "Registro actualizado · Nuevo saldo ") + saldo;
}

}  // namespace nucleo
