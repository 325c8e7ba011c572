/*
 * Answers a request path with a file held in the program. servirArchivo finds the entry or falls
 * back to the index page, has descomprimir unpack it, and labels it by extension. Nothing is
 * cached: each call decompresses the file again into a new string. A failed decode gives an empty
 * optional, just as a missing index does.
 */
#include "embebidos/archivos_embebidos.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace tandara {

std::optional<std::string> descomprimir(const ArchivoEmbebido& archivo) {
  auto* estado = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!estado) return std::nullopt;
  std::string salida;
  std::array<uint8_t, 64 * 1024> bloque;
  const uint8_t* entrada = archivo.datos;
  std::size_t quedan = archivo.tamano;
  BrotliDecoderResult r;
  do {
    uint8_t* siguiente = bloque.data();
    std::size_t libres = bloque.size();
    // The decoder advances entrada and quedan itself, so the next round continues where this one
    // stopped; siguiente and libres are reset to the whole block each time.
    r = BrotliDecoderDecompressStream(estado, &quedan, &entrada, &libres, &siguiente, nullptr);
    // The bytes produced are the block size less what was left free: 65536 - 60000 appends 5536.
    salida.append(reinterpret_cast<const char*>(bloque.data()), bloque.size() - libres);
  } while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  // Freed before the result is tested, so a failed decode does not leak it.
  BrotliDecoderDestroyInstance(estado);
  // The whole input was offered from the start, so a request for more means a truncated file and
  // fails like corrupt data; partial output is dropped.
  if (r != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return salida;
}

std::string tipoPorExtension(std::string_view ruta) {
  static constexpr std::pair<std::string_view, std::string_view> tipos[] = {
      {".html", "text/html"},        {".js", "text/javascript"},  {".mjs", "text/javascript"},
      {".css", "text/css"},          {".json", "application/json"}, {".png", "image/png"},
      {".svg", "image/svg+xml"},     {".ico", "image/x-icon"},    {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},       {".webp", "image/webp"},     {".woff2", "font/woff2"},
      {".woff", "font/woff"},        {".ttf", "font/ttf"},        {".wasm", "application/wasm"},
      {".txt", "text/plain"},        {".map", "application/json"}, {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
  };
  auto punto = ruta.rfind('.');
  auto barra = ruta.rfind('/');
  // The dot must follow the last slash: in "/v1.2/datos" it belongs to the folder, and the generic
  // type is returned.
  if (punto != std::string_view::npos && (barra == std::string_view::npos || punto > barra)) {
    std::string ext(ruta.substr(punto));
    // Lowercased so that ".PNG" matches the ".png" row.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (auto [e, tipo] : tipos)
      if (e == ext) return std::string(tipo);
  }
  return "application/octet-stream";
}

std::optional<ArchivoServido> servirArchivo(std::span<const ArchivoEmbebido> tabla, std::string_view ruta) {
  auto buscar = [&](std::string_view r) -> const ArchivoEmbebido* {
    for (const auto& a : tabla)
      if (a.ruta == r) return &a;
    return nullptr;
  };
  if (ruta.empty() || ruta == "/") ruta = "/index.html";
  const ArchivoEmbebido* archivo = buscar(ruta);
  if (!archivo) archivo = buscar("/index.html");
  if (!archivo) return std::nullopt;
  auto contenido = descomprimir(*archivo);
  if (!contenido) return std::nullopt;
  // Uses the entry's own path, not the requested one: when "/falta.js" falls back to the index
  // page, the content is HTML and must be labelled text/html.
  return ArchivoServido{std::move(*contenido), tipoPorExtension(archivo->ruta)};
}

}  // namespace tandara
