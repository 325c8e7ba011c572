/*
 * Lays out a client's latest collections as a bar chart: it sorts them by date, picks a rounded
 * top for the scale, then turns amounts into pixel heights against that top. The minimum line uses
 * the same scale, so it can be compared with the bars directly.
 */
#include "clientes/grafica.hpp"

#include "calendario/fechas.hpp"
#include "credito/cobros.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>

namespace nucleo {

namespace {
std::string pesos(double v) { return "$" + std::to_string(static_cast<long long>(std::llround(v))); }
}  // namespace

GraficaCobros graficaUltimosCobros(const std::vector<RegistroPago>& ultimos, double pagoMinimo) {
  GraficaCobros g;
  std::vector<RegistroPago> r = ultimos;
  // The id breaks ties between records of the same date. The period label relies on this order
  // too, taking the first and last records.
  std::stable_sort(r.begin(), r.end(), [](const RegistroPago& a, const RegistroPago& b) {
    return a.fecha != b.fecha ? a.fecha < b.fecha : a.id < b.id;
  });
  // Starting at 100 keeps the top above zero for the divisions below. Including the minimum
  // payment keeps its line inside the chart.
  double m = 100;
  if (pagoMinimo > 0) m = std::max(m, pagoMinimo);
  for (const auto& x : r)
    if (esPago(x.estado)) m = std::max(m, x.montoAbonado);
  g.paso = m <= 500 ? 50 : (m <= 2000 ? 100 : 500);
  // Rounds up to a whole step: 950 has step 100 and gives 1000. The small subtraction stops
  // floating-point noise from adding a step to an exact multiple.
  g.tope = std::ceil(m / g.paso - 1e-9) * g.paso;
  g.ejes = {pesos(g.tope), pesos(g.tope / 2), "$0"};
  for (const auto& x : r) {
    BarraCobro b;
    b.id = x.id;
    const bool pago = esPago(x.estado);
    const bool conMonto = pago && x.montoAbonado > 0;
    if (pago) {
      // With a top of 1000, a payment of 500 gets 64 pixels. A payment without an amount still
      // gets the minimum height, with "✓" as its label.
      b.alto = std::max(ALTO_MINIMO_BARRA, static_cast<int>(std::lround(x.montoAbonado / g.tope * ALTO_GRAFICA_COBROS)));
      b.tono = conMonto && pagoMinimo > 0 && x.montoAbonado < pagoMinimo ? "bajo" : "pago";
      b.etiqueta = conMonto ? pesos(x.montoAbonado) : "✓";
    } else {
      b.alto = ALTO_MINIMO_BARRA;
      b.tono = "falta";
      b.etiqueta = "F";
    }
    b.titulo = fechaCorta(x.fecha) + " · " + x.estado + (conMonto ? " · " + formatoMoneda(x.montoAbonado) : "") + " · " +
               x.capturadoPor.value_or("");
    g.barras.push_back(std::move(b));
  }
  if (pagoMinimo > 0) {
    g.lineaMinimo = static_cast<int>(std::lround(pagoMinimo / g.tope * ALTO_GRAFICA_COBROS));
    g.tituloMinimo = "Pago mínimo: " + formatoMoneda(pagoMinimo);
    g.leyendaMinimo = "Mín. " + formatoMoneda(pagoMinimo);
  }
  if (!r.empty()) g.periodo = fechaCorta(r.front().fecha) + " — " + fechaCorta(r.back().fecha);
  return g;
}

}  // namespace nucleo
