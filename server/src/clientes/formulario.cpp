/*
 * Turns the JSON of the client forms into values the rest of the area can store, refusing a bad
 * field with a message meant for the person filling in the form. Missing and mistyped fields are
 * told apart from usable ones by small local readers, and the three public readers build on them
 * in form order, so the first problem found is the one reported. The checks count on rechazar not
 * returning: the lines after a refusal use the value as good. Money arrives as a decimal number
 * and leaves in cents. The database is touched only to confirm a client's category.
 */
#include "clientes/formulario.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "libro/dinero.hpp"

#include <cmath>

namespace clientes {

using namespace libro;

namespace {

bool uno(const std::string& v, std::initializer_list<const char*> opciones) {
  for (auto o : opciones)
    if (v == o) return true;
  return false;
}

std::string textoDe(const Json& j, const char* c) {
  auto it = j.find(c);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts a number or a text holding one, and refuses a missing field, null, other JSON types and
// non-finite results. When the field is missing or of another type, v keeps its earlier value, so
// callers that treat a field as optional must set v first.
bool numeroValido(const Json& j, const char* c, double& v) {
  auto it = j.find(c);
  if (it == j.end() || it->is_null()) return false;
  if (!it->is_number() && !it->is_string()) return false;
  v = nucleo::numeroDe(*it);
  return std::isfinite(v);
}


// Text of spaces alone becomes null, the same as a missing field, so a name of "   " meets the
// same refusal as no name.
Json textoONulo(const Json& j, const char* c) {
  auto it = j.find(c);
  if (it == j.end() || !it->is_string()) return nullptr;
  std::string t = nucleo::recortar(it->get<std::string>());
  return t.empty() ? Json(nullptr) : Json(t);
}

}  // namespace

// The personal data of a client as the form sends them, checked and trimmed.
Json leerDatos(const Json& d, nube::datos::Conexion& db, const std::string& empresa) {
  if (!d.is_object()) rechazar("El nombre no puede estar vacío.");
  Json r = Json::object();
  Json nombre = textoONulo(d, "nombre");
  if (nombre.is_null()) rechazar("El nombre no puede estar vacío.");
  r["nombre"] = nombre;
  for (const char* c : {"telefono", "direccion", "notas", "referencia_nombre", "referencia_telefono", "referencia_nota"})
    r[c] = textoONulo(d, c);
  const bool aval = d.value("tiene_aval", false) == true;
  r["tiene_aval"] = aval;
  // Without a guarantor the three columns are still present, as null, whatever the form sent in
  // them, so no guarantor details accompany a false tiene_aval.
  for (const char* c : {"aval_nombre", "aval_telefono", "aval_direccion"}) r[c] = aval ? textoONulo(d, c) : Json();
  if (aval && r["aval_nombre"].is_null()) rechazar("Escribe el nombre del aval.");
  Json clasificacion = d.contains("clasificacion_id") ? d["clasificacion_id"] : Json();
  if (!clasificacion.is_null()) {
    long long id = static_cast<long long>(nucleo::numeroDe(clasificacion));
    // The category is looked up within the client's own company, so an id that exists only in
    // another company counts 0 and is refused.
    if (db.valor("SELECT COUNT(*) FROM clasificaciones WHERE empresa_id = ? AND id = ?", {empresa, id}).get<long long>() == 0)
      rechazar("Esa clasificación ya no existe.");
    r["clasificacion_id"] = id;
  } else {
    r["clasificacion_id"] = nullptr;
  }
  return r;
}

std::string recortado(const nube::Llamada& ll, const char* p) { return nucleo::recortar(ll.texto(p)); }

CreditoNuevo leerCreditoNuevo(const Json& j, const std::string& hoy) {
  if (!j.is_object()) rechazar("Revisa la fecha del crédito.");
  CreditoNuevo k;
  k.fecha = textoDe(j, "fecha");
  // The length is checked besides the validity because the date is compared as text with hoy at
  // the end, and text order follows the calendar only when both have the same fixed-width,
  // year-first form.
  if (k.fecha.size() != 10 || !nucleo::esFechaValida(k.fecha)) rechazar("Revisa la fecha del crédito.");
  double v = 0;
  if (!numeroValido(j, "capital", v) || v <= 0) rechazar("Ingresa un capital mayor a 0.");
  k.capital = nucleo::aCentavos(v);
  // Checked again in cents: an amount above 0 but smaller than a cent passes the first test and
  // can still convert to 0.
  if (k.capital <= 0) rechazar("Ingresa un capital mayor a 0.");
  // Cleared because v still holds the capital: with no pago_minimo in the form, a credit of 5000
  // would otherwise get a minimum payment of 5000.
  v = 0;
  if (j.contains("pago_minimo") && !j["pago_minimo"].is_null() && (!numeroValido(j, "pago_minimo", v) || v < 0))
    rechazar("Pago mínimo inválido. Ingresa un número mayor o igual a 0.");
  k.pagoMinimo = nucleo::aCentavos(v);
  k.interesTipo = textoDe(j, "interes_tipo");
  if (k.interesTipo.empty()) k.interesTipo = "Sin interes";
  if (!uno(k.interesTipo, {"Sin interes", "Monto fijo", "Porcentaje unico", "Porcentaje periodico"}))
    rechazar("Elige un tipo de interés válido.");
  if (k.interesTipo != "Sin interes") {
    if (!numeroValido(j, "interes_valor", v) || v <= 0) rechazar("Ingresa un interés válido mayor a 0.");
    // Percentages go through the same conversion as fixed amounts, so interesValor is in
    // hundredths for both: 12.5 percent is kept as 1250.
    k.interesValor = nucleo::aCentavos(v);
  }
  k.interesFrecuencia = textoDe(j, "interes_frecuencia");
  // An unknown interest frequency falls back to monthly instead of being refused; the payment
  // frequency further down has no such fallback.
  if (!uno(k.interesFrecuencia, {"Semanal", "Quincenal", "Mensual"})) k.interesFrecuencia = "Mensual";
  k.moraTipo = textoDe(j, "mora_tipo");
  if (k.moraTipo.empty()) k.moraTipo = "Sin mora";
  if (!uno(k.moraTipo, {"Sin mora", "Monto fijo", "Porcentaje"})) rechazar("Elige un tipo de mora válido.");
  if (k.moraTipo != "Sin mora") {
    if (!numeroValido(j, "mora_valor", v) || v <= 0) rechazar("Ingresa una mora válida mayor a 0.");
    k.moraValor = nucleo::aCentavos(v);
  }
  if (j.contains("plazo") && !j["plazo"].is_null()) {
    // Comparing with the floor refuses fractions: 2.5 has floor 2 and is rejected, while 12
    // passes. A term of 0 is accepted and stored as 0, distinct from leaving the term unset.
    if (!numeroValido(j, "plazo", v) || v < 0 || v != std::floor(v)) rechazar("El plazo debe ser un número entero de periodos.");
    k.plazo = static_cast<long long>(v);
  }
  k.entrega = textoDe(j, "entrega");
  if (!uno(*k.entrega, {"Efectivo", "Transferencia", "Mercancía"}))
    rechazar("Elige cómo lo entregaste: efectivo, transferencia o mercancía.");
  k.frecuencia = textoDe(j, "frecuencia_pago");
  if (!uno(k.frecuencia, {"Semanal", "Quincenal", "Mensual"})) rechazar("Elige la frecuencia de pago.");
  if (k.fecha > hoy) rechazar("La fecha del crédito no puede ser posterior a hoy.");
  return k;
}

AbonoEntrega leerAbono(const Json& j, const Operacion& op, Centavos total, const std::string& mensajeMonto) {
  if (!op.puede("cobranza_registrar")) rechazar("Necesitas permiso para registrar pagos.");
  AbonoEntrega a;
  double v = 0;
  if (!j.is_object() || !numeroValido(j, "monto", v) || v <= 0) rechazar(mensajeMonto);
  a.monto = nucleo::aCentavos(v);
  // The ceiling is compared in cents, and paying the whole total is allowed: with a total of
  // 100000, a payment of 1000.00 passes and 1000.01 is refused.
  if (a.monto <= 0 || a.monto > total) rechazar(mensajeMonto);
  a.forma = textoDe(j, "forma_pago");
  if (a.forma.empty()) a.forma = op.negocio.formaPorOmision();
  // The default form taken when none was sent goes through this check as well.
  if (!op.negocio.tieneForma(a.forma)) rechazar("Esa forma de pago no está en los ajustes del negocio.");
  a.cubrePrimerCobro = j.value("cubre_primer_cobro", false) == true;
  return a;
}

}  // namespace clientes
