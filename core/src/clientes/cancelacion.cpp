/*
 * Prepares the cancellation of a credit and words its outcome. pagadoDelCredito gives the amount
 * already paid, which the caller hands to both vistaCancelacion and leerCancelacion. The first
 * builds the dialog's texts; the second turns its choices into call parameters or an error
 * sentence. errorDeCancelacion and avisoDeCancelacion then word a failure or a success. Nothing is
 * kept between the steps.
 */
#include "clientes/cancelacion.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <set>

namespace nucleo {

double pagadoDelCredito(const Json& asignaciones, const std::vector<long long>& pagosVigentes) {
  const std::set<long long> vigentes(pagosVigentes.begin(), pagosVigentes.end());
  double p = 0;
  if (asignaciones.is_array())
    for (const auto& a : asignaciones) {
      long long id = 0;
      leerCampo(a, "pago_id", id);
      // Allocations of payments outside the given list add nothing; one without a pago_id is
      // looked up as id 0.
      if (vigentes.contains(id)) p += numeroDe(a.value("monto", Json(0)));
    }
  return redondear(p);
}

namespace {
std::string dosDecimalesSinSimbolo(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", redondear(v));
  return b;
}
}  // namespace

VistaCancelacion vistaCancelacion(std::string nombre, const Disposicion& d, double pagado, bool devolver, std::string regresa) {
  VistaCancelacion v;
  // A missing or blank note is replaced by "Crédito", so the heading has no gap.
  const std::string nota = d.notas && !recortar(*d.notas).empty() ? recortar(*d.notas) : "Crédito";
  v.encabezado = nombre + " · " + nota + " del " + fechaCorta(d.fecha) + " · capital " + formatoMoneda(d.capital);
  v.texto = {{"El crédito queda como ", false}, {"Cancelado", true},
             {" (no se borra) y " + formatoMoneda(d.saldoPendiente) + " salen de lo que debe. Sus pagos se quedan en el historial.", false}};
  if (pagado > 0) v.pregunta = "¿Qué pasa con los " + formatoMoneda(pagado) + " que ya pagó?";
  // With capital 1000 and 300 paid, refunding the payments suggests the full 1000 back, and
  // keeping them suggests 700. The floor of 0 covers payments above the capital.
  const double r = std::max(0.0, redondear(devolver && pagado > 0 ? d.capital : d.capital - pagado));
  v.montoPorOmision = dosDecimalesSinSimbolo(r);
  v.etiquetaMonto = regresa == "Mercancía" ? "Valor de la mercancía devuelta ($)" : "Monto que regresó ($)";
  v.lineaRegresa = regresa == "Mercancía" ? "La mercancía regresa a la tienda; no entra dinero a la caja."
                   : regresa == "Nada"    ? "No entra nada a la caja."
                                          : "Entra a la caja y se suma en tu corte.";
  return v;
}

Lectura leerCancelacion(std::string motivo, std::string regresa, std::string monto, bool devolver, std::string formaDevolucion,
                        double pagado) {
  if (recortar(motivo).empty()) return {"Escribe el motivo (por ejemplo: \"Devolvió el producto\").", nullptr};
  Json regreso = nullptr;
  // With "Nada" the amount text is not even read and p_regresa goes as null; any other choice
  // needs an amount above zero.
  if (regresa != "Nada") {
    const auto m = leerImporte(monto);
    if (!m || *m <= 0) return {"Escribe cuánto regresó el cliente, o elige \"Nada\".", nullptr};
    regreso = Json{{"forma", regresa}, {"monto", *m}};
  }
  // Asking for a refund has no effect when nothing was paid: the flag goes as false and the refund
  // form as null.
  const bool devuelve = devolver && pagado > 0;
  return {std::nullopt,
          Json{{"p_motivo", recortar(motivo)},
               {"p_devolver_pagado", devuelve},
               {"p_devolucion_forma", devuelve ? Json(formaDevolucion) : Json()},
               {"p_regresa", regreso}}};
}

std::string errorDeCancelacion(const ErrorDeLlamada& e) {
  const std::string m = minusculas(e.message);
  if (recortar(e.message).empty())
    return "No se pudo cancelar el crédito. Revisa tu conexión e inténtalo de nuevo; no se guardó nada.";
  // Messages with these technical words give way to a sentence the user can act on; others pass
  // unchanged.
  for (const char* p : {"fetch", "jwt", "permission denied", "network"})
    if (m.find(p) != std::string::npos) return "No se pudo cancelar el crédito. Revisa tu conexión e inténtalo de nuevo; no se guardó nada.";
  return e.message;
}

std::string avisoDeCancelacion(const Json& r) {
  if (r.is_object() && r.value("sin_deuda", false) == true) return "Crédito cancelado: el cliente ya no debe nada.";
  // An answer that is not an object, or has no saldo_actual, is shown as a zero balance.
  return "Crédito cancelado. Saldo " + formatoMoneda(r.is_object() ? r.value("saldo_actual", Json(0)) : Json(0)) + ".";
}

}  // namespace nucleo
