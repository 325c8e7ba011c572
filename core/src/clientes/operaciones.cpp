/*
 * Drives each operation on a client's credit from its card to its closing notice.
 * tarjetasDeOperacion picks the cards by credit state, balance and permission, and a card's key
 * then selects the texts in textosDeOperacion and avisoDeOperacion, so the keys must match in all
 * three. The leer functions turn typed fields into the procedure's parameters or stop at the first
 * refusal, while the linea functions preview the resulting amounts. Nothing here keeps state or
 * performs the operation itself.
 */
#include "clientes/operaciones.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "credito/registros.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>

namespace nucleo {

namespace {

// An administrator passes without the permission being listed.
bool tiene(bool administrador, const std::vector<std::string>& permisos, const std::string& clave) {
  return administrador || std::find(permisos.begin(), permisos.end(), clave) != permisos.end();
}

// Blank optional text becomes null instead of an empty string.
Json textoONulo(const std::string& t) {
  std::string r = recortar(t);
  return r.empty() ? Json(nullptr) : Json(r);
}

// A refusal carries null data, so callers look at the error before using the parameters.
Lectura rechazo(const char* texto) { return {std::string(texto), nullptr}; }

}  // namespace

std::vector<TarjetaOperacion> tarjetasDeOperacion(std::string estado, double saldo, bool administrador,
                                                  const std::vector<std::string>& permisos) {
  const bool activo = estado == ESTADO_ACTIVO, buro = estado == ESTADO_BURO, liquidado = estado == ESTADO_LIQUIDADO;
  const bool conSaldo = saldo > 0;
  struct Fila {
    TarjetaOperacion t;
    std::string permiso;
    bool visible;
  };
  // The order of this table is the order of the cards on screen. Each row pairs a card with the
  // permission it needs and the condition on the client's state. The first card changes both
  // wording and permission: adding debt to an active client needs `disposicion_nueva`, starting a
  // new cycle needs `reactivar`. Settling is offered even at a zero balance, but settling with a
  // discount needs something to forgive.
  const std::vector<Fila> filas = {
      {{"nuevo-credito", buro ? "Reactivar crédito" : liquidado ? "Nuevo crédito" : "Nueva disposición",
        activo ? "Agrega deuda con fecha y condiciones propias; se suma al saldo." : "Le da un crédito nuevo y empieza un ciclo nuevo.",
        buro ? "Reactivar" : "Agregar crédito", false},
       activo ? "disposicion_nueva" : "reactivar", true},
      {{"ajuste", "Ajuste de saldo", "Corrección o condonación sin entrada de efectivo. Pide motivo.", "Crear ajuste", false},
       "saldo_ajustar", true},
      {{"condiciones", "Condiciones de pago", "Cambia frecuencia, pago mínimo y plazo.", "Modificar condiciones", false},
       "condiciones_cambiar", activo},
      {{"refinanciar", "Refinanciar deuda", "Consolida el saldo en un crédito nuevo con fecha de hoy.", "Refinanciar", false},
       "refinanciar", activo && conSaldo},
      {{"pausa", "Pausar cobros", "Suspende los cobros hasta una fecha.", "Programar pausa", false}, "cobros_pausar", activo},
      {{"liquidar", "Liquidar crédito", "Registra el pago de todo lo que debe y deja el saldo en $0.", "Liquidar", false},
       "liquidar", !liquidado},
      {{"descuento", "Liquidar con descuento", "Registra lo que paga realmente y condona la diferencia.", "Liquidar con descuento",
        false},
       "liquidar_descuento", !liquidado && conSaldo},
      {{"buro", "Mandar a buró", "Se va con su saldo actual como deuda.", "Mandar a buró", true}, "buro_mandar", activo},
      {{"eliminar", "Eliminar cliente", "Solo si fue capturado por error y no tiene movimientos.", "Eliminar", true},
       "cliente_eliminar", true},
  };
  std::vector<TarjetaOperacion> r;
  for (const auto& f : filas)
    if (f.visible && tiene(administrador, permisos, f.permiso)) r.push_back(f.t);
  return r;
}

// Texts depend on the state and balance passed in, so the caller should give current values. An
// unknown key returns empty texts without danger styling.
TextosDialogo textosDeOperacion(std::string clave, std::string nombre, std::string estado, double saldo) {
  const std::string s = formatoMoneda(saldo);
  if (clave == "ajuste") return {"Ajuste de saldo", "Corrección o condonación sin entrada de efectivo.", "Guardar ajuste", false};
  if (clave == "condiciones") return {"Condiciones de pago", "", "Guardar condiciones", false};
  if (clave == "refinanciar")
    return {"Refinanciar deuda", "Se consolidará el saldo actual de " + s + " en un crédito nuevo con fecha de hoy.", "Refinanciar", false};
  if (clave == "pausa")
    return {"Pausar cobros", "Mientras dure la pausa, Cobranza no deja registrar pago ni falta.", "Programar pausa", false};
  if (clave == "liquidar")
    return {"Liquidar crédito",
            saldo > 0 ? "Se registrará un pago de " + s + " con fecha de hoy (entra a caja) y el saldo quedará en $0."
                      : "El saldo ya es $0. El crédito quedará como liquidado.",
            "Liquidar", false};
  if (clave == "descuento") return {"Liquidar con descuento", "Saldo actual: " + s + ".", "Liquidar con descuento", false};
  if (clave == "buro")
    return {"Mandar a buró", nombre + " pasará a buró con su saldo actual de " + s + " como deuda.", "Mandar a buró", true};
  if (clave == "eliminar")
    return {"Eliminar cliente",
            "Se eliminará a \"" + nombre + "\". Solo se permite si fue capturado por error y no tiene movimientos. No se puede deshacer.",
            "Eliminar", true};
  if (clave == "nuevo-credito") {
    const bool activo = estado == ESTADO_ACTIVO;
    return {estado == ESTADO_BURO ? "Reactivar crédito" : estado == ESTADO_LIQUIDADO ? "Nuevo crédito" : "Nueva disposición",
            activo ? "Se sumará al saldo de " + nombre + " (" + s + ") sin borrar su deuda anterior."
                   : "Empieza un ciclo nuevo para " + nombre + ".",
            estado == ESTADO_BURO ? "Reactivar y guardar" : estado == ESTADO_LIQUIDADO ? "Registrar nuevo crédito" : "Registrar nueva disposición",
            false};
  }
  return {};
}

std::string avisoDeOperacion(std::string clave, std::string nombre, const Json& r) {
  // Checks for an object before reading the field; an answer of another kind, or one without the
  // field, is shown as zero.
  auto dinero = [&](const char* campo) { return formatoMoneda(r.is_object() ? r.value(campo, Json(0)) : Json(0)); };
  if (clave == "ajuste") return "Saldo ajustado a " + dinero("saldo_actual") + ". No afecta caja.";
  if (clave == "condiciones") return "Condiciones de cobro actualizadas.";
  if (clave == "pausa") {
    std::optional<std::string> hasta;
    // The date is taken only when it is a string; otherwise fechaCorta receives an empty optional.
    if (r.is_object() && r.contains("p_hasta") && r["p_hasta"].is_string()) hasta = r["p_hasta"].get<std::string>();
    return "Cobros pausados hasta " + fechaCorta(hasta) + ".";
  }
  if (clave == "refinanciar") {
    std::optional<std::string> proxima;
    if (r.is_object() && r.contains("proxima_fecha") && r["proxima_fecha"].is_string()) proxima = r["proxima_fecha"].get<std::string>();
    return "Deuda refinanciada a " + dinero("saldo_actual") + ". Próximo cobro: " + fechaCorta(proxima) + ".";
  }
  if (clave == "liquidar") {
    const double monto = r.is_object() ? numeroDe(r.value("monto", Json(0))) : 0;
    // The payment is mentioned only if there was one, since a credit with a zero balance can also
    // be settled.
    return monto > 0 ? "Crédito liquidado. Pago registrado: " + formatoMoneda(monto) + "." : "Crédito liquidado.";
  }
  if (clave == "descuento") return "Crédito liquidado. Descuento aplicado: " + dinero("descuento") + ".";
  if (clave == "buro") return nombre + " se fue a buró con una deuda de " + dinero("monto_buro") + ".";
  if (clave == "eliminar") return "Cliente \"" + nombre + "\" eliminado.";
  return "";
}

Lectura leerAjuste(std::string direccion, std::string importe, std::string motivo) {
  const auto i = leerImporte(importe);
  if (!i || *i <= 0) return rechazo("Escribe un importe mayor a 0.");
  if (recortar(motivo).empty()) return rechazo("El motivo es obligatorio.");
  // The typed amount is always positive and the direction supplies the sign: 200 is sent as 200
  // for "Aumentar" and as -200 for any other direction.
  return {std::nullopt, Json{{"p_importe", direccion == "Aumentar" ? *i : -*i}, {"p_motivo", recortar(motivo)}}};
}

// Previews the balance while the user types. An unreadable amount leaves it unchanged, and a
// reduction stops at zero: 100 less 150 shows $0.
std::string lineaAjuste(double saldo, std::string direccion, std::string importe) {
  const auto i = leerImporte(importe);
  double despues = saldo;
  if (i) despues = std::max(0.0, redondear(direccion == "Aumentar" ? saldo + *i : saldo - *i));
  return "Saldo actual " + formatoMoneda(saldo) + " → " + formatoMoneda(despues);
}

Lectura leerCondiciones(std::string frecuencia, std::string pagoMinimo, std::string plazo) {
  // An empty minimum payment is accepted and sent as 0; only unreadable or negative text is
  // refused.
  double minimo = 0;
  if (!recortar(pagoMinimo).empty()) {
    const auto m = leerImporte(pagoMinimo);
    if (!m || *m < 0) return rechazo("Pago mínimo inválido.");
    minimo = *m;
  }
  const std::string p = recortar(plazo);
  // The order matters: stoi runs only on one to six digits, so it can't throw or overflow. Unlike
  // in refinancing, the term is required here, and 0 is refused.
  if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos || p.size() > 6 || std::stoi(p) < 1)
    return rechazo("El plazo debe ser de al menos 1 periodo.");
  return {std::nullopt, Json{{"p_frecuencia", frecuencia}, {"p_pago_minimo", minimo}, {"p_plazo", std::stoi(p)}}};
}

Lectura leerPausa(std::string hasta, std::string motivo, std::string hoy) {
  // The comparison with today is by text, which follows the calendar only for full ten-character
  // dates, hence the length check. Today itself is accepted.
  if (!esFechaValida(hasta) || hasta.size() != 10 || hasta < hoy) return rechazo("La fecha de la pausa debe ser hoy o después.");
  if (recortar(motivo).empty()) return rechazo("El motivo es obligatorio.");
  return {std::nullopt, Json{{"p_hasta", hasta}, {"p_motivo", recortar(motivo)}}};
}

Lectura leerDescuento(double saldo, std::string pago, std::string motivo) {
  const auto p = leerImporte(pago);
  // Paying 0 forgives the whole balance and paying all of it leaves no discount; both ends are
  // allowed. Rounding both sides keeps tiny fractions from refusing a full payment.
  if (!p || *p < 0 || redondear(*p) > redondear(saldo))
    return {"El pago debe estar entre $0 y " + formatoMoneda(saldo) + ".", nullptr};
  // The reason is optional for a discount, unlike for an adjustment or a pause, so a blank one is
  // sent as null.
  return {std::nullopt, Json{{"p_pago", *p}, {"p_motivo", textoONulo(motivo)}}};
}

std::optional<std::string> lineaDescuento(double saldo, std::string pago) {
  const auto p = leerImporte(pago);
  // No line is shown while the payment is unreadable or exceeds the balance. With 1000 owed and
  // 600 paid, the discount shown is 400.
  if (!p || redondear(saldo - *p) < 0) return std::nullopt;
  return "Pago a caja " + formatoMoneda(*p) + " · Descuento " + formatoMoneda(redondear(saldo - *p)) + " · Saldo final $0.00";
}

}  // namespace nucleo
