#pragma once
// Files stored inside the program, Brotli-compressed at build time (herramientas/incrustar).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tandara {

struct ArchivoEmbebido {
  const char* ruta;  // absolute, e.g. "/index.html"
  const unsigned char* datos;
  std::size_t tamano;
};

// The interface's files and the program's icons, each linked from its own generated table.
std::span<const ArchivoEmbebido> archivosEmbebidos();
std::span<const ArchivoEmbebido> iconosEmbebidos();

struct ArchivoServido {
  std::string contenido;
  std::string tipo;  // content type by extension
};

// The file of a path, decompressed; a path not in the table is answered with index.html.
// Empty only when index.html itself is missing.
std::optional<ArchivoServido> servirArchivo(std::span<const ArchivoEmbebido> tabla, std::string_view ruta);
std::optional<std::string> descomprimir(const ArchivoEmbebido& archivo);
std::string tipoPorExtension(std::string_view ruta);

}  // namespace tandara
