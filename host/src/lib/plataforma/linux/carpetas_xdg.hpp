#pragma once
// The XDG user folders (~/.config/user-dirs.dirs), read the way xdg-user-dirs writes them.
#include <filesystem>
#include <optional>
#include <string>

namespace tandara::linux_ {

// The home folder: $HOME, else the password database; throws FallaDelSistema.
std::filesystem::path carpetaPersonal();
// XDG_<NOMBRE>_DIR from user-dirs.dirs, or none when unset or set to the home folder itself.
std::optional<std::filesystem::path> carpetaDeUsuario(const std::string& nombre);
// $XDG_DATA_HOME or ~/.local/share; $XDG_CACHE_HOME or ~/.cache.
std::filesystem::path carpetaDeDatos();
std::filesystem::path carpetaDeCache();

}  // namespace tandara::linux_
