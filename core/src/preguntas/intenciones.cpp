/*
 * Answers a client question by pairing word patterns with builder functions. Each builder reads a
 * Consulta, which already holds the range, its evaluation and the record filters, and returns a
 * Seccion with title, text and source records. Builders keep no results between calls. Row order
 * in the table matters: narrow patterns stand ahead of broad ones that would match the same words.
 * Where the records do not support a figure, the texts say so instead of deducing one.
 */
#include "preguntas/intenciones.hpp"

#include "calendario/fechas.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

namespace nucleo {

namespace {

// Rounds once, after adding, so rounding differences do not build up over a long list.
double suma(const std::vector<PagoAnalisis>& pagos) {
  double s = 0;
  for (const auto& p : pagos) s += p.monto_abonado;
  return redondear(s);
}

std::string lineasLimitaciones(const EvaluacionCliente& e) { return unirLineas(e.limitaciones, "\n"); }

// Skips the line break when there is nothing to add, so a report without limitations does not end
// in a blank line.
std::string conLinea(const std::string& texto, const std::string& linea) {
  return linea.empty() ? texto : texto + "\n" + linea;
}

// Takes the loan number out of the question, finds that loan and adds up what the payments of the
// chosen date base put into it. The table row for this builder demands a digit after the loan
// word, and the code relies on that: std::stoll throws on an empty string.
Seccion unPrestamo(const Consulta& c) {
  static const std::regex numero(R"((?:prestamo|credito|disposicion)\s*(?:#|numero|no\.)?\s*(\d+))");
  std::smatch m;
  std::regex_search(c.q, m, numero);
  const std::string id = m[1].str();
  const PrestamoAnalisis* credito = nullptr;
  // At most 18 digits are converted, which fits in a long long; a longer number would make
  // std::stoll throw, so it is treated as not found.
  for (const auto& p : c.d.prestamos)
    if (id.size() < 19 && p.id == std::stoll(id)) credito = &p;
  if (!credito) return {"Préstamo no encontrado", "Ese número de préstamo no aparece en los datos de este cliente.", {}};
  // Allocations are added up by payment, because one payment can be split between loans or reach
  // the same loan in several parts. Of a payment of 500 with 300 assigned here and 200 elsewhere,
  // only 300 counts.
  std::map<long long, double> aplicado;
  for (const auto& a : c.d.asignaciones)
    if (a.disposicion_id == credito->id) aplicado[a.pago_id] += a.monto;
  double abonos = 0;
  std::vector<PagoAnalisis> fuentes;
  // Walking the filtered payments, not the map, keeps out allocations whose payment is annulled or
  // outside the range.
  for (const auto& p : c.pagosDeLaBase()) {
    auto it = aplicado.find(p.id);
    if (it == aplicado.end()) continue;
    abonos += it->second;
    fuentes.push_back(p);
  }
  return {"Préstamo identificado",
          "Préstamo " + std::to_string(credito->id) + " del " + fechaMostrada(dia10(credito->fecha)) + ": " +
              credito->estado + ". Capital " + montoTexto(credito->capital) + ", total inicial " +
              montoTexto(credito->monto_total) + ", saldo actual guardado del préstamo " +
              montoTexto(credito->saldo_pendiente) + ". " + c.prefijo() +
              "Abonos aplicados en ese rango por recepción conocida: " + montoTexto(abonos) + ".",
          fuentes};
}

// Gives the amount received as one figure, because an allocation names the loan the money went to
// but not its capital and interest parts.
Seccion capitalEInteres(const Consulta& c) {
  return {"Capital e interés recibido",
          c.prefijo() + "Se conocen " + montoTexto(c.e.recibido) +
              " recibidos en pagos. Las asignaciones registran a qué préstamo fue el dinero, pero no separan cuánto de "
              "cada abono fue capital e interés; no invento esa separación ni una utilidad.",
          c.e.pagos};
}

// Shows the stored balance only. An exact payoff can include further charges, so the text sends
// the member to the payment screen for it.
Seccion liquidacion(const Consulta& c) {
  return {"Saldo guardado y liquidación",
          "El saldo actual guardado es " + montoTexto(c.d.cliente.saldo_actual) +
              ". Para obtener el importe exacto de liquidación con los cargos que correspondan, abre Registrar pago y "
              "consulta Liquidar todo. Este análisis no cotiza ni registra una liquidación.",
          {}};
}

// The stored balance is today's. An explicit range other than exactly today gets that figure with
// a warning, plus the movements of the range, since a past balance is not derived from the present
// one.
Seccion saldo(const Consulta& c) {
  const bool soloHoy = c.rango.desde == c.d.hoy && c.rango.hasta == c.d.hoy;
  if (c.explicito && !soloHoy)
    return {"Saldo actual y fechas pasadas",
            c.prefijo() + "El saldo actual confirmado es " + montoTexto(c.d.cliente.saldo_actual) +
                ". No tengo un corte de saldo guardado para esa fecha; no lo deduzco del saldo de hoy. Estos son los "
                "movimientos registrados para ese cobro.",
            c.porCobro(false)};
  return {"Saldo actual",
          "Al consultar el " + fechaMostrada(c.d.hoy) + ", el saldo confirmado por el servidor es " +
              montoTexto(c.d.cliente.saldo_actual) + ". No es lo mismo que el atraso contra el plan.",
          {}};
}

// Sums up the evaluation of the range. Annulled records are counted in the text but are not added
// to the sources.
Seccion reporte(const Consulta& c) {
  std::string t = c.prefijo() + c.e.perfil + ". " + c.e.explicacion + "\nRecibido conocido: " +
                  montoTexto(c.e.recibido) + "; " + std::to_string(c.e.pagos.size()) + " pago(s), " +
                  std::to_string(c.e.faltas.size()) + " Falta(s), " + std::to_string(c.e.anulados.size()) +
                  " anulado(s) que no suman.";
  std::vector<PagoAnalisis> fuentes = c.e.pagos;
  agregarFuentes(fuentes, c.e.faltas);
  Seccion s{"Reporte del cliente", conLinea(t, lineasLimitaciones(c.e)), fuentes};
  // No other builder here sets this flag, so a new report-like answer has to set it too.
  s.reporte = true;
  return s;
}

// Passing false to porCobro keeps the records that are not payments, so a Falta can appear among
// the sources beside the later payment.
Seccion porQueFalta(const Consulta& c) {
  return {"La Falta y el pago posterior",
          c.prefijo() +
              "Una Falta describe la cuota registrada sin abono. Un pago posterior de mayor importe no borra esa Falta "
              "ni se reparte automáticamente entre fechas. El análisis acumulado puede reconocer la recuperación "
              "cuando existe un plan comprobable.\n" +
              c.e.explicacion,
          c.porCobro(false)};
}

// Reads the minimum from the client's current record. Zero or less counts as undefined, and the
// average payment is not put in its place.
Seccion pagoMinimo(const Consulta& c) {
  const auto& cl = c.d.cliente;
  if (cl.pago_minimo > 0)
    return {"Pago mínimo registrado",
            "La ficha actual tiene mínimo " + montoTexto(cl.pago_minimo) + " con frecuencia " + cl.frecuencia_pago +
                ". No es necesariamente el mínimo de fechas antiguas si hubo cambios de condiciones.",
            {}};
  return {"Pago mínimo registrado",
          "La ficha no tiene un pago mínimo definido. No se convierte el promedio de abonos en una cuota obligatoria.",
          {}};
}

// Looks for the largest amount unless the question has a word for smallest. Amounts of zero or
// less are skipped, or they would win every search for the smallest. On a tie the first payment in
// the list stays, because the comparison is strict.
Seccion mayorOMenor(const Consulta& c) {
  static const Patrones menor{"menor|pequeno"};
  const bool buscaMenor = c.hay(menor);
  const PagoAnalisis* elegido = nullptr;
  for (const auto& p : c.e.pagos) {
    if (p.monto_abonado <= 0) continue;
    if (!elegido || (buscaMenor ? p.monto_abonado < elegido->monto_abonado : p.monto_abonado > elegido->monto_abonado))
      elegido = &p;
  }
  if (!elegido)
    return {"Sin importes conocidos", c.prefijo() + "No hay pagos con importe conocido para comparar.", {}};
  return {"Importe observado", c.prefijo() + lineaRegistro(*elegido), {*elegido}};
}

Seccion pagosDobles(const Consulta& c) {
  std::vector<PagoAnalisis> dobles;
  // Compares with the minimum stored on the payment itself, not the client's current one, which
  // may have changed since. With a stored minimum of 200, a payment of 400 counts and one of 399
  // does not; without a stored minimum the payment is left out.
  for (const auto& p : c.e.pagos)
    if (p.pago_minimo_aplicado && *p.pago_minimo_aplicado > 0 && p.monto_abonado >= 2 * *p.pago_minimo_aplicado)
      dobles.push_back(p);
  return {"Pagos mayores al mínimo histórico",
          c.prefijo() + std::to_string(dobles.size()) +
              " pago(s) de al menos dos veces el mínimo guardado para ese cobro. Esa comparación no reparte el abono ni "
              "borra Faltas; si no hay mínimo histórico no se presume que fue doble.",
          dobles};
}

// When the evaluation has limitations, the answer explains them and lists no recoveries, so an
// incomplete plan is not presented as proof either way.
Seccion recuperacion(const Consulta& c) {
  std::string t = c.prefijo();
  if (!c.e.limitaciones.empty()) {
    t += c.e.explicacion + "\n" + lineasLimitaciones(c.e);
  } else {
    std::vector<std::string> l;
    // Recoveries are filtered by date here, so one outside the range is not reported as part of
    // it.
    for (const auto& r : c.e.recuperaciones)
      if (estaEnRango(r.fecha, c.rango))
        l.push_back("El " + fechaMostrada(r.fecha) + " volvió a cubrir el acumulado exigible; antes había una diferencia de " +
                    montoTexto(r.diferenciaAnterior) + ".");
    t += l.empty() ? "En el plan y rango consultado no se observa un episodio completo de atraso seguido de recuperación."
                   : unirLineas(l, "\n");
  }
  return {"Recuperación de atrasos", t, c.e.pagos};
}

Seccion comportamiento(const Consulta& c) {
  std::vector<std::string> l{c.e.perfil + ". " + c.e.explicacion};
  const auto& periodos = c.e.periodos;
  // Shows the last six periods at most: with 10 it starts at index 4, with 6 or fewer at 0. The
  // size is tested before subtracting because an unsigned result below zero would wrap to a huge
  // index and skip every period.
  for (std::size_t i = periodos.size() > 6 ? periodos.size() - 6 : 0; i < periodos.size(); ++i)
    l.push_back(fechaMostrada(periodos[i].fecha) + ": diferencia acumulada " + montoTexto(periodos[i].diferencia) +
                (periodos[i].abierto ? " (periodo abierto)" : "") + ".");
  l.insert(l.end(), c.e.limitaciones.begin(), c.e.limitaciones.end());
  return {"Comportamiento observado", unirLineas(l, "\n"), c.e.pagos};
}

Seccion ultimoPago(const Consulta& c) {
  // An explicit range follows the date base named in the question; otherwise the payments of the
  // evaluation are used. This local list must live until the return, since ultimo points into it.
  const std::vector<PagoAnalisis> candidatos = c.explicito ? c.pagosDeLaBase() : c.e.pagos;
  const PagoAnalisis* ultimo = nullptr;
  for (const auto& p : candidatos) {
    if (!ultimo) {
      ultimo = &p;
      continue;
    }
    // Dates are compared as text, with the higher id winning on the same day, so the result does
    // not depend on the order of the list.
    std::string a = fechaDeRecepcionOCobro(p), b = fechaDeRecepcionOCobro(*ultimo);
    if (a > b || (a == b && p.id > ultimo->id)) ultimo = &p;
  }
  if (!ultimo) return {"Sin pagos registrados", "No hay pagos vigentes registrados para este cliente.", {}};
  return {"Último pago registrado", lineaRegistro(*ultimo), {*ultimo}};
}

// Describes amounts and spacing from payments above zero. The early return for an empty list also
// protects the division by n and the median lookup below.
Seccion importeHabitual(const Consulta& c) {
  std::vector<PagoAnalisis> conMonto;
  for (const auto& p : c.e.pagos)
    if (p.monto_abonado > 0) conMonto.push_back(p);
  if (conMonto.empty())
    return {"Sin importes para comparar", c.prefijo() + "No hay pagos con monto conocido en este rango.", {}};
  std::vector<double> montos;
  std::vector<long> recepciones;
  for (const auto& p : conMonto) {
    montos.push_back(p.monto_abonado);
    if (tieneRecepcion(p)) recepciones.push_back(numeroDeDia(dia10(*p.fecha_recepcion)));
  }
  // Both lists must be sorted: the median reads the middle positions, and the spacing takes the
  // first and last receipt.
  std::sort(montos.begin(), montos.end());
  std::sort(recepciones.begin(), recepciones.end());
  const std::size_t n = montos.size();
  const double promedio = suma(conMonto) / n;
  // An even count averages the two middle amounts: 100, 200, 300 and 900 give a median of 250,
  // while their mean is 375.
  const double mediana = n % 2 ? montos[n / 2] : (montos[n / 2 - 1] + montos[n / 2]) / 2;
  std::string t = c.prefijo() + std::to_string(n) + " pagos con monto: promedio " + montoTexto(promedio) +
                  ", mediana " + montoTexto(mediana) + ".";
  // The mean gap is the whole span over the number of gaps: receipts on days 10, 17 and 31 give 21
  // / 2 = 10.5 days. At least two receipts are needed, or the divisor would be zero.
  if (recepciones.size() >= 2)
    t += " Separación media entre recepciones: " +
         numeroTexto(static_cast<double>(recepciones.back() - recepciones.front()) / (recepciones.size() - 1)) +
         " días.";
  else
    t += " No hay dos recepciones conocidas para comparar intervalos.";
  t += " Son observaciones; no establecen ni cambian su pago mínimo.";
  return {"Importes y frecuencia observados", t, conMonto};
}

// Keeps charges apart from money received: interest and late fees from the evaluation, then the
// charge built into loans, account movements, and the pause.
Seccion cargos(const Consulta& c) {
  std::vector<std::string> l{c.prefijo() + "Intereses registrados: " + montoTexto(c.e.intereses) +
                             ". Mora registrada: " + montoTexto(c.e.mora) + "."};
  double incorporado = 0;
  // A loan of 2000 with an initial total of 2800 adds 800. A total below the capital adds 0, so it
  // cannot lower the sum of the others.
  for (const auto& p : c.d.prestamos)
    if (estaEnRango(p.fecha, c.rango)) incorporado += std::max(0.0, p.monto_total - p.capital);
  l.push_back("Diferencia incorporada entre total inicial y capital de los préstamos de ese rango: " +
              montoTexto(incorporado) + ". Es un cargo inicial, no demuestra cuánto interés ya se recibió.");
  for (const auto& m : c.d.movimientos)
    if (estaEnRango(m.fecha, c.rango))
      l.push_back(fechaMostrada(dia10(m.fecha)) + ": " + m.tipo + ", " + montoTexto(m.monto) + " (" + m.naturaleza +
                  (m.afecta_caja ? ", afecta caja" : ", no es dinero nuevo en caja") + ")." +
                  (hayTexto(m.motivo) ? " " + *m.motivo : ""));
  // The pause belongs to the client's current state, so it is shown whatever range was asked for.
  if (hayTexto(c.d.cliente.cobros_pausados_hasta))
    l.push_back("Pausa registrada hasta " + fechaMostrada(dia10(*c.d.cliente.cobros_pausados_hasta)) + ".");
  l.push_back("Los ajustes y descuentos se muestran aparte de los pagos recibidos.");
  std::vector<PagoAnalisis> conCargos;
  for (const auto& p : c.porCobro(false))
    if (p.interes_cargado > 0 || p.mora_cargada > 0) conCargos.push_back(p);
  return {"Cargos y movimientos de cuenta", unirLineas(l, "\n"), conCargos};
}

Seccion prestamosRegistrados(const Consulta& c) {
  static const Patrones anteriores{"anterior|pasad|histori"};
  const bool soloAnteriores = c.hay(anteriores);
  std::vector<std::string> l;
  for (const auto& p : c.d.prestamos) {
    // Loans dated on or after the start of the current credit are not earlier ones. With no start
    // date on record nothing can be told apart, so all loans are listed.
    if (soloAnteriores && c.inicio && dia10(p.fecha) >= *c.inicio) continue;
    l.push_back("Préstamo " + std::to_string(p.id) + " del " + fechaMostrada(dia10(p.fecha)) + ": " + p.estado +
                ", capital " + montoTexto(p.capital) + ", total inicial " + montoTexto(p.monto_total) +
                ", saldo actual del préstamo " + montoTexto(p.saldo_pendiente) + ".");
  }
  if (l.empty()) l.push_back("No hay préstamos anteriores identificados en la historia disponible.");
  return {"Préstamos registrados", unirLineas(l, "\n"), {}};
}

// Counts days from the recorded start to today, not to the end of the range, and does not subtract
// pauses.
Seccion tiempoTranscurrido(const Consulta& c) {
  if (!c.inicio) return {"Inicio y tiempo registrado", "No está registrada la fecha de inicio del crédito actual.", {}};
  return {"Inicio y tiempo registrado",
          "El crédito actual registra inicio el " + fechaMostrada(*c.inicio) + "; al " + fechaMostrada(c.d.hoy) +
              " han transcurrido " + std::to_string(diasEntre(*c.inicio, c.d.hoy)) +
              " días. Las pausas y cambios de condiciones se revisan aparte.",
          {}};
}

Seccion correcciones(const Consulta& c) {
  std::vector<PagoAnalisis> tocados;
  // Reads the raw payments because the lists of Consulta drop annulled records, which this answer
  // needs. The range is tested on the collection date.
  for (const auto& p : c.d.pagos)
    if (estaEnRango(p.fecha, c.rango) && (!esVigente(p) || estaCorregido(p))) tocados.push_back(p);
  return {"Correcciones y anulaciones",
          c.prefijo() + std::to_string(tocados.size()) +
              " movimiento(s) con corrección o anulación en las fechas de cobro consultadas. Los anulados no se suman "
              "al recibido.",
          tocados};
}

Seccion faltasBreve(const Consulta& c) {
  return {"Faltas registradas",
          c.prefijo() + std::to_string(c.e.faltas.size()) +
              " Falta(s) registrada(s). Una fecha sin registro no se supone Falta.",
          c.e.faltas};
}

// Counts and totals payments by the date base that the question's wording selects, and names that
// base in the text so the figure can be checked.
Seccion pagosComprobados(const Consulta& c) {
  const Consulta::Base base = c.baseElegida();
  const std::vector<PagoAnalisis> pagos = c.pagosDeLaBase();
  const char* nombre = base == Consulta::Base::cobro     ? "fecha de cobro"
                       : base == Consulta::Base::captura ? "fecha de captura"
                                                         : "recepción real";
  std::string t = c.prefijo() + "Por " + nombre + ": " + std::to_string(pagos.size()) + " pago(s), " +
                  montoTexto(suma(pagos)) + " con importe conocido. Anulados excluidos.";
  std::vector<PagoAnalisis> fuentes = pagos;
  // With the receipt base, a payment due in the range but received on another day, or with no
  // known receipt, would go unnoticed. If 500 arrived on the day asked about and 300 due that day
  // arrived the next, the total is 500 and the other record is mentioned and added to the sources,
  // not to the sum.
  if (base == Consulta::Base::recepcion) {
    std::set<long long> incluidos;
    for (const auto& p : pagos) incluidos.insert(p.id);
    std::vector<PagoAnalisis> otros;
    for (const auto& p : c.porCobro(true))
      if (!incluidos.count(p.id)) otros.push_back(p);
    if (!otros.empty())
      t += " Además hay " + std::to_string(otros.size()) +
           " registro(s) con fecha de cobro en ese rango, cuya recepción es distinta o no consta; se muestran abajo sin "
           "sumarlos como recibidos en ese día.";
    agregarFuentes(fuentes, otros);
  }
  return {"Pagos comprobados", t, fuentes};
}

// Ignores the Consulta: it only tells the member what can be asked, and makes clear that an
// unrecognised question says nothing about the client's data.
Seccion sinIntencion(const Consulta&) {
  return {"Necesito una pregunta más concreta",
          "No reconocí una consulta concreta; eso no significa que el cliente no tenga datos. Puedes preguntar por "
          "renovación (capital, total, plazo y frecuencia), calificación, buró, pagos/faltas, monto atrasado, saldo "
          "total, próximo cobro, fecha objetivo o estimada, cargos y reportes. Ejemplos: «Pide 2000, total 2800 en 14 "
          "semanas», «¿Cuánto tiene atrasado?», «¿Cuándo termina si paga 200 cada semana?» o «Reporte de este mes». El "
          "alcance es el cliente seleccionado; no se ejecutan órdenes ni consultas libres sobre toda la base.",
          {}};
}

}  // namespace

// One row per intent, in the order they are tried; the last one always answers.
const std::vector<Intencion>& intenciones() {
  // The lambda fills the table once, on first use, and later calls return the same vector by
  // reference. Moving a row changes which builder gets a question that matches several.
  static const std::vector<Intencion> tabla = [] {
    std::vector<Intencion> t;
    // clang-format off
    t.push_back({"un prestamo", {R"((prestamo|credito|disposicion)\s*(#|numero|no\.)?\s*\d)"}, {}, {"reporte|informe"}, unPrestamo});
    // The word "capital" alone is not enough; it also needs a word of paying or receiving.
    // "ganancia" and "utilidad" are in both lists, so either one is sufficient by itself.
    t.push_back({"capital e interes", {"capital|ganancia|utilidad"}, {"pag|recib|ganancia|utilidad"}, {}, capitalEInteres});
    t.push_back({"liquidacion", {"liquidar"}, {"cuanto|hoy"}, {}, liquidacion});
    // The exclusions hand questions about arrears or reports to later rows: "cuanto debe para
    // ponerse al corriente" matches here but is refused, and ends at comportamiento.
    t.push_back({"saldo", {"saldo", "cuanto (debe|adeuda)", "deuda (actual|total)"}, {}, {"atras|poner|ponerse|corriente|reporte|informe|resumen completo"}, saldo});
    t.push_back({"reporte", {"reporte|informe|resumen completo"}, {}, {}, reporte});
    // Has to precede the faltas row, which would answer the same words with just a count.
    t.push_back({"por que falta", {"por que"}, {"falta"}, {}, porQueFalta});
    t.push_back({"pago minimo", {"pago minimo|minimo pactado|cuota pactada|cuanto le toca|cuanto deberia pagar"}, {}, {}, pagoMinimo});
    t.push_back({"mayor o menor", {"mayor pago|pago mas alto|maximo|menor pago|pago mas pequeno"}, {}, {}, mayorOMenor});
    t.push_back({"pagos dobles", {"pagos? doble|pagos? grande|pago dos cuotas"}, {}, {}, pagosDobles});
    // Stands ahead of comportamiento, whose pattern also contains "corriente" and would take these
    // questions first.
    t.push_back({"recuperacion", {"cuando … corriente|recuper|repus", "recupero|recuperad|puso al"}, {}, {}, recuperacion});
    t.push_back({"comportamiento", {"atras|corriente|puntual|regular|comporta|viene pagando|como (paga|va|viene)|analiza|analisis|mejor|empeor|tendencia|deberia llevar|esperado|pendiente contra"}, {}, {}, comportamiento});
    t.push_back({"ultimo pago", {"ultimo pago|ultima vez|cuando pago por ultima"}, {}, {}, ultimoPago});
    t.push_back({"importe habitual", {"normalmente|habitual|promedio|mediana|cada cuanto"}, {}, {}, importeHabitual});
    t.push_back({"cargos", {"interes|mora|cargos|descuento|condon|bonifica|ajuste|pausa"}, {}, {}, cargos});
    // Numbered loans are tried in the first row, so this one serves general questions about loans.
    t.push_back({"prestamos", {"prestamo|credito|disposicion|aumento"}, {}, {}, prestamosRegistrados});
    t.push_back({"tiempo", {"tiempo|semanas lleva|desde cuando"}, {}, {}, tiempoTranscurrido});
    t.push_back({"correcciones", {"anulad|corregid|correccion"}, {}, {}, correcciones});
    // Must come before the pagos row, because "no pago" also contains "pago" and would be answered
    // with the payments made.
    t.push_back({"faltas", {"falta|no pago|sin pagar"}, {}, {}, faltasBreve});
    // Its words are broad enough to match many questions meant for the rows above, so new payment
    // intents belong before it.
    t.push_back({"pagos", {"pago|pagado|abono|recib|cobro|cuota|dinero|registro|captur"}, {}, {}, pagosComprobados});
    t.push_back({"otra cosa", {""}, {}, {}, sinIntencion});
    // clang-format on
    return t;
  }();
  return tabla;
}

}  // namespace nucleo
