#pragma once
// Writes a whole file, creating it or replacing its content; throws FallaDelSistema.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tandara {

void escribirBytes(const std::filesystem::path& ruta, const std::vector<std::uint8_t>& datos);
// Creates a folder and its missing parents; throws FallaDelSistema.
void crearCarpetas(const std::filesystem::path& carpeta);

}  // namespace tandara
