#pragma once
// Shared pieces of the host tests: a private home with XDG folders, and a recorder of the
// programs the host starts (a real xdg-open stand-in placed first in PATH).
#include <filesystem>
#include <string>
#include <vector>

namespace prueba {

namespace fs = std::filesystem;

// A temporary home: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME point inside it,
// and xdg-open is replaced by a script that appends its arguments to a log. Restored on exit.
class CasaTemporal {
 public:
  CasaTemporal();
  ~CasaTemporal();
  CasaTemporal(const CasaTemporal&) = delete;
  CasaTemporal& operator=(const CasaTemporal&) = delete;

  const fs::path& raiz() const { return raiz_; }
  // Writes user-dirs.dirs with the given lines (e.g. XDG_DOWNLOAD_DIR="$HOME/Descargas").
  void carpetasDeUsuario(const std::vector<std::string>& lineas) const;
  // The arguments of every xdg-open started so far, one line per start.
  std::vector<std::string> abiertos() const;
  // Waits up to `milisegundos` for a detached start to reach the log.
  std::vector<std::string> esperarAbiertos(std::size_t cuantos, int milisegundos = 5000) const;

 private:
  fs::path raiz_;
  std::vector<std::pair<std::string, std::string>> anteriores_;
  std::vector<std::string> nombres_;
};

std::string leerArchivo(const fs::path& ruta);
void escribirArchivo(const fs::path& ruta, const std::string& contenido);

struct Salida {
  int codigo = -1;
  std::string texto;  // stdout
  std::string errores;
};
// Runs a program (no shell) with a time limit in seconds, capturing both outputs.
Salida ejecutar(const std::vector<std::string>& argv, int segundos = 60);

}  // namespace prueba
