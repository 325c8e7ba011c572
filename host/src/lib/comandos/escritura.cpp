#include "comandos/escritura.hpp"

#include "errores.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace tandara {

void escribirBytes(const std::filesystem::path& ruta, const std::vector<std::uint8_t>& datos, bool aDisco) {
  std::FILE* f = std::fopen(ruta.c_str(), "wb");
  if (!f) throw FallaDelSistema(std::strerror(errno));
  bool escrito = datos.empty() || std::fwrite(datos.data(), 1, datos.size(), f) == datos.size();
  if (escrito && aDisco) escrito = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  const int errorEscritura = errno;
  const bool cerrado = std::fclose(f) == 0;
  if (!escrito) throw FallaDelSistema(std::strerror(errorEscritura));
  if (!cerrado) throw FallaDelSistema(std::strerror(errno));
}

void crearCarpetas(const std::filesystem::path& carpeta) {
  std::error_code error;
  std::filesystem::create_directories(carpeta, error);
  if (error) throw FallaDelSistema(error.message());
}

}  // namespace tandara
