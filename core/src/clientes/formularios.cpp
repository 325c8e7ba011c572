/*
 * Reads the typed text of the client and credit forms into the JSON records to be saved, and words
 * what the user sees before and after. The two readers stop at the first refusal and return its
 * message with a null value, or no message and the full record. The preview functions take the
 * same credit form but never refuse it: an amount that cannot be read counts as 0, so they can run
 * while the user is still typing. The initial-payment view and its check share primerCobroDe and
 * the preview's total, which keeps the lines on screen in step with what is accepted.
 */
#include "clientes/formularios.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "credito/condiciones.hpp"
#include "credito/vocabulario.hpp"
#include "dinero/moneda.hpp"

namespace nucleo {

namespace {

// Blank optional fields are stored as null rather than as empty text.
Json textoONulo(const std::string& t) {
  std::string r = recortar(t);
  return r.empty() ? Json(nullptr) : Json(r);
}

std::string textoDe(const std::optional<std::string>& t) { return t.value_or(""); }

// Checks the shape before asking whether the day exists: "2024-5-1" fails on its length, and
// "2024-02-30" passes the digit test and is left to esFechaValida.
bool esFechaCompleta(const std::string& f) {
  if (f.size() != 10 || f[4] != '-' || f[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (f[i] < '0' || f[i] > '9') return false;
  return esFechaValida(f);
}

// Gives nothing until the credit date is complete, so callers must handle a missing first
// collection. Without a configured collection day, 6 is used.
std::optional<std::string> primerCobroDe(const FormularioCredito& c, std::optional<int> diaCobro) {
  if (!esFechaCompleta(c.fecha)) return std::nullopt;
  return siguienteDiaDeCobro(c.fecha, diaCobro.value_or(6));
}

}  // namespace

FormularioDatosCliente formularioDatosNuevo(const std::vector<Clasificacion>& clasificaciones) {
  FormularioDatosCliente f;
  // The id stays empty when no classification has the general name.
  for (const auto& c : clasificaciones)
    if (c.nombre == CLASIFICACION_GENERAL) f.clasificacionId = std::to_string(c.id);
  return f;
}

FormularioDatosCliente formularioDatosDeCliente(const Cliente& c) {
  FormularioDatosCliente f;
  f.nombre = c.nombre;
  f.telefono = textoDe(c.telefono);
  f.direccion = textoDe(c.direccion);
  f.notas = textoDe(c.notas);
  f.referenciaNombre = textoDe(c.referenciaNombre);
  f.referenciaTelefono = textoDe(c.referenciaTelefono);
  f.referenciaNota = textoDe(c.referenciaNota);
  f.tieneAval = c.tieneAval;
  f.avalNombre = textoDe(c.avalNombre);
  f.avalTelefono = textoDe(c.avalTelefono);
  f.avalDireccion = textoDe(c.avalDireccion);
  f.clasificacionId = c.clasificacionId ? std::to_string(*c.clasificacionId) : "";
  return f;
}

Lectura leerDatosCliente(const FormularioDatosCliente& f) {
  if (recortar(f.nombre).empty()) return {"El nombre no puede estar vacío.", nullptr};
  if (f.tieneAval && recortar(f.avalNombre).empty()) return {"Escribe el nombre del aval.", nullptr};
  // With the guarantor flag off, the guarantor's columns are sent as null even if text remains
  // typed in those fields.
  Json d{{"nombre", recortar(f.nombre)},
         {"telefono", textoONulo(f.telefono)},
         {"direccion", textoONulo(f.direccion)},
         {"notas", textoONulo(f.notas)},
         {"referencia_nombre", textoONulo(f.referenciaNombre)},
         {"referencia_telefono", textoONulo(f.referenciaTelefono)},
         {"referencia_nota", textoONulo(f.referenciaNota)},
         {"tiene_aval", f.tieneAval},
         {"aval_nombre", f.tieneAval ? textoONulo(f.avalNombre) : Json()},
         {"aval_telefono", f.tieneAval ? textoONulo(f.avalTelefono) : Json()},
         {"aval_direccion", f.tieneAval ? textoONulo(f.avalDireccion) : Json()}};
  const std::string c = recortar(f.clasificacionId);
  d["clasificacion_id"] = nullptr;
  // Digits only and at most 15 of them, so std::stoll can neither throw nor overflow. Empty,
  // "ninguna" or anything else leaves the null set above.
  if (!c.empty() && c != "ninguna" && c.find_first_not_of("0123456789") == std::string::npos && c.size() < 16)
    d["clasificacion_id"] = std::stoll(c);
  return {std::nullopt, d};
}

Json datosConFotos(const Json& datos, const Cliente& c) {
  // Works on a copy and writes all four photo columns, so a missing photo is sent as an explicit
  // null. The guarantor's paths need both the flag in `datos` and a stored photo.
  Json r = datos;
  const bool aval = datos.value("tiene_aval", false) == true;
  r["ine_frente"] = c.ineFrente ? Json(*c.ineFrente) : Json();
  r["ine_reverso"] = c.ineReverso ? Json(*c.ineReverso) : Json();
  r["aval_ine_frente"] = aval && c.avalIneFrente ? Json(*c.avalIneFrente) : Json();
  r["aval_ine_reverso"] = aval && c.avalIneReverso ? Json(*c.avalIneReverso) : Json();
  return r;
}

FormularioCredito formularioCreditoNuevo(std::string hoy) {
  FormularioCredito f;
  f.fecha = std::move(hoy);
  return f;
}

// The order of the checks decides which message appears when several fields are wrong: date,
// capital, minimum payment, interest, late charge, term, delivery.
Lectura leerCredito(const FormularioCredito& f) {
  if (!esFechaCompleta(f.fecha)) return {"Revisa la fecha del crédito.", nullptr};
  const auto capital = leerImporte(f.capital);
  if (!capital || *capital <= 0) return {"Ingresa un capital mayor a 0.", nullptr};
  double minimo = 0;
  // A blank minimum means 0, but text that was typed must be a readable amount of 0 or more.
  if (!recortar(f.pagoMinimo).empty()) {
    const auto m = leerImporte(f.pagoMinimo);
    if (!m || *m < 0) return {"Pago mínimo inválido. Ingresa un número mayor o igual a 0.", nullptr};
    minimo = *m;
  }
  const bool conInteres = f.interesTipo != INTERES_SIN;
  // Parsed whatever the type, but dereferenced only when there is interest, after the check below
  // has proved it holds a value. The late charge follows the same pattern.
  const auto interes = leerImporte(f.interesValor);
  if (conInteres && (!interes || *interes <= 0)) return {"Ingresa un interés válido mayor a 0.", nullptr};
  const bool conMora = f.moraTipo != "Sin mora";
  const auto mora = leerImporte(f.moraValor);
  if (conMora && (!mora || *mora <= 0)) return {"Ingresa una mora válida mayor a 0.", nullptr};
  Json plazo = nullptr;
  const std::string p = recortar(f.plazo);
  if (!p.empty()) {
    // The digit test refuses "-3" and "1.5", and the limit of six digits keeps std::stoi within
    // range. A blank term stays null.
    if (p.find_first_not_of("0123456789") != std::string::npos || p.size() > 6)
      return {"El plazo debe ser un número entero de periodos.", nullptr};
    plazo = std::stoi(p);
  }
  if (recortar(f.entrega).empty()) return {"Elige cómo lo entregaste: efectivo, transferencia o mercancía.", nullptr};
  return {std::nullopt,
          Json{{"fecha", f.fecha},
               {"frecuencia_pago", f.frecuencia},
               {"capital", *capital},
               {"pago_minimo", minimo},
               {"interes_tipo", f.interesTipo},
               {"interes_valor", conInteres ? *interes : 0.0},
               {"interes_frecuencia", f.interesFrecuencia},
               {"mora_tipo", f.moraTipo},
               {"mora_valor", conMora ? *mora : 0.0},
               {"plazo", plazo},
               {"entrega", f.entrega}}};
}

VistaPreviaCredito vistaPreviaCredito(const FormularioCredito& f) {
  const double capital = leerImporte(f.capital).value_or(0);
  // A value left typed under a type without interest is ignored, as leerCredito does when it saves
  // 0.
  const double valor = f.interesTipo == INTERES_SIN ? 0 : leerImporte(f.interesValor).value_or(0);
  const auto t = totalDelCredito(capital, f.interesTipo, valor);
  VistaPreviaCredito v{t.capital, t.interes, t.total, t.periodico, 0};
  v.plazoSugerido = plazoSugerido(t.total, leerImporte(f.pagoMinimo).value_or(0));
  return v;
}

VistaAbonoInicial vistaAbonoInicial(const FormularioCredito& credito, std::string abono, bool cubre, std::optional<int> diaCobro,
                                    std::string hoy) {
  VistaAbonoInicial v;
  v.primerCobro = primerCobroDe(credito, diaCobro);
  // Strict comparison: a first collection due today is not yet past. comprobarAbonoInicial uses
  // the same test.
  v.primerCobroPasado = v.primerCobro && *v.primerCobro < hoy;
  v.lineaCubre = v.primerCobro ? "El " + fechaCorta(*v.primerCobro) + " " +
                                     (cubre ? "queda cubierto por este abono" : "se cobra normalmente, además del abono inicial") + "."
                               : "Por defecto el primer cobro sigue pendiente.";
  const double total = vistaPreviaCredito(credito).total;
  const double a = leerImporte(abono).value_or(0);
  // A payment above the total shows a balance of 0 here; refusing it is left to
  // comprobarAbonoInicial.
  v.saldo = redondear(std::max(0.0, total - a));
  // Both amounts are rounded before comparing, so fractions beyond the rounding do not hide a full
  // payment. Requiring a positive total keeps an empty form, 0 against 0, from reading as settled.
  if (total > 0 && redondear(a) == redondear(total)) v.lineaSaldo = "El crédito queda liquidado, sin cobros pendientes.";
  else if (v.primerCobro)
    v.lineaSaldo = "Próximo cobro: " +
                   fechaCorta(cubre ? sumarDias(*v.primerCobro, diasDelPeriodo(credito.frecuencia)) : *v.primerCobro) +
                   ". La cuota pactada se conserva.";
  else v.lineaSaldo = "El saldo definitivo se confirma al guardar.";
  return v;
}

std::optional<std::string> comprobarAbonoInicial(const FormularioCredito& credito, std::string abono,
                                                 std::optional<int> diaCobro, std::string hoy) {
  const auto f = primerCobroDe(credito, diaCobro);
  // Checked before the amount, because no amount can make an initial payment acceptable once the
  // first collection has passed.
  if (f && *f < hoy)
    return "El primer cobro ya pasó. Da de alta sin abono inicial y registra ese pago desde Cobranza con su fecha real.";
  const auto a = leerImporte(abono);
  const double total = vistaPreviaCredito(credito).total;
  // Paying exactly the total is allowed and settles the credit; both sides are rounded so the
  // limit agrees with the line shown by vistaAbonoInicial.
  if (!a || *a <= 0 || redondear(*a) > redondear(total))
    return "El abono debe ser mayor que cero y no superar el total del crédito.";
  return std::nullopt;
}

std::string avisoDeAlta(const Json& r, bool conAbono) {
  const Json proxima = r.is_object() && r.contains("proxima_fecha") ? r["proxima_fecha"] : Json();
  if (conAbono) {
    const Json abono = r.value("abono_inicial", Json::object());
    // The payment may come back as something other than an object, such as null, and then counts
    // as 0. A missing or empty next date is worded as a settled credit.
    return "Cliente registrado. Abono inicial " + formatoMoneda(abono.is_object() ? abono.value("monto", Json(0)) : Json(0)) +
           " · saldo " + formatoMoneda(r.value("saldo_actual", Json(0))) + " · " +
           (proxima.is_string() && !proxima.get<std::string>().empty() ? "próximo cobro " + fechaCorta(proxima.get<std::string>())
                                                                       : std::string("crédito liquidado")) +
           ".";
  }
  return "Cliente registrado. Total a cobrar " + formatoMoneda(r.value("total", Json(0))) + " · primer cobro " +
         fechaCorta(proxima.is_string() ? std::optional<std::string>(proxima.get<std::string>()) : std::nullopt) + ".";
}

std::string soloDigitos(std::string texto) {
  std::string r;
  // Characters are dropped, not interpreted: "12 periodos" gives "12", but "1.5" gives "15".
  for (char c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

}  // namespace nucleo
