/*
 * Lays out the cash-cut ticket as a list of lines, most of them fitted to the paper width by the
 * shared line helpers, and joins them at the end. After the heading comes a block for each payment
 * form with its movements, then the absences, the totals and the signature. Totals and differences
 * are printed as the cut brings them, not added up here.
 */
#include "tickets/corte.hpp"

#include "comun/texto.hpp"
#include "credito/cobros.hpp"
#include "dinero/moneda.hpp"
#include "tickets/lineas.hpp"

namespace nucleo {

namespace {
std::string dinero(double monto) { return formatoMonedaEn(monto, monedaActual()); }
}  // namespace

std::string ticketCorte(const CorteDeCaja& corte, std::string negocio, const Json& papel) {
  const int w = anchoTicket(papel);
  std::vector<std::string> l{
      lineaCentrada(negocio, w),
      lineaCentrada("CORTE DE CAJA", w),
      separadorTicket(w),
      lineaPar("Corte", "#" + std::to_string(corte.id), w),
      lineaPar("Usuario", corte.usuario, w),
      lineaPar("Desde", fechaHoraTicket(corte.desde), w),
      lineaPar("Cierre", fechaHoraTicket(corte.cierre), w),
      separadorTicket(w),
  };

  for (const auto& f : corte.porForma) {
    l.push_back(mayusculas(f.forma));
    // Movements are tied to their form by identical text, and the whole list is scanned again for
    // each form, which keeps their order.
    for (const auto& m : corte.movimientos)
      if (m.forma == f.forma) l.push_back(lineaPar("  " + m.cliente, dinero(m.monto), w));
    l.push_back(lineaPar("  Registrado", dinero(f.registrado), w));
    // A missing count or difference prints as an amount of 0.
    l.push_back(lineaPar(f.forma == "Efectivo" ? "  Contado" : "  Confirmado", dinero(f.contado.value_or(0)), w));
    l.push_back(lineaPar("  Diferencia", dinero(f.diferencia.value_or(0)), w));
    l.emplace_back();
  }

  // Gathered first because the heading needs the number; with no absences the whole block is left
  // out.
  std::vector<std::string> faltas;
  for (const auto& m : corte.movimientos)
    if (esFalta(m.estado)) faltas.push_back(cortarTexto("  " + m.cliente, w));
  if (!faltas.empty()) {
    l.push_back("FALTAS (" + std::to_string(faltas.size()) + ")");
    l.insert(l.end(), faltas.begin(), faltas.end());
    l.emplace_back();
  }

  l.push_back(separadorTicket(w));
  l.push_back(lineaPar("TOTAL COBRADO", dinero(corte.cobradoTotal), w));
  l.push_back(lineaPar("Clientes cobrados", std::to_string(corte.clientesCobrados), w));
  l.push_back(lineaPar("Diferencia total", dinero(corte.diferenciaTotal), w));
  if (corte.razon && !corte.razon->empty()) {
    l.emplace_back();
    l.push_back("Razón:");
    for (auto& r : partirEnLineas(*corte.razon, w)) l.push_back(std::move(r));
  }
  if (corte.cambiosPosteriores) {
    l.emplace_back();
    // Not cut to the width: the text takes exactly 32 columns, the narrower paper.
    l.push_back("* Tuvo cambios después del corte");
  }
  l.push_back(separadorTicket(w));
  l.emplace_back();
  l.push_back("Firma: ____________________");
  l.emplace_back();
  return unirLineas(l);
}

}  // namespace nucleo
