/*
 * Prepares one question for the answer builders: it evaluates the client over the range once, then
 * filters the payments on demand. The three lists differ in the date they test, and the wording of
 * the question picks which of them an answer rests on.
 */
#include "preguntas/consulta.hpp"

#include "calendario/zona.hpp"
#include "calendario/fechas.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>

namespace nucleo {

// Members initialise in declaration order, so rango must stay declared before e and marcas, which
// read it after r has been moved from. The data is held by reference and must outlive the
// Consulta.
Consulta::Consulta(std::string pregunta, const DatosAnalisis& datos, RangoConsulta r, bool expl, std::string n)
    : q(std::move(pregunta)), d(datos), rango(std::move(r)), explicito(expl), nota(std::move(n)),
      e(evaluarCliente(datos, rango)), marcas(marcasDelRango(datos, rango)) {
  if (hayTexto(d.cliente.fecha_inicio_credito)) inicio = dia10(*d.cliente.fecha_inicio_credito);
}

std::string Consulta::prefijo() const {
  return nota + "Consulta del " + fechaMostrada(rango.desde) + " al " + fechaMostrada(rango.hasta) + ". ";
}

std::vector<PagoAnalisis> Consulta::porCobro(bool soloPagos) const {
  std::vector<PagoAnalisis> r;
  for (const auto& p : d.pagos)
    if (esVigente(p) && estaEnRango(p.fecha, rango) && (!soloPagos || esPagoRegistrado(p))) r.push_back(p);
  return r;
}

std::vector<PagoAnalisis> Consulta::porRecepcion() const {
  std::vector<PagoAnalisis> r;
  for (const auto& p : d.pagos)
    if (esVigente(p) && esPagoRegistrado(p) && tieneRecepcion(p) && estaEnRango(*p.fecha_recepcion, rango))
      r.push_back(p);
  return r;
}

std::vector<PagoAnalisis> Consulta::porCaptura(bool soloPagos) const {
  std::vector<PagoAnalisis> r;
  for (const auto& p : d.pagos)
    if (esVigente(p) && hayTexto(p.capturado_en) && (!soloPagos || esPagoRegistrado(p)) &&
        estaEnRango(fechaEnZona(*p.capturado_en, d.empresa.zona_horaria), rango))
      r.push_back(p);
  return r;
}

Consulta::Base Consulta::baseElegida() const {
  // Collection words win over capture words: a question with both "cuota" and "registr" uses the
  // collection date. With neither, the receipt date decides.
  static const Patrones deCobro{"cobro|cuota|correspond|cubr"};
  static const Patrones deCaptura{"captur|registr"};
  if (hay(deCobro)) return Base::cobro;
  if (hay(deCaptura)) return Base::captura;
  return Base::recepcion;
}

std::vector<PagoAnalisis> Consulta::pagosDeLaBase() const {
  switch (baseElegida()) {
    case Base::cobro: return porCobro(true);
    case Base::captura: return porCaptura(true);
    default: return porRecepcion();
  }
}

}  // namespace nucleo
