#include "comun/tiempo.hpp"

#include <cstdio>
#include <ctime>

#include "comun/tiempo_civil.hpp"
#include "comun/zonas.hpp"

namespace nube {

std::string instanteIso(Reloj::time_point t) {
  using namespace std::chrono;
  auto micros = duration_cast<microseconds>(t.time_since_epoch()).count();
  std::time_t segundos = static_cast<std::time_t>(micros / 1000000);
  long resto = static_cast<long>(micros % 1000000);
  if (resto < 0) { resto += 1000000; --segundos; }
  const std::tm tm = nucleo::partesUtc(segundos);
  char texto[48];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d.%06ld+00:00", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, resto);
  return texto;
}

std::int64_t segundosUnix(Reloj::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

Reloj::time_point leerInstante(const std::string& texto) {
  std::tm tm{};
  int anio = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
  long micros = 0;
  int leidos = std::sscanf(texto.c_str(), "%d-%d-%dT%d:%d:%d.%ld", &anio, &mes, &dia, &hora, &minuto,
                           &segundo, &micros);
  if (leidos < 3) return Reloj::time_point{};
  tm.tm_year = anio - 1900;
  tm.tm_mon = mes - 1;
  tm.tm_mday = dia;
  tm.tm_hour = hora;
  tm.tm_min = minuto;
  tm.tm_sec = segundo;
  auto t = Reloj::from_time_t(nucleo::segundosUtc(tm));
  return t + std::chrono::microseconds(leidos >= 7 ? micros : 0);
}

std::string hoyEnZona(const std::string& zona, Reloj::time_point t) {
  auto desfase = desfaseDeZona(zona, segundosUnix(t));
  return instanteIso(t + std::chrono::seconds(desfase.value_or(0))).substr(0, 10);
}

}  // namespace nube
