#pragma once
// Writes a whole file, creating it or replacing its content; throws FallaDelSistema.
// With `aDisco` the bytes are on the disk before it returns (for a rename that must not
// leave an empty archive behind after a power cut).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tandara {

void escribirBytes(const std::filesystem::path& ruta, const std::vector<std::uint8_t>& datos, bool aDisco = false);
// Creates a folder and its missing parents; throws FallaDelSistema.
void crearCarpetas(const std::filesystem::path& carpeta);

}  // namespace tandara
