#pragma once
// Time zones. The zone database is the caller's, not the core's: a lookup of a zone's offset
// from UTC at an instant. The service answers it from the system's zone files (read with
// leerTzif below); the rules module in a browser or the desktop window answers it from the
// page's Intl, which carries the same database. Every "date in a zone" of the program goes
// through desfaseEnZona, so both agree on daylight saving time and on its change days.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// Offset from UTC in seconds of `zona` at Unix time `segundos`; none when the zone is unknown.
using ConsultaDeDesfase = std::optional<std::int64_t> (*)(const std::string& zona, std::int64_t segundos);
// Installs the lookup (once, at start). In the rules module for JavaScript the page's Intl is
// installed by default; natively there is none until the caller installs one.
void fijarConsultaDeDesfase(ConsultaDeDesfase consulta);
std::optional<std::int64_t> desfaseEnZona(const std::string& zona, std::int64_t segundos);

// The zone used when a business has none.
inline constexpr const char* ZONA_POR_OMISION = "America/Mexico_City";

// The calendar day of a time stamp (ISO, in UTC or with its offset) in the zone; a zone
// that cannot be resolved, or a stamp without offset, keeps the date written in the stamp.
std::string fechaEnZona(const std::string& instante, const std::string& zona);
// "10 mar 2026, 16:45"; a stamp that cannot be read is shown as it came.
std::string fechaYHoraEnZona(const std::string& instante, const std::string& zona);

// The transitions of a zone as a TZif file (RFC 8536) holds them: from each instant on, the
// offset in seconds. Version 2+ files are read from their 64-bit block.
struct TransicionesDeZona {
  std::vector<std::int64_t> desde;
  std::vector<std::int32_t> desfase;  // parallel to desde
  std::int32_t desfaseInicial = 0;    // before the first transition
};
std::optional<TransicionesDeZona> leerTzif(const std::string& bytes);
std::int32_t desfaseEn(const TransicionesDeZona& t, std::int64_t segundos);
// Whether a zone name can be a file name under the zone database (letters, digits, '_', '-',
// '+', and '/' between parts; never "." or "..").
bool nombreDeZonaSeguro(const std::string& zona);

}  // namespace nucleo
