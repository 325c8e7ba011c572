/*
 * Prints the collector's visit list: a heading, a block for each client in the order given, and
 * the closing totals. For each client it first settles the amount and whether that is an estimate,
 * because the same figure is printed and added to the total. Widths and cuts come from the shared
 * line helpers.
 */
#include "tickets/visitas.hpp"
#include "credito/registros.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"
#include "tickets/lineas.hpp"

namespace nucleo {

namespace {
std::string dinero(double monto) { return formatoMonedaEn(monto, monedaActual()); }
// An empty text counts as missing, so it neither prints a line nor marks a pending date.
bool presente(const std::optional<std::string>& t) { return t && !t->empty(); }
}  // namespace

std::string ticketListaVisitas(const std::vector<Atrasado>& clientes, std::string negocio, std::string fecha,
                               std::string etiqueta, const Json& papel) {
  // The visit list defaults to 58 mm paper when the caller passes none.
  const int w = anchoTicket(papel.is_null() ? Json("58") : papel);
  std::vector<std::string> l{
      lineaCentrada(mayusculas(negocio), w),
      lineaCentrada("LISTA DE COBRANZA", w),
      lineaCentrada(fechaCorta(fecha) + " · " + etiqueta, w),
      separadorTicket(w),
  };
  // The sum is kept in whole cents, so adding many amounts does not build up floating-point error.
  long long total = 0;
  for (const auto& c : clientes) {
    const bool conFecha = presente(c.fecha_cobro);
    // With a pending date the client's atraso stands as it is, never marked as an estimate; the
    // other sources are tried only without one.
    MontoAtraso monto{c.atraso, false};
    if (!conFecha) {
      monto = c.monto ? MontoAtraso{*c.monto, c.esPonderacion.value_or(false)} : montoAtraso(c);
    }
    total += aCentavos(monto.monto);

    // Without a pending date the label is the number of weeks, such as "3s"; with one it tells an
    // absence from a collection still open.
    const std::string etiquetaCliente = !conFecha                        ? std::to_string(c.semanas) + "s"
                                        : c.estado_cobro == TIPO_FALTA ? "Falta"
                                                                                 : "Pend.";
    l.push_back(lineaPar("[ ] " + c.nombre, etiquetaCliente, w));
    if (conFecha) l.push_back("    Cobro: " + fechaCorta(c.fecha_cobro));
    // The explicit std::string is needed because two string literals cannot be added together.
    l.push_back(lineaPar(std::string("    ") + (monto.esPonderacion ? "Est:" : "Atr:") + dinero(monto.monto),
                         "S:" + dinero(c.saldo), w));
    if (presente(c.telefono)) l.push_back(cortarTexto("    Tel: " + *c.telefono, w));
    if (presente(c.direccion)) l.push_back(cortarTexto("    " + *c.direccion, w));
    l.push_back(separadorTicket(w));
  }
  l.push_back(lineaPar("Clientes a visitar", std::to_string(clientes.size()), w));
  l.push_back(lineaPar("Total atraso", dinero(deCentavos(total)), w));
  l.push_back(separadorTicket(w));
  l.emplace_back();
  l.push_back("Cobrador: ______________________");
  l.emplace_back();
  return unirLineas(l);
}

}  // namespace nucleo
