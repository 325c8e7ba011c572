#include "credito/cobros.hpp"

#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <map>

namespace nucleo {

bool estaAnulado(const RegistroPago& r) { return r.anulado || r.anuladoEn.has_value(); }

bool esAbonoDeEntregaAparte(const RegistroPago& r) { return r.abonoInicial && !r.cubrePrimerCobro; }

bool esPago(std::string estado) { return minusculas(estado).starts_with("pag"); }

bool esFalta(std::string estado) { return minusculas(estado).starts_with("falt"); }

bool cuentaComoCobro(const RegistroPago& registro) { return !esAbonoDeEntregaAparte(registro); }

double sumaPagada(const std::vector<RegistroPago>& registros) {
  // Summed in cents so that many records never drift from the shown total.
  long long centavos = 0;
  for (const auto& r : registros)
    if (!estaAnulado(r) && esPago(r.estado)) centavos += aCentavos(r.montoAbonado);
  return deCentavos(centavos);
}

std::string fechaDeCobroAtribuida(const RegistroPago& registro, std::optional<int> diaCobro,
                                  std::optional<Periodo> periodo) {
  if (!esAbonoDeEntregaAparte(registro)) return registro.fecha;
  const std::string& recibido =
      registro.fechaRecepcion && !registro.fechaRecepcion->empty() ? *registro.fechaRecepcion : registro.fecha;
  return cobroDelPeriodo(recibido, diaCobro, periodo);
}

std::vector<RegistroPago> cobrosDelCalendario(const std::vector<RegistroPago>& registros) {
  std::map<std::string, const RegistroPago*, std::greater<>> porFecha;
  for (const auto& r : registros) {
    if (estaAnulado(r) || !cuentaComoCobro(r)) continue;
    auto [it, nuevo] = porFecha.try_emplace(r.fecha.substr(0, 10), &r);
    if (!nuevo && r.id > it->second->id) it->second = &r;
  }
  std::vector<RegistroPago> resultado;
  resultado.reserve(porFecha.size());
  for (const auto& [_, r] : porFecha) resultado.push_back(*r);
  return resultado;
}

}  // namespace nucleo
