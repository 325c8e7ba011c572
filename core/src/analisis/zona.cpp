#include "analisis/zona.hpp"

#include "analisis/datos.hpp"
#include "calendario/fechas.hpp"

#include <cstdio>
#include <map>
#include <regex>

namespace nucleo {

// Time stamps arrive in UTC or with their offset; the business's zone gives the calendar day.
// The zones of the businesses this program serves keep one offset all year; a zone outside
// this table (or a stamp without offset) keeps the date written in the stamp.
namespace {
struct Local {
  std::string fecha;
  int minutos = -1;  // minutes after midnight, -1 when unknown
};

Local localEnZona(const std::string& instante, const std::string& zona) {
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
  if (!std::regex_match(instante, m, sello)) return {dia10(instante), -1};
  int minutos = std::stoi(m[2].str()) * 60 + std::stoi(m[3].str());
  if (!m[4].matched || zonaConocida == minutosPorZona.end()) return {m[1].str(), minutos};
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
  return {sumarDias(m[1].str(), dias), local - dias * 1440};
}
}  // namespace

std::string fechaEnZona(const std::string& instante, const std::string& zona) {
  return localEnZona(instante, zona).fecha;
}

std::string fechaYHoraEnZona(const std::string& instante, const std::string& zona) {
  const Local l = localEnZona(instante, zona);
  if (l.minutos < 0 || !esFechaValida(l.fecha)) return instante;
  char hora[8];
  std::snprintf(hora, sizeof hora, "%02d:%02d", l.minutos / 60, l.minutos % 60);
  return fechaCorta(l.fecha) + ", " + hora;
}


}  // namespace nucleo
