/*
 * Sorts a client's payment rows into payments, misses and voided entries for a range, sums them,
 * and describes the result in words. evaluarCliente drives the order: the lists and totals come
 * first, the mark statistics are computed from those lists, and then either the plan is evaluated
 * or, when limitations exist, descriptive texts are written instead. The observations come last
 * because they read the finished counts. Everything accumulates in one EvaluacionCliente, so
 * moving a step earlier would make it read empty fields.
 */
#include "analisis/evaluacion.hpp"
#include "credito/registros.hpp"

#include "analisis/plan.hpp"
#include "calendario/fechas.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>

namespace nucleo {

// Finds the earliest date in the credit start, payments (voided ones included), loans and
// movements, and runs the range from there to `hoy`.
RangoConsulta historiaCompleta(const DatosAnalisis& d) {
  std::string primera;
  auto considerar = [&](const std::string& f) {
    std::string dia = dia10(f);
    // Empty dates and dates after `hoy` are skipped, so the start can't pass the end.
    if (dia.empty() || dia > d.hoy) return;
    if (primera.empty() || dia < primera) primera = dia;
  };
  if (hayTexto(d.cliente.fecha_inicio_credito)) considerar(*d.cliente.fecha_inicio_credito);
  for (const auto& p : d.pagos) {
    considerar(p.fecha);
    if (tieneRecepcion(p)) considerar(*p.fecha_recepcion);
  }
  for (const auto& c : d.prestamos) considerar(c.fecha);
  for (const auto& m : d.movimientos) considerar(m.fecha);
  // A client with no usable date gets the single day `hoy`.
  return {primera.empty() ? d.hoy : primera, d.hoy};
}

std::vector<PagoAnalisis> marcasDelHistorial(const std::vector<PagoAnalisis>& pagos,
                                             const std::vector<PagoAnalisis>& faltas) {
  // Sorted through keys computed once: the records themselves are heavy to move.
  struct Clave {
    std::string fecha;
    long long id;
    const PagoAnalisis* registro;
  };
  // The keys point into the two input vectors, which must stay unchanged until the copies are made
  // below.
  std::vector<Clave> claves;
  // Initial payments are left out because they are not instalments and would distort the streaks
  // and percentages.
  for (const auto& p : pagos)
    if (!p.abono_inicial) claves.push_back({fechaDeRecepcionOCobro(p), p.id, &p});
  for (const auto& p : faltas) claves.push_back({fechaDeRecepcionOCobro(p), p.id, &p});
  std::stable_sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
    // Equal dates fall back to the id, so marks of one day keep a fixed order and the streaks are
    // repeatable.
    return a.fecha != b.fecha ? a.fecha < b.fecha : a.id < b.id;
  });
  std::vector<PagoAnalisis> r;
  r.reserve(claves.size());
  for (const auto& c : claves) r.push_back(*c.registro);
  return r;
}

namespace {

// Counts the half-open stretch [desde, hasta); a mark that is not a miss counts as a payment.
std::string cuenta(const std::vector<PagoAnalisis>& marcas, std::size_t desde, std::size_t hasta) {
  int pagos = 0, faltas = 0;
  for (std::size_t i = desde; i < hasta; ++i) (esFaltaRegistrada(marcas[i]) ? faltas : pagos)++;
  return std::to_string(pagos) + " pagos y " + std::to_string(faltas) + " faltas";
}

// Needs the marks already sorted by marcasDelHistorial: the first and last give the dates, and
// streaks follow adjacency. Without marks, the dates and the median stay unset.
HistorialMarcas estadisticas(const std::vector<PagoAnalisis>& marcas) {
  HistorialMarcas h;
  h.registros = static_cast<int>(marcas.size());
  if (marcas.empty()) return h;
  h.desde = fechaDeRecepcionOCobro(marcas.front());
  h.hasta = fechaDeRecepcionOCobro(marcas.back());
  int pagos = 0, racha = 0;
  std::vector<double> montos;
  for (const auto& m : marcas) {
    if (esFaltaRegistrada(m)) {
      // The streak grows before the comparison, so the miss being read is included; the next
      // payment resets it.
      h.rachaFaltas = std::max(h.rachaFaltas, ++racha);
    } else {
      racha = 0;
      ++pagos;
      // Payments without an amount still count as marks but stay out of the median, which they
      // would pull towards zero.
      if (m.monto_abonado > 0) montos.push_back(m.monto_abonado);
    }
  }
  h.porcentajePagos = redondear(100.0 * pagos / marcas.size());
  if (!montos.empty()) {
    std::sort(montos.begin(), montos.end());
    std::size_t n = montos.size();
    // An odd count takes the middle amount; an even one averages the two middle ones, so 100, 200,
    // 300 and 500 give 250.
    h.mediana = redondear(n % 2 ? montos[n / 2] : (montos[n / 2 - 1] + montos[n / 2]) / 2);
  }
  if (marcas.size() > 6) {
    // The earlier block holds up to six marks. With 9 marks, corte is 3 and inicio 0, comparing
    // the last 6 with 3; with 20, they are 14 and 8, comparing 6 with 6.
    std::size_t fin = marcas.size(), corte = fin - 6, inicio = corte >= 6 ? corte - 6 : 0;
    h.evolucion = "Últimos 6 registros: " + cuenta(marcas, corte, fin) + "; en los " + std::to_string(corte - inicio) +
                  " anteriores: " + cuenta(marcas, inicio, corte) + ".";
  }
  return h;
}

// Describes the marks when the plan can't be compared. It relies on the lists, `recibido` and
// `historial` being filled already.
void textosSinPlan(EvaluacionCliente& e) {
  int cuotas = 0, faltas = static_cast<int>(e.faltas.size());
  bool entregas = false;
  for (const auto& p : e.pagos) {
    if (p.abono_inicial) entregas = true;
    else ++cuotas;
  }
  if (cuotas && faltas) e.perfil = "Pagos con faltas registradas";
  else if (cuotas) e.perfil = "Pagos sin faltas registradas";
  else if (faltas) e.perfil = "Solo faltas registradas";
  else if (entregas) e.perfil = "Sin cuotas registradas";
  else e.perfil = "Sin movimientos registrados";

  const HistorialMarcas& h = e.historial;
  // Returning here also protects the dates dereferenced below, which are set only when there is at
  // least one mark.
  if (h.registros == 0) {
    e.explicacion = "Todavía no hay pagos o faltas registrados para describir su comportamiento.";
    return;
  }
  std::string t = "Historial observado del " + fechaMostrada(*h.desde) + " al " + fechaMostrada(*h.hasta) + ": " +
                  std::to_string(cuotas) + " pagos y " + std::to_string(faltas) + " faltas en " +
                  std::to_string(h.registros) + " registros; " + numeroTexto(h.porcentajePagos) +
                  "% están marcados como pago. Importe recibido conocido: " + montoTexto(e.recibido) + ". ";
  if (h.rachaFaltas > 0)
    t += "La mayor racha registrada es de " + std::to_string(h.rachaFaltas) + " falta(s) consecutiva(s). ";
  if (!h.evolucion.empty()) t += h.evolucion + " ";
  t += "Estas marcas describen cómo viene pagando; por sí solas no prueban si cubrió cada cuota ni si se puso al "
       "corriente.";
  e.explicacion = t;
}

// The first line and the last two are added for every client; the others appear only when their
// count or condition applies.
std::vector<std::string> observaciones(const EvaluacionCliente& e) {
  std::vector<std::string> o;
  o.push_back("Consulta del " + fechaMostrada(e.rango.desde) + " al " + fechaMostrada(e.rango.hasta) + ": " +
              std::to_string(e.pagos.size()) + " pago(s), " + std::to_string(e.faltas.size()) + " Falta(s) y " +
              std::to_string(e.anulados.size()) + " registro(s) anulado(s).");
  if (e.sinMonto > 0)
    o.push_back(std::to_string(e.sinMonto) +
                " pago(s) antiguos sin monto: el dinero recibido mostrado es únicamente el conocido.");
  if (e.sinRecepcion > 0)
    o.push_back(std::to_string(e.sinRecepcion) +
                " pago(s) sin recepción real: se ubican por fecha de cobro, no prueban en qué día llegó el dinero.");
  if (std::any_of(e.pagos.begin(), e.pagos.end(), [](const PagoAnalisis& p) { return p.abono_inicial; }))
    o.push_back("Los abonos iniciales suman al dinero recibido y reducen el saldo; no califican regularidad. Solo "
                "cubren el primer cobro cuando se indicó expresamente.");
  o.push_back("La comparación del plan comienza en el inicio del crédito actual, aunque el reporte tenga un rango más "
              "corto.");
  o.push_back("Este análisis explica el historial disponible; la decisión de prestar o renovar corresponde al negocio.");
  return o;
}

}  // namespace

EvaluacionCliente evaluarCliente(const DatosAnalisis& d, std::optional<RangoConsulta> rango) {
  EvaluacionCliente e;
  // Given ends are cut to plain dates because estaEnRango compares them as they are.
  e.rango = rango ? RangoConsulta{dia10(rango->desde), dia10(rango->hasta)} : historiaCompleta(d);
  double recibido = 0, intereses = 0, mora = 0;
  for (const auto& p : d.pagos) {
    bool enCobro = estaEnRango(p.fecha, e.rango);
    // Voided rows are listed by collection date and leave the loop here, so they reach no sum,
    // mark or count.
    if (!esVigente(p)) {
      if (enCobro) e.anulados.push_back(p);
      continue;
    }
    // Charges and misses belong to the collection date, while money belongs to the receipt date.
    // For a range covering May, a payment due on May 30 and received on June 2 adds its interest
    // but not its amount.
    if (enCobro) {
      intereses += p.interes_cargado;
      mora += p.mora_cargada;
      if (esFaltaRegistrada(p)) e.faltas.push_back(p);
    }
    if (esPagoRegistrado(p) && estaEnRango(fechaDeRecepcionOCobro(p), e.rango)) {
      e.pagos.push_back(p);
      recibido += p.monto_abonado;
      // An old-state payment with amount 0 means the sum is unknown, so it is counted apart and
      // later reported as such.
      if (p.estado == PAGO_LEGADO && p.monto_abonado == 0) ++e.sinMonto;
      if (!tieneRecepcion(p)) ++e.sinRecepcion;
    }
  }
  e.recibido = redondear(recibido);
  e.intereses = redondear(intereses);
  e.mora = redondear(mora);
  e.historial = estadisticas(marcasDelHistorial(e.pagos, e.faltas));

  Ciclo ciclo(d, e.rango);
  e.limitaciones = ciclo.limitaciones();
  // Exactly one branch runs: any limitation rules out the instalment comparison and leaves the
  // plan fields at their defaults.
  if (e.limitaciones.empty()) ciclo.evaluarPlan(e);
  else textosSinPlan(e);
  e.observaciones = observaciones(e);
  return e;
}

}  // namespace nucleo
