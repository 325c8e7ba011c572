/*
 * Derives what a weekly collection view shows from one SemanaCobro: row labels, filters, key
 * figures, money per day, client behaviour and delivery payments, and finally a printable HTML
 * report. The report is built on the same helpers as the rest, so its ring, chart and tables
 * follow their rules. Money arrives as floating-point amounts; sums over rows are made in integer
 * cents and converted back at the end. Nothing is stored between calls, and the week passed in is
 * never changed.
 */
#include "informes/semana.hpp"

#include "calendario/fechas.hpp"
#include "dinero/moneda.hpp"
#include "pantalla/grafica.hpp"
#include "pantalla/impresion.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace nucleo {

namespace {
// Rounds halves up: 2.5 gives 3.
int redondo(double x) { return static_cast<int>(std::floor(x + 0.5)); }
std::string dinero(double x) { return formatoMoneda(Json(x)); }
std::string html(const std::string& t) { return escaparHtml(t); }
}  // namespace

// A payment below the minimum is still "Pago" in the row and only its label differs. A state not
// tested here is shown as pending.
EtiquetaEstado etiquetaEstado(const FilaSemana& f) {
  if (f.estado == "Abono inicial") return {"Abono inicial", "verde"};
  if (f.estado == "Pago") return f.bajo_minimo ? EtiquetaEstado{"Bajo mínimo", "ambar"} : EtiquetaEstado{"Pagó", "verde"};
  if (f.estado == "Falta") return {"Falta", "rojo"};
  return {"Pendiente", "tenue"};
}

std::vector<FiltroSemana> filtrosSemana(const SemanaCobro& s) {
  std::vector<FiltroSemana> v = {{"Todos", "Todos", static_cast<int>(s.filas.size())},
                                 {"Pagaron", "Pagaron", s.pagaron},
                                 {"Faltas", "Faltas", s.faltas},
                                 {"Bajo el mínimo", "Bajo mín.", s.bajo_minimo}};
  if (s.abierta) v.push_back({"Pendientes", "Pend.", s.pendientes});
  return v;
}

bool pasaFiltroSemana(const FilaSemana& f, std::string clave) {
  if (clave == "Pagaron") return f.estado == "Pago";
  if (clave == "Faltas") return f.estado == "Falta";
  if (clave == "Bajo el mínimo") return f.estado == "Pago" && f.bajo_minimo;
  if (clave == "Pendientes") return f.estado == "Pendiente";
  return true;
}

// Works byte by byte and lowers ASCII letters only, so accented letters keep their bytes: "Bajo el
// mínimo" becomes "bajo_el_mínimo".
std::string archivoSemana(std::string fecha, std::string filtro) {
  std::string clave;
  for (std::size_t i = 0; i < filtro.size(); ++i) {
    char c = filtro[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    clave += c == ' ' ? '_' : c;
  }
  return "semana_" + fecha + "_" + clave + ".xlsx";
}

// Each ratio has its own guard against a zero divisor and gives 0 in that case. `avance` may pass
// 100: 1200 collected of 1000 expected gives 120. For `puntualidad`, 7 paid and 2 missed give
// 77.8, so 78.
CifrasSemana cifrasSemana(const SemanaCobro& s) {
  CifrasSemana c;
  c.avance = s.esperado > 0 ? redondo(s.cobrado / s.esperado * 100) : 0;
  c.faltan = redondear(std::max(0.0, s.esperado - s.cobrado));
  c.a_tiempo = std::max(0, s.pagaron - s.bajo_minimo);
  c.pago_promedio = s.pagaron > 0 ? redondear(s.cobrado / s.pagaron) : 0;
  c.puntualidad = s.pagaron + s.faltas > 0 ? redondo(100.0 * s.pagaron / (s.pagaron + s.faltas)) : 0;
  std::set<long long> distintos;
  for (const auto& f : s.filas) distintos.insert(f.cliente_id);
  // Never below 1, because comportamientoSemana divides by it.
  c.clientes = std::max<int>(1, static_cast<int>(distintos.size()));
  return c;
}

std::vector<std::string> diasCortos() { return {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"}; }

// Places money on the day it was received, so a row without a reception date adds to no day. An
// invalid limit gives an empty list, and the loop stops at seven days even if the range is longer.
std::vector<DiaSemana> diasDeLaSemana(const SemanaCobro& s) {
  std::vector<DiaSemana> v;
  if (!esFechaValida(s.desde) || !esFechaValida(s.hasta)) return v;
  for (std::string d = s.desde; d <= s.hasta && v.size() < 7; d = sumarDias(d, 1)) {
    DiaSemana x;
    x.fecha = d;
    // The names start on Monday, so this relies on diaSemana giving 0 for Monday.
    x.dia = diasCortos()[diaSemana(d)];
    long long centavos = 0;
    for (const auto& f : s.filas) {
      if (f.estado != "Pago" && f.estado != "Abono inicial") continue;
      if (!f.recibido || f.recibido->substr(0, 10) != d) continue;
      // Adding cents avoids the drift of repeated floating-point sums.
      centavos += aCentavos(f.monto);
      ++x.pagos;
    }
    x.monto = deCentavos(centavos);
    v.push_back(x);
  }
  return v;
}

// Splits the week's clients into coloured segments, leaving out the empty ones. Widths are
// percentages of the distinct clients, each rounded alone, so they need not add up to 100: three
// segments of one client out of three give 33 each, 99 in all.
std::vector<SegmentoComportamiento> comportamientoSemana(const SemanaCobro& s) {
  const int d = cifrasSemana(s).clientes;
  std::vector<SegmentoComportamiento> v = {{"a_tiempo", "A tiempo", "#10b981", cifrasSemana(s).a_tiempo, 0},
                                           {"bajo_minimo", "Bajo mínimo", "#f59e0b", s.bajo_minimo, 0},
                                           {"faltas", "Con falta", "#ef4444", s.faltas, 0}};
  if (s.abierta) v.push_back({"pendientes", "Pendientes", "#94a3b8", s.pendientes, 0});
  std::vector<SegmentoComportamiento> salida;
  for (auto& x : v) {
    if (x.cantidad <= 0) continue;
    x.ancho = redondo(100.0 * x.cantidad / d);
    salida.push_back(x);
  }
  return salida;
}

// The first pass finds the clients with a delivery payment, in order of appearance; the second
// gathers every row of those clients, whatever its state. A client with a delivery payment of 200
// and a later payment of 150 gets a total of 350, of which 200 is `abono`.
std::vector<AbonoAlEntregar> abonosAlEntregar(const std::vector<FilaSemana>& filas) {
  std::vector<AbonoAlEntregar> v;
  std::map<long long, std::size_t> indice;
  for (const auto& f : filas)
    if (f.estado == "Abono inicial" && !indice.count(f.cliente_id)) {
      indice[f.cliente_id] = v.size();
      v.push_back({f.cliente_id, f.nombre, 0, 0, {}});
    }
  // Sized after the first pass, when `v` no longer grows, so the same index serves all three
  // vectors.
  std::vector<long long> total(v.size(), 0), abono(v.size(), 0);
  for (const auto& f : filas) {
    auto it = indice.find(f.cliente_id);
    if (it == indice.end()) continue;
    v[it->second].filas.push_back(f);
    total[it->second] += aCentavos(f.monto);
    if (f.estado == "Abono inicial") abono[it->second] += aCentavos(f.monto);
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i].total = deCentavos(total[i]);
    v[i].abono = deCentavos(abono[i]);
  }
  return v;
}

namespace {
// Label and value are escaped, but `color` goes into the style as it is, so callers pass fixed
// colour codes or an empty text for the default.
std::string caja(const std::string& etiqueta, const std::string& valor, const std::string& color = "") {
  return "<div style=\"flex:1;min-width:110px;border:1px solid #e5e7eb;border-radius:6px;padding:6px 8px\"><div "
         "style=\"font-size:8pt;color:#6b7280\">" +
         html(etiqueta) + "</div><div style=\"font-size:12pt;font-weight:bold" +
         (color.empty() ? std::string() : ";color:" + color) + "\">" + html(valor) + "</div></div>";
}
// Takes finished markup from caja; escaping it here would print the tags as text.
std::string cajas(const std::vector<std::string>& v) {
  std::string s = "<div style=\"display:flex;gap:6px;flex-wrap:wrap;margin:4px 0 10px\">";
  for (const auto& x : v) s += x;
  return s + "</div>";
}
std::string titulo(const std::string& t) {
  return "<h2 style=\"font-size:11pt;margin:12px 0 4px\">" + html(t) + "</h2>";
}
std::string tabla(const std::vector<std::string>& encabezados, const Json& filas) {
  return tablaImprimible(encabezados, filas, std::nullopt, std::nullopt);
}
}  // namespace

// Writes the sections in printing order into one stream and returns an HTML fragment, without html
// or body tags. Sections without data print a short sentence instead of a table, except the
// delivery payments, which are left out entirely.
std::string reporteSemanal(const SemanaCobro& s, std::string negocio) {
  const auto c = cifrasSemana(s);
  std::ostringstream o;
  // Header with the ring.
  const double r = 35, largo = 2 * 3.141592653589793 * r;
  // The dash length draws the ring: the circumference is about 219.9, so 75% gives a dash of
  // 164.9. The clamp keeps the arc within one turn, while the text in the centre shows the real
  // percentage. The rotation by -90 makes the arc start at the top.
  const double arco = largo * std::clamp(c.avance, 0, 100) / 100.0;
  o << "<div style=\"display:flex;justify-content:space-between;align-items:center;border-bottom:2px solid "
       "#2563eb;padding-bottom:8px;margin-bottom:8px\"><div><h1 style=\"font-size:16pt;margin:0\">Reporte semanal de "
       "cobranza</h1><div style=\"font-size:9pt;color:#374151\">"
    << html(negocio) << " · Cobro del <b>" << html(fechaCorta(s.fecha)) << "</b> (" << html(fechaCorta(s.desde))
    << " al " << html(fechaCorta(s.hasta)) << ")" << (s.abierta ? " · En curso" : "") << "</div></div>"
    << "<svg width=\"78\" height=\"78\" viewBox=\"0 0 78 78\"><circle cx=\"39\" cy=\"39\" r=\"35\" fill=\"none\" "
       "stroke=\"#e5e7eb\" stroke-width=\"8\"/><circle cx=\"39\" cy=\"39\" r=\"35\" fill=\"none\" stroke=\"#2563eb\" "
       "stroke-width=\"8\" stroke-linecap=\"round\" stroke-dasharray=\""
    << arco << " " << largo
    << "\" transform=\"rotate(-90 39 39)\"/><text x=\"39\" y=\"41\" text-anchor=\"middle\" "
       "style=\"font-size:15pt;font-weight:bold\">"
    << c.avance << "%</text><text x=\"39\" y=\"54\" text-anchor=\"middle\" style=\"font-size:8pt\">avance</text></svg></div>";
  // Financial summary.
  o << titulo("Resumen financiero")
    << cajas({caja("Cobrado", dinero(s.cobrado), "#059669"), caja("Esperado", dinero(s.esperado)),
              caja("Faltó por cobrar", dinero(c.faltan), c.faltan > 0 ? "#d97706" : ""),
              caja("Mora cargada", dinero(s.mora)), caja("Pago promedio", dinero(c.pago_promedio)),
              caja("Puntualidad", std::to_string(c.puntualidad) + "%", "#2563eb")});
  // Deliveries.
  const auto abonos = abonosAlEntregar(s.filas);
  if (!abonos.empty()) {
    Json filas = Json::array();
    for (const auto& a : abonos) filas.push_back(Json::array({a.nombre, dinero(a.total), dinero(a.abono)}));
    o << titulo("Abonos al entregar: ya incluidos en cobrado")
      << tabla({"Cliente", "Total del periodo", "Abono al entregar incluido"}, filas);
  }
  // Money per day.
  o << titulo("Entradas por día de la semana");
  const auto dias = diasDeLaSemana(s);
  double mayor = 0;
  for (const auto& d : dias) mayor = std::max(mayor, d.monto);
  // Also protects the chart below, which divides by the largest amount and by the number of days.
  if (mayor <= 0 || dias.empty()) {
    o << "<p style=\"font-size:9pt;color:#6b7280\">Sin entradas registradas en esta semana.</p>";
  } else {
    // The plot runs from x = 52 to 520. Seven days give slots of about 66.9, so bars take the full
    // 34 and are centred in their slots.
    const double ranura = 468.0 / static_cast<double>(dias.size());
    const double ancho = std::min(34.0, ranura - 12);
    o << "<svg width=\"520\" height=\"115\" viewBox=\"0 0 520 115\" style=\"max-width:540px\">";
    for (double parte : {0.0, 0.5, 1.0}) {
      // The baseline is at y = 92 and the plot is 74 high, so the guide lines fall at 92, 55 and
      // 18. Bars use the same scale.
      const double y = 92 - parte * 74;
      o << "<line x1=\"44\" x2=\"520\" y1=\"" << y << "\" y2=\"" << y << "\" stroke=\"#e5e7eb\"/><text x=\"40\" y=\""
        << y + 3 << "\" text-anchor=\"end\" style=\"font-size:7pt;fill:#6b7280\">" << html(formatoEje(mayor * parte, true))
        << "</text>";
    }
    for (std::size_t i = 0; i < dias.size(); ++i) {
      const double x = 52 + ranura * static_cast<double>(i) + (ranura - ancho) / 2;
      if (dias[i].monto > 0) {
        // A bar is at least 4 high so that a small amount stays visible; 1000 against a largest
        // day of 4000 gives 18.5.
        const double alto = std::max(4.0, dias[i].monto / mayor * 74);
        o << "<rect x=\"" << x << "\" y=\"" << 92 - alto << "\" width=\"" << ancho << "\" height=\"" << alto
          << "\" rx=\"3\" fill=\"#2563eb\"/><text x=\"" << x + ancho / 2 << "\" y=\"" << 88 - alto
          << "\" text-anchor=\"middle\" style=\"font-size:7pt\">" << html(dinero(dias[i].monto)) << "</text>";
      }
      o << "<text x=\"" << x + ancho / 2 << "\" y=\"106\" text-anchor=\"middle\" style=\"font-size:8pt\">"
        << html(dias[i].dia) << "</text>";
    }
    o << "</svg>";
  }
  // Clients.
  o << titulo("Distribución de clientes (" + std::to_string(c.clientes) + ")");
  o << "<div style=\"display:flex;height:12px;border-radius:6px;overflow:hidden;background:#f3f4f6\">";
  const auto segmentos = comportamientoSemana(s);
  for (const auto& g : segmentos)
    o << "<div style=\"width:" << g.ancho << "%;background:" << g.color << "\"></div>";
  o << "</div><div style=\"font-size:8pt;margin:4px 0\">";
  // Unlike the bar, the legend also lists groups with 0 clients. Its colours repeat those of
  // comportamientoSemana and must stay equal to them.
  std::vector<std::pair<std::string, std::pair<std::string, int>>> leyenda = {
      {"A tiempo", {"#10b981", c.a_tiempo}}, {"Bajo mínimo", {"#f59e0b", s.bajo_minimo}}, {"Con falta", {"#ef4444", s.faltas}}};
  if (s.abierta) leyenda.push_back({"Pendientes", {"#94a3b8", s.pendientes}});
  for (const auto& [nombre, dato] : leyenda)
    o << "<span style=\"margin-right:10px\"><span style=\"display:inline-block;width:8px;height:8px;background:"
      << dato.first << "\"></span> " << html(nombre) << " " << dato.second << "</span>";
  o << "</div>"
    << cajas({caja("Pagaron", std::to_string(s.pagaron)), caja("Con falta", std::to_string(s.faltas)),
              caja("Cayeron en atraso", std::to_string(s.cayeron)), caja("Al corriente", std::to_string(s.al_corriente))});
  // Forms.
  o << titulo("Por forma de pago");
  if (s.por_forma.empty()) {
    o << "<p style=\"font-size:9pt;color:#6b7280\">Sin cobros registrados.</p>";
  } else {
    Json filas = Json::array();
    for (const auto& f : s.por_forma) filas.push_back(Json::array({f.forma, f.pagos, dinero(f.monto)}));
    o << tabla({"Forma de pago", "Pagos", "Monto"}, filas);
  }
  // Cuts.
  o << titulo("Cortes de caja del periodo");
  if (s.cortes.empty()) {
    o << "<p style=\"font-size:9pt;color:#6b7280\">Sin cortes en este periodo.</p>";
  } else {
    Json filas = Json::array();
    for (const auto& k : s.cortes)
      filas.push_back(Json::array({k.usuario, fechaCorta(k.fecha), dinero(k.cobrado), dinero(k.diferencia)}));
    o << tabla({"Cajero", "Fecha", "Cobrado", "Diferencia"}, filas);
  }
  // Misses and payments below the minimum.
  Json faltas = Json::array(), bajos = Json::array();
  // One pass fills both lists. The headings below count these lists, so each number matches the
  // rows printed under it.
  for (const auto& f : s.filas) {
    if (f.estado == "Falta") faltas.push_back(Json::array({f.nombre, f.telefono.value_or(""), dinero(f.minimo), dinero(f.mora)}));
    if (f.estado == "Pago" && f.bajo_minimo)
      bajos.push_back(Json::array({f.nombre, f.telefono.value_or(""), dinero(f.monto), dinero(f.minimo), f.cobro_por.value_or("")}));
  }
  o << titulo("Con falta (" + std::to_string(faltas.size()) + ")");
  o << (faltas.empty() ? "<p style=\"font-size:9pt\">Nadie.</p>"
                       : tabla({"Cliente", "Teléfono", "Mínimo que debía", "Mora cargada"}, faltas));
  o << titulo("Pagaron menos del mínimo (" + std::to_string(bajos.size()) + ")");
  o << (bajos.empty() ? "<p style=\"font-size:9pt\">Nadie.</p>"
                      : tabla({"Cliente", "Teléfono", "Abonó", "Mínimo", "Cobró"}, bajos));
  return o.str();
}

}  // namespace nucleo
