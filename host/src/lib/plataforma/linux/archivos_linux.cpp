// File names and writes on Linux: GLib's Unicode tables, fopen and fsync.
#include "plataforma/plataforma.hpp"

#include <glib.h>
#include <unistd.h>

namespace tandara {

bool esLetraODigito(char32_t c) { return g_unichar_isalnum(static_cast<gunichar>(c)); }

std::FILE* abrirFlujo(const std::filesystem::path& ruta, const char* modo) { return std::fopen(ruta.c_str(), modo); }

bool llevarADisco(std::FILE* f) { return std::fflush(f) == 0 && fsync(fileno(f)) == 0; }

}  // namespace tandara
