#pragma once
// The checks that turn the members of an archive into backup data. The interface parses
// the table members itself (they can be tens of megabytes) and hands over only what each
// one turned out to be; the service and the tests read whole member maps natively. Both
// go through revisarRespaldo, so the messages and their order have one source.
#include "comun/json.hpp"

#include <map>
#include <optional>
#include <string>

namespace nucleo {

// What one table member of an archive turned out to be.
struct MiembroTabla {
  bool presente = false;  // the archive holds "tablas/<tabla>.json"
  bool valido = false;    // it parsed as JSON and its value is an array
  long long filas = 0;    // the array's length
};
NUCLEO_REGISTRO(MiembroTabla, presente, valido, filas)

struct Respaldo {
  Json manifiesto;
  Json tablas;  // table name → array of rows
};
NUCLEO_REGISTRO(Respaldo, manifiesto, tablas)

// The manifest of an archive from the backup summary (JSON text, its members in the order
// the service returned them): formato, version, the summary's members, tablas; indented by
// two spaces.
std::string manifiestoRespaldo(std::string resumen);

// The first table, in the manifest's order of `conteos`, whose count differs from the rows
// read for it (0 for a table not read); none when every count agrees or there are none.
std::optional<std::string> tablaIncompleta(Json conteos, std::map<std::string, long long> filas);

// Checks a backup's manifest text and table members; returns the parsed manifest or throws
// the refusal message (std::runtime_error).
Json revisarRespaldo(std::optional<std::string> manifiesto, std::map<std::string, MiembroTabla> tablas);

// The whole check over an archive's member map (member path → text).
Respaldo leerRespaldo(std::map<std::string, std::string> miembros);

}  // namespace nucleo
