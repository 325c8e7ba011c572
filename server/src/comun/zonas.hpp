#pragma once
// IANA time zones read from the system's zone files (/usr/share/zoneinfo, TZif format, with the
// core's reader). The core's zone rules are answered from the same files.
#include <cstdint>
#include <optional>
#include <string>

namespace nube {

// Whether the name is a zone known to this machine's time-zone data.
bool zonaValida(const std::string& zona);
// Offset from UTC in seconds of the zone at a Unix time; none when the zone is unknown.
std::optional<std::int64_t> desfaseDeZona(const std::string& zona, std::int64_t unix);

}  // namespace nube
