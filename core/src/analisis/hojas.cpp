/*
 * Turns a client's analysis into workbook data: a file name and four sheets made of headings, rows
 * and money-column indexes. A single evaluation supplies the resolved range, the summary and the
 * plan rows. The movements sheet goes back to the raw payments and filters them by that same
 * range, so voided ones are listed too, marked as not adding. The loans sheet lists the client's
 * loans without a date filter.
 */
#include "analisis/hojas.hpp"
#include "credito/registros.hpp"

#include "dinero/moneda.hpp"

namespace nucleo {

namespace {
Json textoOVacio(const std::optional<std::string>& t) { return hayTexto(t) ? Json(*t) : Json(""); }
}  // namespace

LibroDelAnalisis libroDelAnalisis(const DatosAnalisis& d, std::optional<RangoConsulta> rango) {
  const EvaluacionCliente e = evaluarCliente(d, rango);
  const auto& c = d.cliente;
  LibroDelAnalisis libro;
  // `rango` may be empty, so the name takes its dates from the range the evaluation settled on.
  libro.archivo = "Analisis_cliente_" + std::to_string(c.id) + "_" + e.rango.desde + "_" + e.rango.hasta + ".xlsx";

  HojaDelAnalisis resumen{"Resumen", {"Concepto", "Dato"}, Json::array(), {}};
  auto fila = [&](const char* concepto, Json dato) { resumen.filas.push_back(Json::array({concepto, dato})); };
  fila("Cliente", c.nombre);
  fila("Folio", c.id);
  fila("Datos consultados", d.generado_en);
  fila("Reporte desde", e.rango.desde);
  fila("Reporte hasta", e.rango.hasta);
  fila("Saldo actual del servidor", redondear(c.saldo_actual));
  fila("Dinero recibido conocido en el rango", e.recibido);
  fila("Pagos", e.pagos.size());
  fila("Faltas registradas", e.faltas.size());
  fila("Anulados (no suman)", e.anulados.size());
  fila("Perfil", e.perfil);
  fila("Explicación", e.explicacion);
  for (const auto& l : e.limitaciones) fila("Límite del análisis", l);
  for (const auto& o : e.observaciones) fila("Observación", o);

  // Money indexes count from zero: 4, 5 and 6 are Importe, Interés and Mora. Adding or moving a
  // column means shifting them, and the cells of the rows below, in step.
  HojaDelAnalisis movimientos{"Movimientos",
                              {"ID", "Cobro", "Recepción", "Estado", "Importe", "Interés", "Mora", "Forma",
                               "Capturado por", "Capturado en", "Corregido por", "Anulado"},
                              Json::array(),
                              {4, 5, 6}};
  for (const auto& p : d.pagos) {
    if (!estaEnRango(fechaDeRecepcionOCobro(p), e.rango)) continue;
    // A legacy payment with amount zero stands for an amount nobody recorded. The cell says so in
    // words, because a 0 would read as a known figure.
    const bool sinMonto = p.estado == PAGO_LEGADO && p.monto_abonado == 0;
    movimientos.filas.push_back(Json::array(
        {p.id, dia10(p.fecha), tieneRecepcion(p) ? Json(dia10(*p.fecha_recepcion)) : Json("No consta"),
         p.abono_inicial ? std::string("Abono inicial") : p.estado,
         sinMonto ? Json("Sin monto conocido") : Json(redondear(p.monto_abonado)), redondear(p.interes_cargado),
         redondear(p.mora_cargada), textoOVacio(p.forma_pago), p.capturado_por, textoOVacio(p.capturado_en),
         textoOVacio(p.corregido_por), esVigente(p) ? "No" : "Sí, no suma"}));
  }

  HojaDelAnalisis plan{"Plan actual",
                       {"Cobro", "Fin del periodo", "Periodo abierto al corte", "Esperado acumulado",
                        "Recibido acumulado", "Diferencia contra plan", "Pago registrado", "Falta registrada"},
                       Json::array(),
                       {3, 4, 5, 6}};
  // Expected and received amounts are running totals, so the last row already holds the whole plan
  // and adding up the column would count money twice.
  for (const auto& p : e.periodos)
    plan.filas.push_back(Json::array({p.fecha, p.cierre, p.abierto ? "Sí" : "No", p.esperado, p.recibido,
                                      p.diferencia, p.pagoRegistrado, p.faltaRegistrada ? "Sí" : "No"}));

  HojaDelAnalisis prestamos{"Préstamos",
                            {"ID", "Fecha", "Estado", "Capital", "Total inicial", "Saldo actual", "Plazo"},
                            Json::array(),
                            {3, 4, 5}};
  for (const auto& p : d.prestamos)
    prestamos.filas.push_back(Json::array({p.id, dia10(p.fecha), p.estado, redondear(p.capital),
                                           redondear(p.monto_total), redondear(p.saldo_pendiente),
                                           p.plazo_objetivo_periodos ? Json(*p.plazo_objetivo_periodos) : Json("")}));

  libro.hojas = {resumen, movimientos, plan, prestamos};
  return libro;
}

}  // namespace nucleo
