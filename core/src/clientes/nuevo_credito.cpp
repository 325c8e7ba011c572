/*
 * Reads and previews a new credit in two steps, and a refinancing in one. leerPasoUnoCredito
 * validates the conditions; the record it returns feeds pasoDosCredito, which works out the total,
 * the collection date and the balance left by the delivery payment. comprobarAbonoDeEntrega then
 * checks that payment against the total, and avisoNuevoCredito words the result. For refinancing,
 * vistaRefinanciar tolerates half-typed fields while leerRefinanciar refuses them.
 */
#include "clientes/nuevo_credito.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <sstream>

namespace nucleo {

namespace {
// Stream output drops trailing zeros, so 5.00 reads "5" and 2.50 reads "2.5".
std::string numeroCorto(double v) {
  std::ostringstream s;
  s << redondear(v);
  return s.str();
}
}  // namespace

bool tieneDeudaDeBuro(const ClienteResumen& c) { return c.estadoCredito == ESTADO_BURO && c.saldoActual > 0; }

Lectura leerPasoUnoCredito(const FormularioCredito& credito, const ClienteResumen& cliente, std::string deudaBuro) {
  Lectura l = leerCredito(credito);
  // The form's own errors come first; the bureau choice is only asked for once the credit is
  // valid.
  if (l.error) return l;
  if (tieneDeudaDeBuro(cliente) && deudaBuro != "sumar" && deudaBuro != "condonar")
    return {"Elige si la deuda de buró se suma o se condona.", nullptr};
  return l;
}

PasoDosCredito pasoDosCredito(const Json& k, const ClienteResumen& cliente, std::optional<int> diaCobro, std::string hoy,
                              std::string abono) {
  PasoDosCredito p;
  const double capital = numeroDe(k.value("capital", Json(0)));
  const std::string tipo = k.value("interes_tipo", std::string(INTERES_SIN));
  p.total = totalDelCredito(capital, tipo, numeroDe(k.value("interes_valor", Json(0)))).total;
  p.descripcion = "Crédito nuevo de " + formatoMoneda(p.total) + " para " + cliente.nombre + ". Se guardará junto con el abono al confirmar.";
  // Any client who isn't active starts a new cycle, so the old next collection date no longer
  // applies.
  const bool cicloNuevo = cliente.estadoCredito != ESTADO_ACTIVO;
  const std::string fecha = k.value("fecha", std::string());
  // A balance of a cent or less counts as paid. In that case, or in a new cycle, the collection
  // date is computed from the credit's date, with 6 as the collection day when none is given; an
  // active client who still owes keeps the date already scheduled.
  if (cicloNuevo || cliente.saldoActual <= 0.01) {
    if (esFechaValida(fecha)) p.cobro = siguienteDiaDeCobro(fecha, diaCobro.value_or(6));
  } else if (cliente.proximaFecha && !cliente.proximaFecha->empty()) {
    p.cobro = cliente.proximaFecha->substr(0, 10);
  }
  // Both are year-first date texts, so comparing them as strings follows the calendar. A
  // collection date before today can't be ticked as covered.
  p.tickHabilitado = p.cobro && *p.cobro >= hoy;
  p.lineaTick = p.tickHabilitado ? "El cobro del " + fechaCorta(p.cobro) + " sigue pendiente si no marcas esta opción."
                                 : "Hay cobros anteriores pendientes. Este abono es adicional y no los marca como pagados.";
  // An unreadable payment counts as 0, and one above the total shows 0 instead of a negative
  // balance.
  p.saldoNuevo = redondear(std::max(0.0, p.total - leerImporte(abono).value_or(0)));
  return p;
}

std::optional<std::string> comprobarAbonoDeEntrega(std::string eleccion, bool puedeCobrar, std::string abono, double total) {
  if (eleccion != "si" && eleccion != "no") return "Indica si dejó un abono o no.";
  if (eleccion == "no") return std::nullopt;
  if (!puedeCobrar) return "Necesitas permiso para registrar pagos.";
  const auto a = leerImporte(abono);
  // Both sides are rounded before comparing, so a fraction below the rounding step can't refuse a
  // payment of the exact total.
  if (!a || *a <= 0 || redondear(*a) > redondear(total))
    return "El abono debe ser mayor que cero y no superar el total del crédito nuevo.";
  return std::nullopt;
}

std::string avisoNuevoCredito(const Json& r) {
  if (!r.is_object()) return "Crédito registrado.";
  std::string t = "Crédito registrado por " + formatoMoneda(r.value("total", Json(0))) + ".";
  if (r.contains("abono_inicial") && r["abono_inicial"].is_object())
    t += " Abono de entrega: " + formatoMoneda(r["abono_inicial"].value("monto", Json(0))) + ".";
  return t + " Saldo: " + formatoMoneda(r.value("saldo_actual", Json(0))) + ".";
}

VistaRefinanciar vistaRefinanciar(double saldo, std::string pagoMinimo, std::string tipo, std::string valor, std::string frecuencia) {
  VistaRefinanciar v;
  const double x = leerImporte(valor).value_or(0);
  // Without a positive interest value the chosen type is ignored and the total equals the balance.
  const auto t = totalDelCredito(saldo, x > 0 ? tipo : INTERES_SIN, x > 0 ? x : 0);
  v.lineas.push_back({"Saldo actual", formatoMoneda(saldo)});
  // Periodic interest has no fixed amount to show here, so the line gives the rate and frequency
  // instead.
  if (tipo == INTERES_PORCENTAJE_PERIODICO && x > 0)
    v.lineas.push_back({"Interés periódico (" + numeroCorto(x) + "% " + minusculas(frecuencia) + ")", "Por periodo"});
  else v.lineas.push_back({"Interés agregado", "+" + formatoMoneda(t.interes)});
  v.lineas.push_back({"Nuevo saldo total", formatoMoneda(t.total)});
  const int n = plazoSugerido(t.total, leerImporte(pagoMinimo).value_or(0));
  v.placeholderPlazo = n > 0 ? "Sugerido: " + std::to_string(n) : "Opcional";
  return v;
}

Lectura leerRefinanciar(std::string pagoMinimo, std::string plazo, std::string tipo, std::string valor, std::string frecuencia) {
  double minimo = 0;
  if (!recortar(pagoMinimo).empty()) {
    const auto m = leerImporte(pagoMinimo);
    if (!m || *m < 0) return {"Pago mínimo inválido.", nullptr};
    minimo = *m;
  }
  Json p = nullptr;
  const std::string pl = recortar(plazo);
  if (!pl.empty()) {
    // The digit and length checks must precede stoi: they limit it to 999999, which can neither
    // throw nor overflow.
    if (pl.find_first_not_of("0123456789") != std::string::npos || pl.size() > 6) return {"El plazo debe ser un número entero.", nullptr};
    // A term of 0 is sent as null, the same as an empty field.
    if (std::stoi(pl) > 0) p = std::stoi(pl);
  }
  double x = 0;
  if (!recortar(valor).empty()) {
    const auto v = leerImporte(valor);
    if (!v || *v < 0) return {"El interés no puede ser negativo.", nullptr};
    x = *v;
  }
  return {std::nullopt,
          Json{{"p_pago_minimo", minimo},
               {"p_plazo", p},
               {"p_interes_tipo", x == 0 ? std::string(INTERES_SIN) : tipo},
               {"p_interes_valor", x},
               {"p_interes_frecuencia", frecuencia}}};
}

}  // namespace nucleo
