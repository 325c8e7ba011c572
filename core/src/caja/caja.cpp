/*
 * Checks hand-recorded cash movements, maintains the list of expense types and prepares the
 * period's money for display. naturalezaDeMovimientoCaja is the single test of whether a type is
 * recorded by hand, and both the check before sending and the right to void depend on it. Expense
 * lists are validated by feeding their names one at a time through agregarTipoGasto. Refusals come
 * back as text to show, with none meaning accepted.
 */
#include "caja/caja.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>

namespace nucleo {
namespace {

// Text made only of blanks counts as missing.
bool vacio(const std::optional<std::string>& t) { return !t || recortar(*t).empty(); }

// Keeps the year and month with their dashes: "2026-03-10" gives "2026-03-" and then "2026-03-01".
std::string primeroDelMes(const std::string& fecha) { return fecha.substr(0, 8) + "01"; }

}  // namespace

std::vector<std::string> tiposDeMovimientoCaja() { return {"Gasto", "Retiro", "Fondo"}; }

std::string ayudaDeMovimientoCaja(const std::string& tipo) {
  if (tipo == "Gasto") return "Sale dinero para algo del negocio (gasolina, papelería, sueldo…).";
  if (tipo == "Retiro") return "El dueño saca dinero de la caja.";
  if (tipo == "Fondo") return "Se mete dinero a la caja (por ejemplo, para prestar).";
  return "";
}

std::optional<std::string> naturalezaDeMovimientoCaja(const std::string& tipo) {
  if (tipo == "Gasto" || tipo == "Retiro") return std::string("salida");
  if (tipo == "Fondo") return std::string("entrada");
  return std::nullopt;
}

std::optional<std::string> comprobarMovimientoCaja(const std::string& tipo, std::optional<double> monto,
                                                   const std::optional<std::string>& categoria,
                                                   const std::optional<std::string>& motivo) {
  // The amount is rounded before the comparison, so a positive amount too small to survive
  // rounding is refused as well.
  if (!monto || redondear(*monto) <= 0) return std::string("Escribe un monto mayor que cero.");
  if (tipo == "Gasto" && vacio(categoria)) return std::string("Elige el tipo de gasto.");
  if ((tipo == "Retiro" || tipo == "Fondo") && vacio(motivo)) return std::string("Escribe el motivo.");
  // A type outside the three passes the two checks above untouched and is refused here.
  if (!naturalezaDeMovimientoCaja(tipo)) return std::string("Elige si es gasto, retiro o fondo.");
  return std::nullopt;
}

bool esAnulableEnCaja(const std::string& tipo, bool anulado) {
  return !anulado && naturalezaDeMovimientoCaja(tipo).has_value();
}

TiposDeGasto agregarTipoGasto(const std::vector<std::string>& tipos, const std::string& nombre) {
  TiposDeGasto r{tipos, std::nullopt};
  const std::string n = recortar(nombre);
  if (n.empty()) return r;
  // The length is taken after trimming and in UTF-16 units, not bytes, so an accented letter such
  // as "ó" counts once.
  if (largoUtf16(n) > LARGO_TIPO_GASTO) {
    r.error = "Cada tipo de gasto lleva de 1 a 40 letras.";
    return r;
  }
  // The lower-case key serves only to compare; the name is stored with the case it was typed in.
  const std::string clave = minusculas(n);
  for (const auto& t : tipos)
    if (minusculas(recortar(t)) == clave) {
      r.error = "Ese tipo ya está.";
      return r;
    }
  r.tipos.push_back(n);
  return r;
}

TiposDeGasto normalizarTiposGasto(const std::vector<std::string>& tipos) {
  TiposDeGasto r;
  for (const auto& t : tipos) {
    // agregarTipoGasto ignores an empty name without an error, so a list containing one has to be
    // refused here.
    if (recortar(t).empty()) {
      r.error = "Cada tipo de gasto lleva de 1 a 40 letras.";
      return r;
    }
    // Each name is compared with those already accepted, which is how "Gasolina" followed by "
    // gasolina" is caught. On a refusal r.tipos holds just the names before the failing one.
    auto paso = agregarTipoGasto(r.tipos, t);
    if (paso.error) {
      r.error = paso.error;
      return r;
    }
    r.tipos = std::move(paso.tipos);
  }
  return r;
}

RangoDeFechas rangoDeCaja(const std::string& eleccion, const std::string& hoy, const std::optional<std::string>& desde,
                          const std::optional<std::string>& hasta) {
  if (eleccion == "dia") return {hoy, hoy};
  if (eleccion == "mes") return {primeroDelMes(hoy), hoy};
  if (eleccion == "otro") {
    return {desde && !desde->empty() ? *desde : primeroDelMes(hoy), hasta && !hasta->empty() ? *hasta : hoy};
  }
  // Both ends count, so going back 6 days gives seven: from 2026-03-04 to 2026-03-10. Any unknown
  // choice also ends here.
  return {sumarDias(hoy, -6), hoy};
}

std::string conceptoDeCaja(const EntradaDeCaja& e) {
  if (e.tipo == "Gasto" && e.categoria && !e.categoria->empty()) return "Gasto · " + *e.categoria;
  if (e.forma == "Mercancía") return e.tipo + " (mercancía)";
  return e.tipo;
}

namespace {

// Adds to the line with the same concept or appends a new one, which leaves the lines in order of
// first appearance for the stable sort to keep on ties.
void sumar(std::vector<LineaDeConcepto>& lineas, const std::string& concepto, double monto) {
  for (auto& l : lineas)
    if (l.concepto == concepto) {
      l.monto = redondear(l.monto + monto);
      return;
    }
  lineas.push_back({concepto, redondear(monto)});
}

void ordenar(std::vector<LineaDeConcepto>& lineas) {
  std::stable_sort(lineas.begin(), lineas.end(), [](const auto& a, const auto& b) { return a.monto > b.monto; });
}

}  // namespace

ConceptosDeCaja conceptosDeCaja(const std::vector<CobroPorForma>& cobros, const std::vector<EntradaDeCaja>& caja) {
  ConceptosDeCaja r;
  // Cash-box entries are gathered apart so that sorting them does not move the collection lines,
  // which keep their given order at the top.
  std::vector<LineaDeConcepto> entradas;
  for (const auto& c : cobros) r.entradas.push_back({"Cobros · " + c.forma, redondear(c.monto)});
  for (const auto& e : caja) sumar(e.naturaleza == "entrada" ? entradas : r.salidas, conceptoDeCaja(e), e.monto);
  ordenar(entradas);
  ordenar(r.salidas);
  r.entradas.insert(r.entradas.end(), entradas.begin(), entradas.end());
  return r;
}

VistaDeFilaDeCaja vistaDeFilaDeCaja(const FilaDeCaja& f) {
  VistaDeFilaDeCaja v;
  v.movimiento = f.tipo;
  if (f.categoria && !f.categoria->empty()) v.movimiento += " · " + *f.categoria;
  if (f.cliente && !f.cliente->empty()) v.movimiento += " · " + *f.cliente;
  v.monto = (f.naturaleza == "salida" ? "\u2212" : "+") + formatoMoneda(f.monto);
  if (f.anulado) v.anulado = f.motivo_anulacion && !f.motivo_anulacion->empty() ? "Anulado: " + *f.motivo_anulacion
                                                                                 : std::string("Anulado");
  // Uses the same rule as the void check, so a row already voided or written by another operation
  // comes out as not voidable.
  v.anulable = esAnulableEnCaja(f.tipo, f.anulado);
  return v;
}

}  // namespace nucleo
