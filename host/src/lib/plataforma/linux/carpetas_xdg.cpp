/*
 * Finds the user's folders from the environment, the password database and user-dirs.dirs.
 * carpetaPersonal is the base for the rest: it supplies the defaults and replaces $HOME in the
 * configuration file. carpetaDeUsuario reads that file on each call and leaves the fallback to its
 * caller. Nothing here creates a folder or checks that it exists.
 */
#include "plataforma/linux/carpetas_xdg.hpp"

#include "errores.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace tandara::linux_ {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> variableAbsoluta(const char* nombre) {
  const char* v = std::getenv(nombre);
  // A relative or empty value is treated as if the variable were not set.
  if (v && v[0] == '/') return fs::path(v);
  return std::nullopt;
}

}  // namespace

fs::path carpetaPersonal() {
  if (auto home = variableAbsoluta("HOME")) return *home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  throw FallaDelSistema("no se conoce la carpeta personal del usuario (HOME)");
}

std::optional<fs::path> carpetaDeUsuario(const std::string& nombre) {
  const fs::path personal = carpetaPersonal();
  const fs::path config = variableAbsoluta("XDG_CONFIG_HOME").value_or(personal / ".config");
  // A missing file is no error: getline fails at once and hallada stays empty.
  std::ifstream in(config / "user-dirs.dirs");
  const std::string clave = "XDG_" + nombre + "_DIR=";
  std::optional<fs::path> hallada;
  for (std::string linea; std::getline(in, linea);) {
    auto inicio = linea.find_first_not_of(" \t");
    if (inicio == std::string::npos || linea.compare(inicio, clave.size(), clave) != 0) continue;
    std::string valor = linea.substr(inicio + clave.size());
    if (valor.size() < 2 || valor.front() != '"' || valor.back() != '"') continue;
    valor = valor.substr(1, valor.size() - 2);
    // The file escapes with backslashes; "$HOME/" leads relative entries.
    std::string limpio;
    for (std::size_t i = 0; i < valor.size(); ++i) {
      // Drops the backslash and keeps the character after it; a lone backslash at the end stays.
      if (valor[i] == '\\' && i + 1 < valor.size()) ++i;
      limpio.push_back(valor[i]);
    }
    fs::path ruta;
    if (limpio == "$HOME" || limpio.starts_with("$HOME/")) {
      // Skipping the 6 characters of "$HOME/" leaves a relative rest: "$HOME/Docs" gives "Docs".
      // With its slash, "/Docs" would be absolute and replace personal altogether. A plain "$HOME"
      // has 5 characters, so the min keeps substr from throwing.
      ruta = personal / limpio.substr(std::min<std::size_t>(limpio.size(), 6));
    } else if (limpio.starts_with("/")) {
      ruta = limpio;
    } else {
      continue;
    }
    // The loop goes on, so the last usable entry wins.
    hallada = ruta.lexically_normal();
  }
  // A folder set to the home folder itself means "not used".
  if (hallada && (hallada->lexically_normal() / "") == (personal.lexically_normal() / "")) return std::nullopt;
  return hallada;
}

fs::path carpetaDeDatos() {
  return variableAbsoluta("XDG_DATA_HOME").value_or(carpetaPersonal() / ".local" / "share");
}

fs::path carpetaDeCache() {
  return variableAbsoluta("XDG_CACHE_HOME").value_or(carpetaPersonal() / ".cache");
}

}  // namespace tandara::linux_
