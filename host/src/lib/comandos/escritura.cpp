/*
 * Writes whole files and creates folders for the commands, turning a failure into FallaDelSistema
 * with the system's own text.
 */
#include "comandos/escritura.hpp"

#include "errores.hpp"
#include "plataforma/plataforma.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tandara {

void escribirBytes(const std::filesystem::path& ruta, const std::vector<std::uint8_t>& datos, bool aDisco) {
  std::FILE* f = abrirFlujo(ruta, "wb");
  if (!f) throw FallaDelSistema(std::strerror(errno));
  // An empty vector counts as written: the file is still created, and fwrite is not given a
  // possibly null data().
  bool escrito = datos.empty() || std::fwrite(datos.data(), 1, datos.size(), f) == datos.size();
  if (escrito && aDisco) escrito = llevarADisco(f);
  // Saved now because fclose may change errno. The stream is closed even after a failed write, and
  // a failed close counts as well, since buffered bytes may reach the file only then.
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
