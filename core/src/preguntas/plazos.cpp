/*
 * Answers when a credit ends by trying three methods in a fixed order. simulacion and estimacion
 * decline only when the wording of the question does not match; once it matches they answer, even
 * if just to explain why no date is given. metaDelPlan comes last and returns a section in either
 * case, so plazoYFechas has a result for any question. The three read the same Consulta, chiefly
 * the client's current balance and the start of the cycle, and change nothing in it.
 */
#include "preguntas/plazos.hpp"
#include "credito/registros.hpp"

#include "analisis/plan.hpp"
#include "calendario/fechas.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"
#include "renovacion/propuesta.hpp"

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

namespace nucleo {

namespace {

// The limit is tested before a computed count is turned into an int, so huge or infinite values do
// not reach the cast. The number 520 is also written out in two answer texts below and has to be
// changed there too.
constexpr int MAXIMO_DE_PAGOS = 520;

// Takes the amount and the interval from the question itself: "si paga 200 cada semana" gives
// abono 200 and paso 7.
std::optional<Seccion> simulacion(const Consulta& c) {
  // PATRON_IMPORTE sits inside the first capture group. A capturing group added to it would shift
  // the numbers and m[2] would no longer be the unit.
  static const std::regex escenario(std::string(R"((?:si paga|pagando|abonos de|pagos de)\s+()") + PATRON_IMPORTE +
                                    R"()\s*(?:pesos\s+)?(?:cada\s+)?(semana|quincena|mes|semanal|quincenal|mensual)(?:es|mente)?)");
  std::smatch m;
  if (!std::regex_search(c.q, m, escenario)) return std::nullopt;
  const double abono = valorDeImporte(m[1].str());
  const std::string unidad = m[2].str();
  // Testing prefixes covers the noun and the adjective alike, since "mes" and "mensual" already
  // differ at the third letter. A month counts as 28 days, four whole weeks, and anything else
  // left by the pattern is weekly.
  const int paso = unidad.rfind("quinc", 0) == 0 ? 14 : (unidad.rfind("mes", 0) == 0 || unidad.rfind("mens", 0) == 0) ? 28 : 7;
  const double saldo = c.d.cliente.saldo_actual;
  // A payment of zero becomes INFINITY instead of a division by zero and ends in the branch for
  // too many payments.
  const double necesarios = abono > 0 ? std::ceil(saldo / abono) : INFINITY;
  Seccion s{"Simulación de liquidación", "", {}};
  if (necesarios > MAXIMO_DE_PAGOS) {
    s.texto = "El escenario supera 520 pagos; no presento una fecha tan lejana como una previsión útil. Confirma el "
              "importe de cada abono.";
  } else if (saldo <= 0) {
    s.texto = "El saldo actual es cero; no hay pagos restantes en este escenario.";
  } else {
    // The balance is positive here, so n lies between 1 and 520. With a balance of 950 and
    // payments of 200, 4.75 rounds up to n = 5, the last payment is 950 - 800 = 150, and with
    // weekly payments it falls 4 * 7 = 28 days after the first.
    const int n = static_cast<int>(necesarios);
    const auto& cl = c.d.cliente;
    // The stored next date is used unless it has passed; otherwise the collection day is looked
    // for from tomorrow on. Dates are compared as text, which needs the year-month-day form.
    const std::string primero = hayTexto(cl.proxima_fecha) && dia10(*cl.proxima_fecha) >= c.d.hoy
                                    ? dia10(*cl.proxima_fecha)
                                    : siguienteDiaDeCobro(sumarDias(c.d.hoy, 1), c.d.empresa.dia_cobro);
    s.texto = "Si abona " + montoTexto(abono) + " cada " + std::to_string(paso) + " días, necesitaría " +
              std::to_string(n) + " pagos para cubrir el saldo actual de " + montoTexto(saldo) + "; último pago " +
              montoTexto(redondear(saldo - abono * (n - 1))) + ". Tomando como primer pago " + fechaMostrada(primero) +
              ", terminaría aproximadamente el " + fechaMostrada(sumarDias(primero, (n - 1) * paso)) +
              ". Supone todos los abonos completos, sin faltas, nuevos cargos, descuentos ni préstamos. Es una "
              "simulación, no la fecha pactada ni una garantía.";
  }
  return s;
}

// Divides what was received in the current cycle by the days elapsed, days without payment
// included, and applies that daily pace to today's balance.
std::optional<Seccion> estimacion(const Consulta& c) {
  static const Patrones estimar{"estimad|proyect|a este paso|a este ritmo|si sigue|si paga|pagando|en cuanto tiempo"};
  if (!c.hay(estimar)) return std::nullopt;
  const auto& cl = c.d.cliente;
  const std::string& hoy = c.d.hoy;
  Seccion s{"Fecha estimada", "", {}};
  // Being a set, it counts several payments received on one day as a single date and keeps the
  // earliest at begin().
  std::set<std::string> recepciones;
  double recibido = 0;
  for (const auto& p : c.d.pagos) {
    // The test of c.inicio skips each payment when the cycle has no start, which also protects the
    // dereferences two lines below. Initial payments are left out because they say nothing about
    // the pace.
    if (!esVigente(p) || !esPagoRegistrado(p) || p.abono_inicial || p.monto_abonado <= 0 || !c.inicio) continue;
    const std::string recepcion = fechaDeRecepcionOCobro(p);
    if (recepcion > hoy || dia10(p.fecha) < *c.inicio || recepcion < *c.inicio) continue;
    s.fuentes.push_back(p);
    recibido += p.monto_abonado;
    // The amount was added above in either case, but a payment without a real reception does not
    // count as evidence for the checks that follow.
    if (tieneRecepcion(p)) recepciones.insert(recepcion);
  }
  recibido = redondear(recibido);
  const int transcurridos = c.inicio ? diasEntre(*c.inicio, hoy) : 0;
  // Holds the first requirement that fails, and the order matters: the third test dereferences
  // c.inicio and the first reception, which the two tests before it guarantee. The test of
  // transcurridos keeps the later division from having a zero divisor.
  std::string falta;
  if (!c.inicio) falta = "fecha de inicio";
  else if (recepciones.size() < 2) falta = "al menos dos fechas de recepción reales";
  else if (*recepciones.begin() > sumarDias(*c.inicio, diasDelPeriodo(cl.frecuencia_pago)))
    falta = "recepciones desde el comienzo del ciclo";
  else if (transcurridos <= 0) falta = "tiempo transcurrido";
  else if (!c.e.limitaciones.empty()) falta = "un ciclo y plan completos, sin ajustes ni cargos variables";

  if (cl.saldo_actual <= 0) {
    s.fuentes.clear();
    s.texto = "El saldo actual está en cero. Eso no confirma la fecha histórica de liquidación; hay que revisar el "
              "registro de cierre.";
  } else if (c.explicito && c.rango.hasta != hoy) {
    // The pace could be measured up to a past date, but the balance to divide is today's. The
    // payments are dropped as sources because the answer no longer rests on them.
    s.fuentes.clear();
    s.texto = "No hay datos suficientes para proyectar desde una fecha pasada: solo tengo el saldo actual, no el saldo "
              "guardado al corte solicitado.";
  } else if (!falta.empty()) {
    s.texto = "No hay datos suficientes para una fecha estimada confiable: falta " + falta +
              ". Puedo mostrar la fecha objetivo si existe un plazo, o simular «si paga 200 cada semana».";
  } else {
    // For example, 1200 received in 60 days is 20 a day, so a balance of 500 needs 25 more days.
    const double porDia = recibido / transcurridos;
    const double necesarios = porDia > 0 ? std::ceil(cl.saldo_actual / porDia) : INFINITY;
    // necesarios is in days here, so the limit is converted from periods to days: 520 * 7 = 3640
    // for a period of 7 days.
    if (necesarios > MAXIMO_DE_PAGOS * diasDelPeriodo(cl.frecuencia_pago)) {
      s.texto = "El ritmo observado lleva a una proyección de más de 520 periodos; no presento esa fecha tan lejana "
                "como una previsión útil. Revisa el saldo, el plazo y los importes registrados.";
    } else {
      const int dias = static_cast<int>(necesarios);
      s.texto = "Proyección al ritmo observado: aproximadamente " + fechaMostrada(sumarDias(hoy, dias)) + " (" +
                std::to_string(dias) + " días). Base: " + montoTexto(recibido) + " recibidos en " +
                std::to_string(transcurridos) + " días desde " + fechaMostrada(*c.inicio) + "; saldo actual " +
                montoTexto(cl.saldo_actual) +
                ". Incluye días sin pago. Supone el mismo ritmo sin nuevos cargos, descuentos o préstamos; no es fecha "
                "pactada ni garantía.";
    }
  }
  return s;
}

// Derives the target date from the loan's registered term, not from payments or balance, and
// declines when the plan may have changed since.
Seccion metaDelPlan(const Consulta& c) {
  const auto& cl = c.d.cliente;
  // Stays empty when the cycle has no start, which leads to the answer that the date cannot be
  // confirmed.
  std::vector<PrestamoAnalisis> creditos;
  if (c.inicio)
    for (const auto& p : c.d.prestamos)
      if (dia10(p.fecha) >= *c.inicio && dia10(p.fecha) <= c.rango.hasta && p.estado != CREDITO_CANCELADA &&
          p.estado != CREDITO_REFINANCIADA)
        creditos.push_back(p);
  const bool pausa = hayTexto(cl.cobros_pausados_hasta) ||
                     std::any_of(c.d.movimientos.begin(), c.d.movimientos.end(), [&](const MovimientoAnalisis& m) {
                       return m.tipo == "Pausa de cobros" && (!c.inicio || dia10(m.fecha) >= *c.inicio);
                     });
  // The size is tested first so that front() is valid, and value_or(0) treats a missing term like
  // a zero one. After this return the term can be dereferenced.
  if (creditos.size() != 1 || creditos.front().plazo_objetivo_periodos.value_or(0) <= 0 || cl.importado ||
      c.d.condiciones_cambiadas || pausa)
    return {"Fecha de término no confirmable",
            "No hay datos suficientes para confirmar el término pactado: falta un único préstamo con plazo e inicio "
            "verificables, o hay importación/cambios/pausas que requieren revisar el plan. No uso el saldo actual para "
            "inventar la fecha original.",
            {}};
  const PrestamoAnalisis& credito = creditos.front();
  const int plazo = *credito.plazo_objetivo_periodos;
  const int largo = diasDelPeriodo(cl.frecuencia_pago);
  const std::string primero = primerCobroDelCiclo(c.d, credito.fecha);
  // The first collection already counts as one period, so a term of 10 periods of 7 days ends 9 *
  // 7 = 63 days after it.
  std::string t = "Inicio del préstamo: " + fechaMostrada(dia10(credito.fecha)) + "; primer cobro " +
                  fechaMostrada(primero) + "; plazo objetivo " + std::to_string(plazo) + " periodos (" +
                  cl.frecuencia_pago + "). Último cobro objetivo: " +
                  fechaMostrada(sumarDias(primero, (plazo - 1) * largo)) +
                  ". Es la fecha objetivo registrada, no prueba de liquidación real.";
  static const Patrones cuantasFaltan{"cuantas … cuotas|semanas", "cuantos … pagos"};
  if (c.hay(cuantasFaltan)) {
    // A minimum above zero is needed as the divisor. A negative balance would give a negative
    // count, which std::max turns into 0.
    if (c.e.limitaciones.empty() && cl.pago_minimo > 0)
      t += " Para cubrir el saldo actual con el mínimo guardado, sin nuevos cargos, faltarían " +
           std::to_string(static_cast<long long>(std::max(0.0, std::ceil(cl.saldo_actual / cl.pago_minimo)))) +
           " abonos de hasta " + montoTexto(cl.pago_minimo) +
           "; no significa que todas esas fechas sigan dentro del plazo original.";
    else
      t += " No hay datos suficientes para confirmar cuántas cuotas completas faltan con las condiciones actuales.";
  }
  return {"Meta del plan", t, {}};
}

}  // namespace

Seccion plazoYFechas(const Consulta& c) {
  // The simulation has to go first: "si paga" also matches the pattern of estimacion, which would
  // ignore the amount named in the question.
  if (auto s = simulacion(c)) return *s;
  if (auto s = estimacion(c)) return *s;
  return metaDelPlan(c);
}

}  // namespace nucleo
