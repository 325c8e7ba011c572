#include "preguntas/consulta.hpp"

#include "calendario/fechas.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>

namespace nucleo {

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

// Time stamps arrive in UTC or with their offset; the business's zone gives the calendar day.
// The zones of the businesses this program serves keep one offset all year; a zone outside
// this table (or a stamp without offset) keeps the date written in the stamp.
std::string fechaEnZona(const std::string& instante, const std::string& zona) {
  static const std::map<std::string, int> minutosPorZona = {
      {"", -360},
      {"America/Mexico_City", -360}, {"America/Merida", -360},     {"America/Monterrey", -360},
      {"America/Chihuahua", -360},   {"America/Bahia_Banderas", -360}, {"America/Cancun", -300},
      {"America/Mazatlan", -420},    {"America/Hermosillo", -420}, {"America/Bogota", -300},
      {"America/Lima", -300},        {"America/Guayaquil", -300},  {"America/Panama", -300},
      {"America/Guatemala", -360},   {"America/Tegucigalpa", -360}, {"America/El_Salvador", -360},
      {"America/Managua", -360},     {"America/Costa_Rica", -360}, {"America/La_Paz", -240},
      {"America/Caracas", -240},     {"America/Santo_Domingo", -240}, {"America/Puerto_Rico", -240},
      {"America/Argentina/Buenos_Aires", -180}, {"America/Buenos_Aires", -180}, {"America/Montevideo", -180},
      {"America/Sao_Paulo", -180},   {"UTC", 0}, {"Etc/UTC", 0}};
  static const std::regex sello(
      R"(^(\d{4}-\d{2}-\d{2})[T ](\d{2}):(\d{2})(?::\d{2}(?:\.\d+)?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?$)");
  std::smatch m;
  auto zonaConocida = minutosPorZona.find(zona);
  if (!std::regex_match(instante, m, sello) || !m[4].matched || zonaConocida == minutosPorZona.end())
    return dia10(instante);
  int minutos = std::stoi(m[2].str()) * 60 + std::stoi(m[3].str());
  std::string desfase = m[4].str();
  int enUtc = minutos;
  if (desfase != "Z") {
    int signo = desfase[0] == '-' ? -1 : 1;
    std::string cifras;
    for (char c : desfase.substr(1))
      if (c != ':') cifras += c;
    int horas = std::stoi(cifras.substr(0, 2)), mins = cifras.size() >= 4 ? std::stoi(cifras.substr(2, 2)) : 0;
    enUtc = minutos - signo * (horas * 60 + mins);
  }
  int local = enUtc + zonaConocida->second;
  int dias = local >= 0 ? local / 1440 : -((-local + 1439) / 1440);
  return sumarDias(m[1].str(), dias);
}

}  // namespace nucleo
