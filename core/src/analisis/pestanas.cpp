/*
 * Prepares the texts of the analysis tabs from an evaluation of the client, so that the screen
 * only has to draw them. The summary evaluates with no range given and adds the recent evolution
 * and the last plan periods; the report evaluates a chosen range and pairs its records with table
 * rows. Small helpers page the table, check a requested range and word the footer and the errors.
 * Nothing is kept between calls.
 */
#include "analisis/pestanas.hpp"
#include "credito/registros.hpp"

#include "calendario/zona.hpp"
#include "calendario/fechas.hpp"
#include "comun/texto.hpp"

#include <algorithm>

namespace nucleo {

FilaDeRegistro filaDeRegistro(const PagoAnalisis& p) {
  FilaDeRegistro f;
  f.id = p.id;
  f.cobro = fechaMostrada(dia10(p.fecha));
  f.registro = "Registro #" + std::to_string(p.id);
  const bool pago = esPagoRegistrado(p);
  // Receipt applies just to payments: an absence shows "No aplica", while a payment lacking the
  // date shows "No consta".
  f.recepcion = !pago ? "No aplica" : tieneRecepcion(p) ? fechaMostrada(dia10(*p.fecha_recepcion)) : "No consta";
  f.tachado = !esVigente(p);
  // Voiding wins over the other labels, so a voided initial payment reads "Anulado". The tone
  // below follows the same order and turns grey before payment or absence is considered.
  f.estado = f.tachado ? "Anulado" : p.abono_inicial ? "Abono inicial" : p.estado;
  f.tono = f.tachado ? "neutro" : pago ? "pago" : esFaltaRegistrada(p) ? "falta" : "neutro";
  f.corregido = estaCorregido(p);
  // Three cases: a legacy payment of zero has an unknown amount, another payment shows its figure,
  // and a record that is no payment shows "Sin abono".
  f.importe = pago && p.estado == PAGO_LEGADO && p.monto_abonado == 0 ? "Sin monto"
              : pago                                             ? montoTexto(p.monto_abonado)
                                                                 : "Sin abono";
  f.registradoPor = p.capturado_por;
  return f;
}

RegistrosVisibles registrosVisibles(int total, int veces) {
  // With 35 records, the first view gives min(35, 20) = 20 and one "Mostrar más" gives min(35, 50)
  // = 35. Negative inputs count as zero.
  const int mostrados = std::min(std::max(total, 0), 20 + 30 * std::max(veces, 0));
  return {mostrados, std::to_string(mostrados) + " de " + std::to_string(std::max(total, 0)) + " movimientos"};
}

namespace {
CajaDeEvolucion caja(const char* titulo, const std::vector<PagoAnalisis>& marcas, std::size_t desde,
                     std::size_t hasta) {
  CajaDeEvolucion c{titulo, {}, ""};
  int pagos = 0, faltas = 0;
  // Takes the marks from `desde` up to but not including `hasta`. Equal bounds leave the box
  // empty, which selects the "Sin registros anteriores" summary.
  for (std::size_t i = desde; i < hasta; ++i) {
    const auto& m = marcas[i];
    const bool falta = esFaltaRegistrada(m);
    (falta ? faltas : pagos)++;
    const std::string fecha = fechaDeRecepcionOCobro(m);
    c.marcas.push_back({fecha, falta, fechaMostrada(fecha) + " · " + m.estado});
  }
  c.resumen = c.marcas.empty() ? "Sin registros anteriores para comparar"
                               : std::to_string(pagos) + " pagos · " + std::to_string(faltas) + " faltas";
  return c;
}
}  // namespace

ResumenDelAnalisis resumenDelAnalisis(const DatosAnalisis& d) {
  ResumenDelAnalisis r;
  r.evaluacion = evaluarCliente(d, std::nullopt);
  const EvaluacionCliente& e = r.evaluacion;
  const HistorialMarcas& h = e.historial;
  r.perfil = e.perfil;
  // The two dates are optional and are read just when there are records; the dashes further down
  // rest on the same test.
  r.lectura = h.registros ? fechaMostrada(*h.desde) + " — " + fechaMostrada(*h.hasta) + " · " +
                                std::to_string(h.registros) + " registros"
                          : "Sin movimientos disponibles";
  r.importado = d.cliente.importado;
  r.mosaicos = {{"Saldo actual", montoTexto(d.cliente.saldo_actual), "Saldo confirmado al consultar"},
                {"Recibido conocido", montoTexto(e.recibido), "En toda la historia disponible"},
                {"Abonos registrados", std::to_string(e.pagos.size()), ""},
                {"Faltas registradas", std::to_string(e.faltas.size()), ""}};
  // The evolution boxes treat the end of this vector as the newest marks, so they depend on it
  // running from oldest to newest.
  const std::vector<PagoAnalisis> marcas = marcasDelHistorial(e.pagos, e.faltas);
  const int faltas = static_cast<int>(std::count_if(marcas.begin(), marcas.end(), esFaltaRegistrada));
  r.constancia = h.registros ? numeroTexto(h.porcentajePagos) + "%" : "—";
  r.porcentajePagos = h.porcentajePagos;
  // Payments are what remains after taking the absences from the total, so `h.registros` has to
  // count the same marks as `marcas`.
  r.pagos = std::to_string(h.registros - faltas) + " pagos";
  r.faltas = std::to_string(faltas) + " faltas";
  r.notaConstancia = "Proporción de registros marcados como pago. No mide si cubrió el importe pactado.";
  r.abonoHabitual = h.mediana ? montoTexto(*h.mediana) : "—";
  r.mayorRacha = h.registros ? std::to_string(h.rachaFaltas) : "—";
  r.notaReferencias = "El abono habitual es una referencia observada; no establece una cuota obligatoria.";
  if (h.registros) {
    // Both boxes hold up to six marks. With 9 marks, corte = 3 and inicio = 0: the latest box
    // takes 3 to 8 and the earlier one 0 to 2. The comparisons come before the subtractions
    // because these values are unsigned and would wrap below zero.
    const std::size_t fin = marcas.size(), corte = fin > 6 ? fin - 6 : 0, inicio = corte > 6 ? corte - 6 : 0;
    r.evolucion = {caja("Últimos registros", marcas, corte, fin), caja("Registros anteriores", marcas, inicio, corte)};
  }
  if (!e.periodos.empty()) {
    r.notaCredito = "Diferencia al cierre de cada periodo, distinta del saldo total. El resumen incluye las recepciones "
                    "posteriores hasta la consulta.";
    // Starts six periods from the end, or at the first one when there are six or fewer.
    for (std::size_t i = e.periodos.size() > 6 ? e.periodos.size() - 6 : 0; i < e.periodos.size(); ++i)
      r.periodos.push_back({fechaMostrada(e.periodos[i].fecha) + (e.periodos[i].abierto ? " · Abierto" : ""),
                            montoTexto(e.periodos[i].diferencia)});
  }
  return r;
}

ReporteDelAnalisis reporteDelAnalisis(const DatosAnalisis& d, std::optional<RangoConsulta> rango) {
  ReporteDelAnalisis r;
  r.evaluacion = evaluarCliente(d, rango);
  const EvaluacionCliente& e = r.evaluacion;
  r.rango = fechaMostrada(e.rango.desde) + " a " + fechaMostrada(e.rango.hasta) + ".";
  r.mosaicos = {{"Recibido conocido:", montoTexto(e.recibido), ""},
                {"Pagos", std::to_string(e.pagos.size()), ""},
                {"Faltas", std::to_string(e.faltas.size()), ""}};
  int anulados = 0;
  for (const auto& p : d.pagos)
    if (estaEnRango(fechaDeRecepcionOCobro(p), e.rango)) {
      // Both vectors grow together, so the same index in `registros` and `filas` is the same
      // record. Voided ones enter both and are counted for the note.
      r.registros.push_back(p);
      r.filas.push_back(filaDeRegistro(p));
      anulados += !esVigente(p);
    }
  r.titulo = "Movimientos del periodo (" + std::to_string(r.registros.size()) + ")";
  r.nota = "Por recepción cuando consta; de otro modo, por cobro. " + std::to_string(anulados) +
           " anulados se muestran y no suman. Las fechas de recepción y de cobro se presentan por separado.";
  r.vacio = "Sin registros en este rango.";
  return r;
}

std::optional<std::string> revisarRangoDelReporte(std::optional<RangoConsulta> rango, std::string hoy) {
  // Dates are compared as text, which matches calendar order for year-first dates; that is why
  // validity is checked first. A range of one day passes, and so does one ending today. An empty
  // result means the range is usable.
  if (rango && esFechaValida(rango->desde) && esFechaValida(rango->hasta) && rango->desde <= rango->hasta &&
      dia10(rango->hasta) <= dia10(hoy))
    return std::nullopt;
  return "Revisa el rango: inicio anterior a fin, sin fechas futuras.";
}

std::string pieDelAnalisis(const DatosAnalisis& d) {
  return "Datos del servidor al " + fechaYHoraEnZona(d.generado_en, d.empresa.zona_horaria) +
         ". Los pagos sin subir aún no se incluyen. Solo lectura.";
}

std::string mensajeDeErrorDelAnalisis(std::optional<std::string> codigo, std::optional<std::string> mensaje) {
  // PGRST202 is PostgREST's code for a function it can't find. It is tested before the message, so
  // the text that comes with it doesn't matter.
  if (codigo && *codigo == "PGRST202") return "El análisis del cliente está pendiente de habilitar en el servidor.";
  const std::string texto = mensaje.value_or("");
  // The lower-case copy serves just for the search; a message that matches nothing is returned
  // with its original letters.
  const std::string bajo = minusculas(texto);
  if (bajo.find("jwt") != std::string::npos || bajo.find("permission denied") != std::string::npos ||
      bajo.find("fetch") != std::string::npos)
    return "No se pudo consultar el análisis. Revisa tu conexión y sesión.";
  return texto.empty() ? "No se pudo consultar el análisis. Revisa tu conexión y sesión." : texto;
}

}  // namespace nucleo
