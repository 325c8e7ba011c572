/*
 * Answers the frequent questions about a client from a table of topics. respuestaPorTemasDe runs
 * through the whole table and joins the sections of the topics that match, so one question can get
 * several answers. Each builder reads the shared Consulta and returns a title, a text and the
 * payments that support it. An empty optional means that no topic applies and the caller should go
 * on with its own intents.
 */
#include "preguntas/temas.hpp"
#include "credito/registros.hpp"

#include "calendario/fechas.hpp"
#include "credito/condiciones.hpp"
#include "dinero/moneda.hpp"
#include "preguntas/consulta.hpp"
#include "lenguaje/normalizar.hpp"
#include "preguntas/plazos.hpp"
#include "renovacion/propuesta.hpp"
#include "renovacion/revision.hpp"

#include <algorithm>
#include <cmath>

namespace nucleo {

namespace {

// Grades the same marks up to three times: together, from the start of the current cycle, and
// before it. Without a cycle start all marks count as current and the line for earlier history is
// omitted.
Seccion calificacionDelCliente(const Consulta& c) {
  std::vector<PagoAnalisis> actuales, anteriores;
  for (const auto& m : c.marcas) (!c.inicio || dia10(m.fecha) >= *c.inicio ? actuales : anteriores).push_back(m);
  std::vector<std::string> l{calificacionMarcas(c.marcas), "Crédito actual: " + calificacionMarcas(actuales)};
  if (!anteriores.empty()) l.push_back("Historial anterior: " + calificacionMarcas(anteriores));
  // The percentages are plain text here, while the grades come from calificacionMarcas. A change
  // of its thresholds has to be repeated in this sentence.
  l.push_back(std::string("Regla existente: EXCELENTE ≥90%, BUENA ≥75%, REGULAR ≥55%, MALA ≥35%, MUY MALA <35%. Son "
                          "marcas de pago, no probabilidad de recuperación ni cumplimiento completo de importes.") +
              (c.d.cliente.importado ? " Incluye registros importados disponibles." : ""));
  return {"Calificación del cliente", unirLineas(l, "\n"), c.marcas};
}

// The state and the counter are today's, whatever range was asked for, so a past range gets a
// warning first. Dates and reasons come from the movements and are listed only when the question
// asks for them.
Seccion buroRegistrado(const Consulta& c) {
  const auto& cl = c.d.cliente;
  const bool enBuro = cl.estado_credito == ESTADO_BURO;
  std::string primera;
  if (c.explicito && c.rango.hasta < c.d.hoy)
    primera = "No tengo un corte de estado que confirme si estaba en buró en esa fecha. ";
  primera += enBuro ? "Sí, actualmente está en buró." : "Actualmente no está marcado en buró.";
  // A client now in this state has entered at least once, so a stored counter of 0 is shown as 1.
  primera += " La ficha registra " + std::to_string(std::max(cl.veces_buro, enBuro ? 1 : 0)) +
             " entrada(s); estado actual " + cl.estado_credito + ".";
  std::vector<std::string> l{primera};
  static const Patrones detalles{"fecha|cuando|motivo|por que|salio|salida|reactiv"};
  if (c.hay(detalles)) {
    std::vector<std::string> eventos;
    for (const auto& m : c.d.movimientos) {
      // Simplifying the type lets "Buró" match "buro" whatever its accent or capitals.
      std::string tipo = simplificarTexto(m.tipo);
      if (!estaEnRango(m.fecha, c.rango) || tipo.find("buro") == std::string::npos) continue;
      eventos.push_back(fechaMostrada(dia10(m.fecha)) + ": " + m.tipo + (hayTexto(m.motivo) ? ". " + *m.motivo : "") +
                        ".");
    }
    if (eventos.empty()) {
      // An empty list is reported as missing data, not as proof that nothing happened.
      l.push_back("No hay datos suficientes en esta consulta para confirmar fechas, motivo o salida de buró; el "
                  "contador no conserva esos detalles.");
    } else {
      l.insert(l.end(), eventos.begin(), eventos.end());
      l.push_back("Son eventos disponibles, no una garantía de historial completo de entradas/salidas.");
    }
  }
  static const Patrones decidir{"conviene|mandar|enviar|meter"};
  if (c.hay(decidir))
    l.push_back("No hay una regla de envío automático a buró aprobada en este análisis para decidirlo solo por esas "
                "marcas; revisa las faltas, saldo y gestiones documentadas. Esta consulta no cambia el estado.");
  return {"Buró registrado", unirLineas(l, "\n"), {}};
}

// Compares what the plan expected up to the end of the range with what was paid since the cycle
// began. If the plan has limitations or no periods, it gives the reason and the known figures
// instead of an estimate.
Seccion montoAtrasado(const Consulta& c) {
  const auto& cl = c.d.cliente;
  double pagado = 0;
  // The start of the range is deliberately not tested: the expected amounts are totals since the
  // start of the cycle, so the payments must cover the same span.
  for (const auto& p : c.d.pagos)
    if (esVigente(p) && esPagoRegistrado(p) && !p.abono_inicial && fechaDeRecepcionOCobro(p) <= c.rango.hasta &&
        (!c.inicio || dia10(p.fecha) >= *c.inicio))
      pagado += p.monto_abonado;
  pagado = redondear(pagado);
  std::vector<PagoAnalisis> fuentes = c.e.pagos;
  agregarFuentes(fuentes, c.e.faltas);
  std::string t;
  if (c.e.limitaciones.empty() && !c.e.periodos.empty()) {
    // Overwritten and not summed, because esperado is already cumulative; the last closed period
    // remains. With 600 expected at the last closed period, 800 at the open one and 500 paid, the
    // arrears are 100 and the difference with the current instalment is 300. If no period has
    // closed it stays 0.
    double cerrado = 0;
    for (const auto& p : c.e.periodos)
      if (!p.abierto) cerrado = p.esperado;
    const PeriodoPlan& ultimo = c.e.periodos.back();
    t = "Al " + fechaMostrada(c.rango.hasta) + ": atraso de periodos cerrados " +
        montoTexto(std::max(0.0, cerrado - pagado)) + "; diferencia incluyendo la cuota del periodo actual " +
        montoTexto(std::max(0.0, ultimo.esperado - pagado)) + (ultimo.abierto ? " (periodo aún abierto)" : "") +
        ".\nSaldo total actual del servidor: " + montoTexto(cl.saldo_actual) +
        ". No se suma al atraso: son dos formas de revisar la misma cuenta.";
  } else {
    // Without limitations the only reason left is a plan whose first collection has not come yet.
    std::string motivo = c.e.limitaciones.empty() ? c.e.explicacion : unirLineas(c.e.limitaciones, " ");
    t = "No hay datos suficientes para calcular un monto atrasado exacto: " + motivo +
        "\nSí consta saldo total actual de " + montoTexto(cl.saldo_actual) + " y " +
        std::to_string(c.e.faltas.size()) +
        " faltas registradas en la consulta. No multiplico faltas por un abono habitual ni digo que todo el saldo esté "
        "vencido.";
  }
  return {"Monto atrasado y saldo", t, fuentes};
}

// Compares each payment with the minimum saved on that payment, not with the client's current one,
// which may have changed since.
Seccion bajoMinimo(const Consulta& c) {
  int comparables = 0;
  std::vector<PagoAnalisis> listados;
  std::vector<std::string> l;
  for (const auto& p : c.e.pagos) {
    // Payments without a saved minimum cannot be compared. They are missing from comparables but
    // not from the total, so the answer shows how much of the list was checked.
    if (!p.pago_minimo_aplicado || *p.pago_minimo_aplicado <= 0) continue;
    ++comparables;
    if (p.monto_abonado < *p.pago_minimo_aplicado) {
      listados.push_back(p);
      l.push_back(fechaMostrada(dia10(p.fecha)) + ": abonó " + montoTexto(p.monto_abonado) + ", mínimo guardado " +
                  montoTexto(*p.pago_minimo_aplicado) + "; diferencia aritmética " +
                  montoTexto(*p.pago_minimo_aplicado - p.monto_abonado) + ".");
    }
  }
  // Goes in front only now because its counts are known after the loop.
  l.insert(l.begin(), std::to_string(listados.size()) + " abono(s) por debajo del mínimo guardado; comparación "
                                                         "disponible para " +
                          std::to_string(comparables) + " de " + std::to_string(c.e.pagos.size()) + " pagos.");
  l.push_back("Esta diferencia no confirma deuda vencida: puede ser un pago final o haberse cubierto después. Sin "
              "mínimo histórico no invento la cuota.");
  return {"Abonos frente al mínimo guardado", unirLineas(l, "\n"), listados};
}

// Reports the stored date as it is and does not compute a new one, even when it is missing or has
// passed.
Seccion proximoCobro(const Consulta& c) {
  const auto& cl = c.d.cliente;
  std::string t;
  if (hayTexto(cl.proxima_fecha)) {
    const std::string f = dia10(*cl.proxima_fecha);
    t = "La fecha guardada es " + fechaMostrada(f) + " (" + cl.frecuencia_pago + ").";
    // A date equal to today is not treated as past.
    if (f < c.d.hoy) t += " Ya está en el pasado; puede ser un cobro pendiente, no una nueva cita confirmada.";
    if (hayTexto(cl.cobros_pausados_hasta))
      t += " Pausa registrada hasta " + fechaMostrada(dia10(*cl.cobros_pausados_hasta)) + ".";
  } else {
    t = "No hay fecha de próximo cobro guardada; no invento una cita.";
  }
  if (cl.pago_minimo > 0)
    t += " Mínimo guardado actual: " + montoTexto(cl.pago_minimo) +
         ", sujeto al saldo y cargos que confirme Registrar pago.";
  else
    t += " No hay mínimo pactado guardado para afirmar el importe exigible.";
  return {"Próximo cobro", t, {}};
}

// The count and the dates come from the faults in the range, while the closing run is read from
// the marks, which also include payments.
Seccion faltasRegistradas(const Consulta& c) {
  std::string t = std::to_string(c.e.faltas.size()) + " Falta(s) registrada(s) entre " +
                  fechaMostrada(c.rango.desde) + " y " + fechaMostrada(c.rango.hasta) + ".";
  // Declared in the condition, n is the number of faults at the end of the marks. A result of 0
  // may mean a last mark of another kind or no marks at all, which the next branches tell apart.
  if (int n = faltasAlFinal(c.marcas); n > 0)
    t += " Los últimos " + std::to_string(n) + " registros son faltas consecutivas.";
  else if (!c.marcas.empty())
    t += " El último registro consultado no es una Falta.";
  else
    t += " No hay registros evaluables.";
  std::string linea = "Mayor racha en lo consultado: " + std::to_string(c.e.historial.rachaFaltas) + ". ";
  if (c.e.faltas.empty()) {
    linea += "No se encontraron marcas Falta.";
  } else {
    std::string ultima;
    std::vector<std::string> fechas;
    for (const auto& f : c.e.faltas) {
      // Keeps the latest date by comparing texts, so the result does not depend on the order of
      // the faults.
      ultima = std::max(ultima, dia10(f.fecha));
      fechas.push_back(fechaMostrada(dia10(f.fecha)));
    }
    linea += "Última falta: " + fechaMostrada(ultima) + ". Fechas: " + unirLineas(fechas, ", ");
  }
  return {"Faltas registradas",
          t + "\n" + linea + "\nUna fecha sin registro no se supone Falta; el número de faltas no equivale al monto "
                             "atrasado.",
          c.e.faltas};
}

// Selects loans by their start date but counts them by their state today, so a loan begun in the
// range and paid off after it appears as Liquidada.
Seccion prestamosYCierres(const Consulta& c) {
  int total = 0, liquidada = 0, activa = 0, refinanciada = 0, cancelada = 0;
  for (const auto& p : c.d.prestamos) {
    if (!estaEnRango(p.fecha, c.rango)) continue;
    ++total;
    // Each comparison adds 0 or 1. A loan in some other state raises only the total, which can
    // then exceed the sum of the four.
    liquidada += p.estado == CREDITO_LIQUIDADA;
    activa += p.estado == CREDITO_ACTIVA;
    refinanciada += p.estado == CREDITO_REFINANCIADA;
    cancelada += p.estado == CREDITO_CANCELADA;
  }
  std::string t = std::to_string(total) + " préstamo(s) con inicio en la consulta; " + std::to_string(liquidada) +
                  " marcado(s) Liquidada, " + std::to_string(activa) + " Activa, " + std::to_string(refinanciada) +
                  " Refinanciada y " + std::to_string(cancelada) + " Cancelada. Son estados actuales guardados.\n" +
                  (c.d.cliente.importado ? "La carga v1 puede consolidar varios créditos; este conteo no demuestra "
                                           "cuántas renovaciones tuvo antes de importar."
                                         : "Un refinanciamiento o cancelación no se cuenta como dinero recuperado.");
  return {"Préstamos y cierres identificados", t, {}};
}

// States the count and the known amount, and adds a warning when some payments lack an amount or a
// real reception date, since the total or its placement in time is then uncertain.
Seccion pagosEImportes(const Consulta& c) {
  std::vector<std::string> partes{std::to_string(c.e.pagos.size()) + " pagos: " + montoTexto(c.e.recibido) +
                                  " con monto conocido del " + fechaMostrada(c.rango.desde) + " al " +
                                  fechaMostrada(c.rango.hasta) + "."};
  if (c.e.sinMonto > 0)
    partes.push_back(std::to_string(c.e.sinMonto) +
                     " marcas antiguas no tienen importe: el total completo no es confirmable.");
  if (c.e.sinRecepcion > 0)
    partes.push_back(std::to_string(c.e.sinRecepcion) + " pagos se ubican por cobro porque falta recepción real.");
  partes.push_back("No incluye anulados, ajustes ni descuentos.");
  return {"Pagos e importes conocidos", unirLineas(partes, " "), c.e.pagos};
}

// Built once, on the first call. The order of the entries is the order of the sections in a
// combined answer. Each entry holds a name, the patterns to match, those that must match as well,
// those that exclude it, and the builder.
const std::vector<Intencion>& temas() {
  static const std::vector<Intencion> tabla = [] {
    std::vector<Intencion> t;
    t.push_back({"calificacion", {"calific", "calidad de pago", "nota del cliente", "puntuacion"}, {}, {},
                 calificacionDelCliente});
    t.push_back({"buro", {"buro", "lista negra"}, {}, {}, buroRegistrado});
    // respuestaPorTemasDe compares this name as text to avoid stating the balance twice, so both
    // places must change together.
    t.push_back({"monto atrasado",
                 {"monto|importe|cuanto|pesos|dinero … atras|vencid|corriente", "atras|vencid … monto|importe|pesos",
                  "montos? faltantes?", R"(cuanto (le )?falta( pagar)?\s*(\?|$))", "esta atrasado", "tiene atraso"},
                 {},
                 {"cuando … corriente|recuper"},
                 montoAtrasado});
    t.push_back({"bajo minimo",
                 {"(pagos?|abonos?) (incomplet|parcial)", "falto|falta … cuota|minimo", "debajo del minimo",
                  "menos del minimo"},
                 {},
                 {},
                 bajoMinimo});
    // Words such as "cuando" are too broad alone, so a second match is required: "cuando termina"
    // gets here through "termin".
    t.push_back({"plazo y fechas",
                 {"fecha", "cuando", "para cuando", "en cuanto", "cuantas … semanas|cuotas|pagos … falt"},
                 {"termin", "liquid", "vence", "vencimiento", "fin del credito", "fecha total", "fecha … credito",
                  "estimad", "proyect", "cuotas … falt", "pagos … falt", "semanas … falt"},
                 {},
                 plazoYFechas});
    t.push_back({"proximo cobro", {"proximo (pago|cobro)", "cuando (le )?(toca|vuelve)", "siguiente (pago|cobro)"}, {},
                 {}, proximoCobro});
    // The exclusions leave questions about amounts, remaining instalments or partial payments to
    // other topics, since "falt" occurs in those as well. Without them "cuantas cuotas faltan"
    // would also list missed payments.
    t.push_back({"faltas",
                 {"faltas?", "falto", "no pago", "sin pagar", "racha"},
                 {},
                 {"por que", "montos? faltantes?", "cuanto … falta", "cuotas|pagos|semanas … falt", "incomplet",
                  "parcial", "falt … cuota|minimo"},
                 faltasRegistradas});
    t.push_back({"prestamos",
                 {"cuantos? (prestamos|creditos)", "total de (prestamos|creditos)", "creditos? (liquidados|terminados)",
                  "cuantos … liquid"},
                 {},
                 {},
                 prestamosYCierres});
    // Questions about capital, interest or the largest and smallest payments are excluded because
    // a plain total would not answer them.
    t.push_back({"pagos",
                 {"cuantos pagos", "cuanto (ha|lleva) (pagado|abonado)", "total (pagado|abonado|recibido)",
                  "cuanto ha recibido"},
                 {},
                 {"capital", "interes", "doble", "grande", "mayor", "menor"},
                 pagosEImportes});
    return t;
  }();
  return tabla;
}

}  // namespace

// Entry for callers that already have a range. It normalises the question itself and passes an
// empty note.
std::optional<RespuestaCliente> respuestaPorTemas(std::string pregunta, const DatosAnalisis& d, RangoConsulta rango,
                                                  bool explicito) {
  return respuestaPorTemasDe(Consulta(normalizarPregunta(pregunta), d, rango, explicito, ""));
}

std::optional<RespuestaCliente> respuestaPorTemasDe(const Consulta& c) {
  const DatosAnalisis& d = c.d;
  // Tested here too because respuestaPorTemas arrives without going through responderPregunta. On
  // this path the review receives the range of the query.
  if (esPreguntaDeRenovacion(c.q)) return revisionRenovacion(c.q, d, c.rango);
  static const Patrones deReporte{"reporte", "informe", "resumen completo"};
  // A report may mention several topics, so it is declined before the table is searched and left
  // to the caller.
  if (c.hay(deReporte)) return std::nullopt;

  std::vector<Seccion> secciones;
  bool conAtraso = false;
  for (const auto& tema : temas()) {
    // Unlike the search through the intents, a match does not end the loop.
    if (!c.hay(tema.si) || (!tema.tambien.vacio() && !c.hay(tema.tambien)) || c.hay(tema.no)) continue;
    secciones.push_back(tema.construir(c));
    conAtraso |= std::string(tema.nombre) == "monto atrasado";
  }
  // Has to come before the balance is added: a question about the balance alone is no topic and
  // goes back to the caller.
  if (secciones.empty()) return std::nullopt;
  static const Patrones deSaldo{"saldo", "cuanto debe", "cuanto le debe", "deuda total"};
  // The section on arrears already states the balance, so a second one would repeat it.
  if (c.hay(deSaldo) && !conAtraso)
    secciones.push_back({"Saldo actual",
                         "El saldo actual confirmado es " + montoTexto(d.cliente.saldo_actual) + "." +
                             (c.explicito ? " No hay un corte de saldo histórico para el rango preguntado; este importe "
                                          "es el de hoy."
                                        : ""),
                         {}});

  RespuestaCliente r;
  if (secciones.size() == 1) {
    r.titulo = secciones.front().titulo;
    r.texto = secciones.front().texto;
  } else {
    // With several sections a general title is used and each section's own title becomes the first
    // line of its part, with a blank line between parts.
    r.titulo = "Consulta del cliente";
    std::vector<std::string> partes;
    for (const auto& s : secciones) partes.push_back(s.titulo + "\n" + s.texto);
    r.texto = unirLineas(partes, "\n\n");
  }
  // The supporting payments of the sections are gathered in one list, in the order of the text.
  for (const auto& s : secciones) agregarFuentes(r.fuentes, s.fuentes);
  return r;
}

}  // namespace nucleo
