/*
 * Supplies the record tests, date helpers and number texts that the analysis builds on. Dates
 * travel as text cut to ten characters and are compared as text, which matches calendar order for
 * year-month-day dates. The period functions take the business's start weekday, and a possible
 * change of it, from the data passed in, so nothing here depends on the clock.
 */
#include "analisis/datos.hpp"
#include "credito/registros.hpp"

#include "calendario/fechas.hpp"
#include "dinero/moneda.hpp"

#include <cmath>
#include <cstdio>

namespace nucleo {

bool esPagoRegistrado(const PagoAnalisis& p) {
  return p.estado == TIPO_PAGO || p.estado == PAGO_LIQUIDACION || p.estado == PAGO_LEGADO;
}
bool esFaltaRegistrada(const PagoAnalisis& p) { return p.estado == TIPO_FALTA; }
bool hayTexto(const std::optional<std::string>& t) { return t && !t->empty(); }
bool esVigente(const PagoAnalisis& p) { return !hayTexto(p.anulado_en); }
bool tieneRecepcion(const PagoAnalisis& p) { return hayTexto(p.fecha_recepcion); }
bool estaCorregido(const PagoAnalisis& p) { return hayTexto(p.corregido_en) || hayTexto(p.corregido_por); }

std::string dia10(const std::string& f) { return f.size() > 10 ? f.substr(0, 10) : f; }

std::string fechaDeRecepcionOCobro(const PagoAnalisis& p) {
  return dia10(tieneRecepcion(p) ? *p.fecha_recepcion : p.fecha);
}

// Only `f` is cut to its date; the ends must already be plain dates. A `desde` with a time would
// sort after its own day and drop it. An empty date is in no range.
bool estaEnRango(const std::string& f, const RangoConsulta& r) {
  std::string d = dia10(f);
  return !d.empty() && r.desde <= d && d <= r.hasta;
}

namespace {
Periodo reglaDe(const DatosAnalisis& d) {
  Periodo p;
  p.inicio = d.empresa.periodo_inicio;
  p.anterior = d.empresa.periodo_inicio_anterior;
  if (hayTexto(d.empresa.periodo_cambio_desde)) p.cambioDesde = dia10(*d.empresa.periodo_cambio_desde);
  return p;
}
}  // namespace

std::string inicioDePeriodoDe(const DatosAnalisis& d, const std::string& f) {
  return inicioDelPeriodo(dia10(f), reglaDe(d));
}

std::string finDePeriodoDe(const DatosAnalisis& d, const std::string& f) {
  const Periodo regla = reglaDe(d);
  std::string actual = dia10(f);
  // Away from a change of the start weekday a period ends the day before its next start
  // weekday; only a week that holds the change date needs the day-by-day walk.
  const long dia = numeroDeDia(actual);
  // True when the change falls one to seven days after this date, the only case where the new rule
  // can cut the current period short.
  const bool cambioCerca = regla.cambioDesde && numeroDeDia(*regla.cambioDesde) > dia &&
                           numeroDeDia(*regla.cambioDesde) <= dia + 7;
  if (!cambioCerca) {
    const bool antesDelCambio = regla.cambioDesde && regla.anterior && actual < *regla.cambioDesde;
    const int inicio = antesDelCambio ? *regla.anterior : regla.inicio;
    // With start weekday 4, a date on weekday 4 gives 13 % 7 = 6 more days, and one on weekday 3
    // gives 14 % 7 = 0, ending that same day. Adding 14 keeps the operand from going negative.
    return fechaDeNumero(dia + (inicio - diaSemana(actual) - 1 + 14) % 7);
  }
  const std::string inicio = inicioDelPeriodo(actual, regla);
  // A period never runs longer than a week, even around a change of the start weekday.
  for (int i = 0; i < 7; ++i) {
    std::string siguiente = sumarDias(actual, 1);
    // The period ends on the last day that still maps to the same start.
    if (inicioDelPeriodo(siguiente, regla) != inicio) break;
    actual = siguiente;
  }
  return actual;
}

std::string montoTexto(double monto) { return formatoMoneda(Json(redondear(monto))); }
std::string fechaMostrada(const std::string& f) { return fechaCorta(f); }

std::string numeroTexto(double n) {
  if (!std::isfinite(n)) return "0";
  double r = redondear(n);
  // Also catches negative zero and tiny amounts, which would otherwise print as "-0".
  if (r == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  // "%.2f" always writes a point, so stripping zeros stops there: "100.00" becomes "100." and then
  // "100", never "1".
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace nucleo
