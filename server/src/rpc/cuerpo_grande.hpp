#pragma once
// Reading a large JSON body (a restore's archive is a hundred megabytes) on several cores.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace nube {

// The same value as nlohmann::json::parse(texto), and a parse_error for the same texts it
// refuses. From `desde` bytes on, the long arrays of the text are cut at their top-level
// commas into pieces (of at least desde / 16 bytes) parsed side by side; the rest of the text
// is parsed with each such array standing in as a marker string, then the arrays go where
// their markers are. Anything unexpected (a marker that is not a value, a repeated key
// dropping one) reads the text the plain way.
nlohmann::json leerJsonGrande(std::string_view texto, std::size_t desde = std::size_t(4) << 20);

}  // namespace nube
