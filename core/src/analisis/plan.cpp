/*
 * Selects what belongs to the client's current credit cycle and compares it with the agreed
 * instalments. The constructor filters loans, records and movements and builds running totals of
 * the instalments by receipt date, which the later steps query. `limitaciones` collects the
 * reasons why a comparison would mislead. When it returns none, `evaluarPlan` can walk the
 * collection dates, follow shortfalls until they are recovered and write the profile and
 * explanation. The object keeps a reference to the analysis data, so that data must outlive it.
 */
#include "analisis/plan.hpp"
#include "credito/registros.hpp"

#include "calendario/fechas.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace nucleo {

std::string primerCobroDelCiclo(const DatosAnalisis& d, const std::string& inicio) {
  return siguienteDiaDeCobro(dia10(inicio), d.empresa.dia_cobro);
}

Ciclo::Ciclo(const DatosAnalisis& d, const RangoConsulta& rango) : d_(d), rango_(rango) {
  if (hayTexto(d.cliente.fecha_inicio_credito)) inicio_ = dia10(*d.cliente.fecha_inicio_credito);
  const std::string fin = rango.hasta;
  // With no start date every date passes this test, and `limitaciones` reports the missing start.
  auto desdeElInicio = [&](const std::string& f) { return !inicio_ || dia10(f) >= *inicio_; };
  for (const auto& c : d.prestamos)
    if (desdeElInicio(c.fecha) && dia10(c.fecha) <= fin && c.estado != CREDITO_CANCELADA && c.estado != CREDITO_REFINANCIADA)
      creditos_.push_back(c);
  for (const auto& p : d.pagos) {
    if (!esVigente(p) || !desdeElInicio(p.fecha)) continue;
    bool porCobro = dia10(p.fecha) <= fin;
    // A payment also enters through its receipt date, so one received within the range for a later
    // collection is kept. The reverse holds too: a record with its collection date in range stays
    // even if the money came after `fin`, which is why later steps cut by receipt date again.
    bool porRecepcion = esPagoRegistrado(p) && tieneRecepcion(p) && dia10(*p.fecha_recepcion) <= fin;
    if (porCobro || porRecepcion) registros_.push_back(p);
  }
  // Movements have no upper date limit, so one dated after the range still counts in
  // `limitaciones`.
  for (const auto& m : d.movimientos)
    if (desdeElInicio(m.fecha)) movimientos_.push_back(m);

  std::vector<std::pair<std::string, double>> cuotas;
  // Initial payments stay out of the instalments; `evaluarPlan` subtracts them from the plan's
  // total instead.
  for (const auto& p : registros_)
    if (esPagoRegistrado(p) && !p.abono_inicial) cuotas.emplace_back(fechaDeRecepcionOCobro(p), p.monto_abonado);
  // Date order is what makes the running totals meaningful and the binary search in
  // `cuotasRecibidasHasta` valid.
  std::sort(cuotas.begin(), cuotas.end());
  double suma = 0;
  for (const auto& [f, monto] : cuotas) {
    suma += monto;
    fechasCuotas_.push_back(f);
    acumuladoCuotas_.push_back(suma);
  }
}

double Ciclo::cuotasRecibidasHasta(const std::string& fecha) const {
  // Finds the first receipt after `fecha` and reads the total just before it. With receipts on
  // days 3, 3 and 10 of 100, 50 and 200, the totals are 100, 150 and 350, and asking for day 5
  // gives 150.
  auto it = std::upper_bound(fechasCuotas_.begin(), fechasCuotas_.end(), fecha);
  if (it == fechasCuotas_.begin()) return 0;
  return redondear(acumuladoCuotas_[static_cast<std::size_t>(it - fechasCuotas_.begin()) - 1]);
}

std::vector<std::string> Ciclo::limitaciones() const {
  std::vector<std::string> l;
  const auto& c = d_.cliente;
  if (rango_.desde > rango_.hasta || rango_.hasta > d_.hoy)
    l.push_back("El rango debe estar en orden y no superar la fecha actual de la empresa.");
  if (!inicio_) l.push_back("No hay fecha de inicio del crédito actual.");
  if (c.importado)
    l.push_back("La historia traída de la v1 puede ser parcial; no se presume el plan completo anterior a la "
                "importación.");
  if (c.pago_minimo <= 0)
    l.push_back("No hay pago mínimo pactado; no se inventa una cuota a partir de los abonos.");
  // Zero loans and several loans both stop the comparison, since `evaluarPlan` reads just the
  // first one.
  if (creditos_.size() != 1)
    l.push_back("No hay un único préstamo con plan identificable para el ciclo actual. Se conservan las consultas por "
                "préstamo y movimientos.");
  if (d_.condiciones_cambiadas)
    l.push_back("Hubo cambios de condiciones; no se aplica el mínimo actual a toda la historia.");
  auto hayMovimiento = [&](auto condicion) { return std::any_of(movimientos_.begin(), movimientos_.end(), condicion); };
  auto hayRegistro = [&](auto condicion) { return std::any_of(registros_.begin(), registros_.end(), condicion); };
  if (hayTexto(c.cobros_pausados_hasta) ||
      hayMovimiento([](const MovimientoAnalisis& m) { return m.tipo == "Pausa de cobros"; }))
    l.push_back("Hay pausas registradas: falta un calendario completo para comparar todas las cuotas sin "
                "penalizarlas.");
  if (hayMovimiento(
          [](const MovimientoAnalisis& m) { return m.tipo != "Crédito inicial" && m.tipo != "Pausa de cobros"; }))
    l.push_back("Hay disposiciones, ajustes o cierres que requieren separar planes; no se cuenta una condonación como "
                "pago.");
  bool cargosVariables =
      std::any_of(creditos_.begin(), creditos_.end(),
                  [](const PrestamoAnalisis& p) {
                    return p.interes_tipo == "Porcentaje periodico" || (!p.mora_tipo.empty() && p.mora_tipo != "Sin mora");
                  }) ||
      hayRegistro([](const PagoAnalisis& p) { return p.interes_cargado > 0 || p.mora_cargada > 0; });
  if (cargosVariables)
    l.push_back("El crédito tiene cargos variables; este análisis no supone un total fijo para evaluar recuperación de "
                "cuotas.");
  if (hayRegistro([](const PagoAnalisis& p) { return p.legado || (p.estado == PAGO_LEGADO && p.monto_abonado == 0); }))
    l.push_back("Hay registros antiguos sin información completa de importes.");
  if (hayRegistro([](const PagoAnalisis& p) { return esPagoRegistrado(p) && !tieneRecepcion(p); }))
    l.push_back("Falta la recepción real de algunos pagos; no se deduce puntualidad desde la captura.");
  // Records without an applied minimum are skipped. Both sides are rounded so that a
  // floating-point remainder doesn't pass for a different minimum.
  if (hayRegistro([&](const PagoAnalisis& p) {
        return p.pago_minimo_aplicado && redondear(*p.pago_minimo_aplicado) != redondear(c.pago_minimo);
      }))
    l.push_back("Hay mínimos históricos distintos del actual; no se reconstruye un plan uniforme.");
  if (!creditos_.empty()) {
    const PrestamoAnalisis& credito = creditos_.front();
    int plazo = credito.plazo_objetivo_periodos.value_or(0);
    // Rounding up allows a smaller last instalment: a total of 1000 at 300 each needs 4 periods,
    // so a term of 4 agrees and 3 doesn't.
    if (c.pago_minimo > 0 && plazo > 0 && std::ceil(credito.monto_total / c.pago_minimo) != plazo)
      l.push_back("El plazo objetivo y el mínimo no describen el mismo plan completo; se requiere confirmar las cuotas "
                  "pactadas.");
    // One payment may be split over several loans, so its shares in this loan are added up first.
    // A payment with no share reads as zero and fails the match below unless its own amount is
    // zero.
    std::map<long long, double> aplicado;
    for (const auto& a : d_.asignaciones)
      if (a.disposicion_id == credito.id) aplicado[a.pago_id] += a.monto;
    if (hayRegistro([&](const PagoAnalisis& p) {
          return esPagoRegistrado(p) && redondear(aplicado[p.id]) != redondear(p.monto_abonado);
        }))
      l.push_back("Falta el reparto completo de uno o más pagos al préstamo del ciclo.");
    if (inicio_) {
      const std::string primero = primerCobroDelCiclo(d_, *inicio_);
      const int largo = diasDelPeriodo(c.frecuencia_pago);
      if (hayRegistro([&](const PagoAnalisis& p) {
            if (p.abono_inicial) return false;
            std::string f = dia10(p.fecha);
            // The order matters: dates before the first collection are rejected before the
            // remainder is taken. With periods of 7 days, a date 14 days later fits and one 15
            // days later leaves 1.
            return f < primero || diasEntre(primero, f) % largo != 0;
          }))
        l.push_back("Hay cobros fuera del calendario actual; no se supone que ese calendario rigió siempre.");
    }
  }
  return l;
}

// Reads the start date and the first loan unchecked, so it relies on `limitaciones` having
// returned nothing. It adds to the lists and counters of `e`, which must arrive empty.
void Ciclo::evaluarPlan(EvaluacionCliente& e) const {
  const auto& c = d_.cliente;
  const PrestamoAnalisis& credito = creditos_.front();
  const std::string fin = rango_.hasta;
  const int largo = diasDelPeriodo(c.frecuencia_pago);

  double entregas = 0;
  std::set<std::string> cubrenPrimerCobro;
  for (const auto& p : registros_) {
    if (!p.abono_inicial || !esPagoRegistrado(p)) continue;
    entregas += p.monto_abonado;
    if (p.cubre_primer_cobro) cubrenPrimerCobro.insert(dia10(p.fecha));
  }
  // The instalments have to cover just what the initial payments left of the total; the floor
  // keeps a larger initial payment from making it negative.
  const double totalDelPlan = std::max(0.0, credito.monto_total - entregas);

  std::map<std::string, double> pagadoPorCobro;
  std::set<std::string> faltasPorCobro;
  for (const auto& p : registros_) {
    // Initial payments count here, unlike in the instalment totals, so the amount registered on a
    // date can differ from the rise in `recibido`.
    if (esPagoRegistrado(p)) pagadoPorCobro[dia10(p.fecha)] += p.monto_abonado;
    if (esFaltaRegistrada(p)) faltasPorCobro.insert(dia10(p.fecha));
  }

  int debidas = 0;
  for (std::string f = primerCobroDelCiclo(d_, *inicio_); f <= fin; f = sumarDias(f, largo)) {
    // A date covered by an initial payment adds no instalment. With a minimum of 100 and the first
    // date covered, the expected amounts run 0, 100, 200 and so on, up to `totalDelPlan`.
    if (!cubrenPrimerCobro.count(f)) ++debidas;
    PeriodoPlan p;
    p.fecha = f;
    p.cierre = finDePeriodoDe(d_, f);
    // Money received after the range ends must not count, even when the period closes later.
    const std::string corte = std::min(p.cierre, fin);
    p.esperado = redondear(std::min(totalDelPlan, c.pago_minimo * debidas));
    p.recibido = cuotasRecibidasHasta(corte);
    p.diferencia = redondear(std::max(0.0, p.esperado - p.recibido));
    // A period closing today is still open because the day isn't over; closing on a past `fin`
    // leaves it closed. Open periods don't add to the shortfall count.
    p.abierto = p.cierre > fin || (p.cierre == fin && fin == d_.hoy);
    auto pagado = pagadoPorCobro.find(f);
    p.pagoRegistrado = pagado == pagadoPorCobro.end() ? 0 : redondear(pagado->second);
    p.faltaRegistrada = faltasPorCobro.count(f) > 0;
    if (p.diferencia > 0 && !p.abierto) ++e.periodosConDeficit;
    e.periodos.push_back(p);
  }

  // Recoveries: the moments when the money received caught up with what closed periods required.
  std::set<std::string> momentos;
  // The balance against the plan can change on two kinds of day, a receipt or the close of a
  // period. The set orders them and merges repeated days.
  for (const auto& f : fechasCuotas_)
    if (f <= fin) momentos.insert(f);
  for (const auto& p : e.periodos)
    if (!p.abierto && p.cierre <= fin) momentos.insert(p.cierre);
  bool enEpisodio = false;
  double mayorDelEpisodio = 0;
  // Periods come in date order, so their closing days ascend with the moments.
  std::size_t siguiente = 0;
  double debido = 0;
  for (const auto& momento : momentos) {
    // `esperado` is cumulative, so each closed period replaces the debt instead of adding to it.
    // The index moves forward only and carries over from one moment to the next.
    for (; siguiente < e.periodos.size() && e.periodos[siguiente].cierre <= momento; ++siguiente)
      if (!e.periodos[siguiente].abierto) debido = e.periodos[siguiente].esperado;
    // Example with a minimum of 100 and closings on days 7 and 14: with nothing paid, day 7 owes
    // 100. A payment of 150 on day 9 ends the episode and records a recovery of 100. Day 14
    // requires 200, so a new episode opens with 50 and, if nothing more arrives, stays out of the
    // recoveries.
    double deficit = redondear(std::max(0.0, debido - cuotasRecibidasHasta(momento)));
    if (deficit > 0) {
      enEpisodio = true;
      mayorDelEpisodio = std::max(mayorDelEpisodio, deficit);
      e.maximoDeficit = std::max(e.maximoDeficit, deficit);
    } else if (enEpisodio) {
      e.recuperaciones.push_back({momento, mayorDelEpisodio});
      enEpisodio = false;
      mayorDelEpisodio = 0;
    }
  }

  e.perfil = "Plan no evaluable";
  // No collection date falls within the range yet, so there is no last period to read below.
  if (e.periodos.empty()) {
    e.explicacion = "Todavía no llega el primer cobro del plan.";
    return;
  }
  const PeriodoPlan& ultimo = e.periodos.back();
  const double recibido = cuotasRecibidasHasta(fin);
  const double pendiente = redondear(std::max(0.0, ultimo.esperado - recibido));
  // Here the last period counts even while open, unlike in the episodes above, so an amount not
  // yet overdue gets its own wording.
  if (pendiente > 0) e.perfil = ultimo.abierto ? "Pendiente en periodo abierto" : "Atraso pendiente";
  else e.perfil = e.recuperaciones.empty() ? "Al corriente en monto" : "Al corriente, con atraso recuperado";
  std::string t = "Crédito actual: al " + fechaMostrada(fin) + " debía llevar " + montoTexto(ultimo.esperado) +
                  " y recibió " + montoTexto(recibido) + ". ";
  if (pendiente > 0)
    t += "La diferencia contra el plan es " + montoTexto(pendiente) +
         (ultimo.abierto ? "; el periodo actual aún no termina" : "") + ". ";
  else
    t += "No hay diferencia pendiente contra ese plan. ";
  if (!e.recuperaciones.empty())
    t += "Recuperó " + std::to_string(e.recuperaciones.size()) + " atraso(s); las Faltas originales permanecen. ";
  t += "Esta diferencia es distinta del saldo de la cuenta, que hoy es " + montoTexto(c.saldo_actual) + ".";
  e.explicacion = t;
}

}  // namespace nucleo
