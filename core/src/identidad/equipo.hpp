#pragma once
// Device identity and the installed version.
#include "comun/json.hpp"

#include <optional>
#include <string>

namespace nucleo {

inline constexpr const char* VERSION_DEL_PROGRAMA = TANDARA_VERSION;

struct VersionInstalada {
  std::string version;
  long long build = 0;
};
NUCLEO_REGISTRO(VersionInstalada, version, build)

// A stable UUID-shaped identifier derived from the platform and the raw machine id.
std::string idDeEquipo(std::string plataforma, std::string idCrudo);
long long numeroDeBuild(std::string texto);
// The given version text (the program's own when absent) without a trailing "-dev".
VersionInstalada versionInstalada(std::optional<std::string> version);

}  // namespace nucleo
