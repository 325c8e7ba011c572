/*
 * Derives a device id from a hash of the platform and machine id, and turns a version text into a
 * number that can be compared.
 */
#include "identidad/equipo.hpp"

#include "comun/sha256.hpp"
#include "comun/texto.hpp"

#include <cctype>

namespace nucleo {

std::string idDeEquipo(std::string plataforma, std::string idCrudo) {
  auto d = sha256("tandara-equipo|" + plataforma + "|" + minusculas(recortar(idCrudo)));
  // These two bytes carry the UUID version, 4, and the variant bits; the id uses the first 16
  // bytes of the hash.
  d[6] = (d[6] & 0x0F) | 0x40;
  d[8] = (d[8] & 0x3F) | 0x80;
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[d[i] >> 4];
    s += hex[d[i] & 15];
  }
  return s;
}

long long numeroDeBuild(std::string texto) {
  std::string t = recortar(texto);
  long long partes[3] = {0, 0, 0};
  std::size_t i = 0;
  for (int p = 0; p < 3; ++p) {
    if (p > 0) {
      if (i >= t.size() || t[i] != '.') return 0;
      ++i;
    }
    std::size_t inicio = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
      partes[p] = partes[p] * 10 + (t[i] - '0');
      // Stops a long run of digits before it overflows; the text then counts as unreadable and
      // gives 0.
      if (partes[p] > 1000000000LL) return 0;
      ++i;
    }
    if (i == inicio) return 0;
  }
  // 1.4.2 gives 1004002. The order of versions holds while the last two parts stay below 1000;
  // text after the third number is ignored.
  return partes[0] * 1000000 + partes[1] * 1000 + partes[2];
}

VersionInstalada versionInstalada(std::optional<std::string> version) {
  std::string v = version.value_or(VERSION_DEL_PROGRAMA);
  const std::string sufijo = "-dev";
  if (v.size() >= sufijo.size() && v.compare(v.size() - sufijo.size(), sufijo.size(), sufijo) == 0)
    v.erase(v.size() - sufijo.size());
  return {v, numeroDeBuild(v)};
}

}  // namespace nucleo
