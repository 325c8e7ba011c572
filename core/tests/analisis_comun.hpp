#pragma once
// Loads the client fixtures of tests/analisis/clientes (readable JSON files, one record a line).
#include "modulo/registro.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace pruebas {

inline std::filesystem::path carpetaAnalisis() { return std::filesystem::path(CASOS_DIR) / ".." / "analisis"; }

inline nucleo::Json leerJson(const std::filesystem::path& archivo) {
  std::ifstream in(archivo);
  return nucleo::Json::parse(in);
}

inline nucleo::Json cliente(const std::string& nombre) {
  return leerJson(carpetaAnalisis() / "clientes" / (nombre + ".json"));
}

}  // namespace pruebas
