/*
 * Builds the pieces of an answer about a client from the payment records: it picks the marks that
 * count in a range, sums them up as a grade, writes records as lines and joins texts and sources.
 * The grade and the trailing misses both work on a list of marks, and the trailing count relies on
 * that list being in date order.
 */
#include "lenguaje/respuesta.hpp"

#include "credito/calificacion.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace nucleo {

std::vector<PagoAnalisis> marcasDelRango(const DatosAnalisis& d, const RangoConsulta& r) {
  std::map<std::string, const PagoAnalisis*> porFecha;
  for (const auto& p : d.pagos) {
    if (!esVigente(p) || p.abono_inicial || !(esPagoRegistrado(p) || esFaltaRegistrada(p))) continue;
    if (!estaEnRango(p.fecha, r)) continue;
    // A new date starts as a null pointer, so its first record is taken; after that only a higher
    // id replaces it. The pointers refer to d.pagos, which stays unchanged here.
    auto& actual = porFecha[dia10(p.fecha)];
    if (!actual || p.id > actual->id) actual = &p;
  }
  std::vector<PagoAnalisis> marcas;
  for (const auto& [_, p] : porFecha) marcas.push_back(*p);
  return marcas;
}

std::string calificacionMarcas(const std::vector<PagoAnalisis>& marcas) {
  int pagos = static_cast<int>(std::count_if(marcas.begin(), marcas.end(), esPagoRegistrado));
  int total = static_cast<int>(marcas.size());
  Calificacion c = calificacion(total, pagos, std::string("NUEVO"));
  // No marks would mean dividing by zero, so the percentage is then 0.
  double porcentaje = total > 0 ? redondear(100.0 * pagos / total) : 0;
  return c.texto + ": " + std::to_string(pagos) + " pagos de " + std::to_string(total) + " registros (" +
         numeroTexto(porcentaje) + "%).";
}

std::string lineaRegistro(const PagoAnalisis& p) {
  std::string t = p.abono_inicial ? "Abono inicial" : "Cobro";
  t += " " + fechaMostrada(p.abono_inicial ? fechaDeRecepcionOCobro(p) : dia10(p.fecha));
  t += " · ";
  t += p.abono_inicial ? (p.cubre_primer_cobro ? "Cubre primer cobro" : "Adicional a las cuotas") : p.estado;
  // A legacy payment stored with amount 0 is shown as having no known amount instead of as zero
  // money.
  if (esPagoRegistrado(p))
    t += " " + (p.estado == PAGO_LEGADO && p.monto_abonado == 0 ? std::string("(sin monto conocido)")
                                                            : montoTexto(p.monto_abonado));
  t += " · Recibido: " + (tieneRecepcion(p) ? fechaMostrada(dia10(*p.fecha_recepcion)) : std::string("no consta"));
  t += " · Capturado por " + p.capturado_por;
  if (estaCorregido(p)) t += " · Corregido";
  if (!esVigente(p)) t += " · Anulado (no suma)";
  return t;
}

void agregarFuentes(std::vector<PagoAnalisis>& destino, const std::vector<PagoAnalisis>& nuevas) {
  std::set<long long> vistos;
  for (const auto& p : destino) vistos.insert(p.id);
  // The insert fails for an id already seen, which also drops repeats within nuevas.
  for (const auto& p : nuevas)
    if (vistos.insert(p.id).second) destino.push_back(p);
}

int faltasAlFinal(const std::vector<PagoAnalisis>& marcas) {
  int n = 0;
  // Counts back from the newest mark and stops at the first that is not a miss: miss, payment,
  // miss, miss gives 2.
  for (auto it = marcas.rbegin(); it != marcas.rend() && esFaltaRegistrada(*it); ++it) ++n;
  return n;
}

std::string unirLineas(const std::vector<std::string>& lineas, const char* separador) {
  std::string t;
  for (const auto& l : lineas) {
    // Empty lines are skipped, so they leave no doubled separator.
    if (l.empty()) continue;
    if (!t.empty()) t += separador;
    t += l;
  }
  return t;
}

}  // namespace nucleo
