/*
 * Converts time stamps to the date and time of a zone, and decodes TZif data. localEnZona parses
 * the stamp, takes it to UTC seconds, asks desfaseEnZona for the offset and splits the sum into
 * day and minutes; fechaEnZona and fechaYHoraEnZona present that result. The offset comes from
 * consultaActual, one function pointer shared by the whole process and set without locking, so it
 * has to be installed before the first conversion. leerTzif and desfaseEn are the pieces from
 * which a lookup over zone files can be built.
 */
#include "calendario/zona.hpp"

#include "calendario/fechas.hpp"

#include <algorithm>
#include <cstdio>
#include <regex>

#ifdef __EMSCRIPTEN__
#include <cmath>
#include <emscripten.h>

// The page's Intl knows every IANA zone: the offset is the zone's wall clock read as UTC,
// minus the instant. Formats are kept per zone; an unknown zone answers NaN.
EM_JS(double, desfaseIntl, (const char* zona, double segundos), {
  const nombre = UTF8ToString(zona);
  const formatos = Module.formatosDeZona || (Module.formatosDeZona = new Map());
  try {
    // Building an Intl formatter is costly, so each zone's is kept on Module and reused by later
    // calls.
    let f = formatos.get(nombre);
    if (!f) {
      f = new Intl.DateTimeFormat('en-US', {timeZone: nombre, hourCycle: 'h23', year: 'numeric', month: 'numeric',
                                            day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric'});
      formatos.set(nombre, f);
    }
    const p = {};
    for (const x of f.formatToParts(new Date(segundos * 1000))) p[x.type] = x.value;
    // Date.UTC counts months from 0. The % 24 turns an hour written as 24 at midnight into 0,
    // which would otherwise move the result a day ahead.
    const pared = Date.UTC(Number(p.year), Number(p.month) - 1, Number(p.day), Number(p.hour) % 24, Number(p.minute),
                           Number(p.second));
    return Math.round(pared / 1000 - segundos);
  } catch (e) {
    // Intl throws on a zone it does not know; NaN cannot be mistaken for an offset, and
    // consultaIntl turns it into an empty answer.
    return NaN;
  }
});
#endif

namespace nucleo {

namespace {

#ifdef __EMSCRIPTEN__
std::optional<std::int64_t> consultaIntl(const std::string& zona, std::int64_t segundos) {
  const double d = desfaseIntl(zona.c_str(), static_cast<double>(segundos));
  if (std::isnan(d)) return std::nullopt;
  return static_cast<std::int64_t>(d);
}
ConsultaDeDesfase consultaActual = &consultaIntl;
#else
ConsultaDeDesfase consultaActual = nullptr;
#endif

// Reads a big-endian integer; the caller must make sure that the bytes exist. Four-byte values
// pass through int32_t to keep their sign: FF FF AB A0 is -21600, six hours behind UTC.
std::int64_t leerEntero(const std::string& datos, std::size_t pos, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(datos[pos + i]);
  if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return static_cast<std::int64_t>(v);
}

struct Local {
  std::string fecha;
  int minutos = -1;  // minutes after midnight, -1 when unknown
};

// Days since 1970-01-01 of a valid date.
std::int64_t diasDesdeEpoca(const std::string& fecha) { return diasEntre("1970-01-01", fecha); }

Local localEnZona(const std::string& instante, const std::string& zona) {
  static const std::regex sello(
      R"(^(\d{4}-\d{2}-\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?$)");
  std::smatch m;
  // An unreadable stamp keeps its first ten characters as the date, and -1 tells fechaYHoraEnZona
  // that there is no time to show.
  if (!std::regex_match(instante, m, sello)) return {instante.substr(0, 10), -1};
  const int minutos = std::stoi(m[2].str()) * 60 + std::stoi(m[3].str());
  // Without an offset the instant is unknown, so the written date and time stand. The date check
  // must come before diasDesdeEpoca, which throws on an impossible day.
  if (!m[5].matched || !esFechaValida(m[1].str())) return {m[1].str(), minutos};
  const std::string desfase = m[5].str();
  int desfaseMin = 0;
  if (desfase != "Z") {
    const int signo = desfase[0] == '-' ? -1 : 1;
    std::string cifras;
    for (char c : desfase.substr(1))
      if (c != ':') cifras += c;
    // The pattern guarantees two or four digits here, so "-06", "-0600" and "-06:00" read alike.
    const int horas = std::stoi(cifras.substr(0, 2)), mins = cifras.size() >= 4 ? std::stoi(cifras.substr(2, 2)) : 0;
    desfaseMin = signo * (horas * 60 + mins);
  }
  const int segundo = m[4].matched ? std::stoi(m[4].str()) : 0;
  // Subtracting the stamp's own offset gives UTC: 16:45 at -06:00 is 1005 + 360 = 1365 minutes, or
  // 22:45.
  const std::int64_t enUtc = (diasDesdeEpoca(m[1].str()) * 1440 + minutos - desfaseMin) * 60 + segundo;
  const auto d = desfaseEnZona(zona.empty() ? ZONA_POR_OMISION : zona, enUtc);
  if (!d) return {m[1].str(), minutos};
  const std::int64_t local = enUtc + *d;
  // Rounds down for instants before 1970: local = -1 gives day -1 and leaves 86399 seconds, so
  // 1969-12-31 at 23:59 rather than a negative time.
  const std::int64_t dia = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
  return {sumarDias("1970-01-01", static_cast<int>(dia)), static_cast<int>((local - dia * 86400) / 60)};
}

}  // namespace

void fijarConsultaDeDesfase(ConsultaDeDesfase consulta) { consultaActual = consulta; }

std::optional<std::int64_t> desfaseEnZona(const std::string& zona, std::int64_t segundos) {
  // An uninstalled lookup and a refused name both answer none, just like an unknown zone, and
  // localEnZona then keeps the stamp's written date.
  if (!consultaActual || !nombreDeZonaSeguro(zona)) return std::nullopt;
  return consultaActual(zona, segundos);
}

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

bool nombreDeZonaSeguro(const std::string& zona) {
  if (zona.empty() || zona.size() > 64 || zona.front() == '/' || zona.back() == '/') return false;
  for (char c : zona) {
    // The dot is not in the set, which is what rules out "." and ".." as parts of the name.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '+' || c == '/';
    if (!ok) return false;
  }
  return zona.find("//") == std::string::npos;
}

std::optional<TransicionesDeZona> leerTzif(const std::string& datos) {
  if (datos.size() < 44 || datos.compare(0, 4, "TZif") != 0) return std::nullopt;
  // The header holds six 4-byte counts from byte 20 on; index 3 is the number of transitions and 4
  // the number of offset types.
  auto contar = [&](std::size_t base, int i) { return static_cast<std::size_t>(leerEntero(datos, base + 20 + 4 * i, 4)); };
  std::size_t base = 0;
  int anchoTiempo = 4;
  // Version 2 and later repeat the data with 64-bit times after the first block.
  if (datos[4] >= '2') {
    // Size of the 32-bit block to skip: 44 header bytes, 5 per transition (time and type index), 6
    // per type, the abbreviation characters, 8 per leap second and one byte per indicator.
    const std::size_t largo1 = 44 + contar(0, 3) * 5 + contar(0, 4) * 6 + contar(0, 5) + contar(0, 2) * 8 +
                               contar(0, 1) + contar(0, 0);
    if (datos.size() < largo1 + 44 || datos.compare(largo1, 4, "TZif") != 0) return std::nullopt;
    base = largo1;
    anchoTiempo = 8;
  }
  const std::size_t nTrans = contar(base, 3), nTipos = contar(base, 4);
  std::size_t p = base + 44;
  // At least one type is required because desfases[0] becomes the initial offset.
  if (nTipos == 0 || datos.size() < p + nTrans * (anchoTiempo + 1) + nTipos * 6) return std::nullopt;
  TransicionesDeZona z;
  for (std::size_t i = 0; i < nTrans; ++i) z.desde.push_back(leerEntero(datos, p + i * anchoTiempo, anchoTiempo));
  p += nTrans * anchoTiempo;
  std::vector<std::uint8_t> tipos;
  for (std::size_t i = 0; i < nTrans; ++i) tipos.push_back(static_cast<std::uint8_t>(datos[p + i]));
  p += nTrans;
  std::vector<std::int32_t> desfases;
  for (std::size_t i = 0; i < nTipos; ++i) desfases.push_back(static_cast<std::int32_t>(leerEntero(datos, p + i * 6, 4)));
  for (auto t : tipos) {
    // One index outside the type table rejects the whole file, so desfase keeps one entry per
    // entry of desde.
    if (t >= nTipos) return std::nullopt;
    z.desfase.push_back(desfases[t]);
  }
  z.desfaseInicial = desfases[0];
  return z;
}

std::int32_t desfaseEn(const TransicionesDeZona& z, std::int64_t segundos) {
  // Needs desde in ascending order. With transitions at 100 and 200, second 99 gets the initial
  // offset, 100 the first transition's and 250 the second's.
  auto it = std::upper_bound(z.desde.begin(), z.desde.end(), segundos);
  if (it == z.desde.begin()) return z.desfaseInicial;
  return z.desfase[static_cast<std::size_t>(it - z.desde.begin()) - 1];
}

}  // namespace nucleo
