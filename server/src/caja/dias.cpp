#include "caja/dias.hpp"

#include "calendario/fechas.hpp"
#include "comun/tiempo.hpp"
#include "comun/zonas.hpp"

namespace caja {

std::string inicioDelDia(const libro::Negocio& n, const std::string& fecha) {
  const std::int64_t local = nucleo::numeroDeDia(fecha) * 86400LL;
  // Two passes settle the offset on either side of a change of the zone's offset.
  std::int64_t t = local - nube::desfaseDeZona(n.zona, local).value_or(0);
  t = local - nube::desfaseDeZona(n.zona, t).value_or(0);
  return nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(t)));
}

Intervalo intervaloDeDias(const libro::Negocio& n, const std::string& desde, const std::string& hasta) {
  return {inicioDelDia(n, desde), inicioDelDia(n, nucleo::sumarDias(hasta, 1))};
}

}  // namespace caja
