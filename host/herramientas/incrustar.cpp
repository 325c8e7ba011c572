// Build-time tool: writes a C++ source holding every file of a folder, each compressed
// with Brotli, as a table of {path, bytes} sorted by path.
//   incrustar SALIDA.cpp NOMBRE_DE_FUNCION CARPETA
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Turns a folder into C++ source in one pass: it lists the files, compresses them one by one into
// numbered byte arrays, then writes a table that refers to those arrays and a function that
// returns it as a span. Paths and compressed sizes are gathered along the way, in the order of the
// file list, so the same index joins an array, its path and its size. It returns 2 for wrong usage
// and 1 when compression fails.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "uso: incrustar SALIDA.cpp FUNCION CARPETA\n";
    return 2;
  }
  const fs::path salida = argv[1];
  const std::string funcion = argv[2];
  const fs::path carpeta = argv[3];

  std::vector<fs::path> archivos;
  for (const auto& e : fs::recursive_directory_iterator(carpeta))
    if (e.is_regular_file()) archivos.push_back(e.path());
  // Directory iteration has no guaranteed order; sorting first fixes both the array numbers and
  // the order of the table.
  std::sort(archivos.begin(), archivos.end());

  // Output goes to a temporary name, so a run that stops halfway leaves the earlier source in
  // place.
  std::ofstream out(salida.string() + ".tmp", std::ios::binary);
  out << "// Generado por incrustar a partir de " << carpeta.filename().string() << "/.\n"
      << "#include \"embebidos/archivos_embebidos.hpp\"\n\nnamespace {\n";
  std::vector<std::string> rutas;
  std::vector<std::size_t> tamanos;
  for (std::size_t i = 0; i < archivos.size(); ++i) {
    std::ifstream in(archivos[i], std::ios::binary);
    std::string datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> comprimido(BrotliEncoderMaxCompressedSize(datos.size()) + 64);
    // Goes in as the capacity of the buffer and comes back as the number of bytes produced; the
    // rest of the buffer must not be written out.
    std::size_t tamano = comprimido.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, datos.size(),
                               reinterpret_cast<const uint8_t*>(datos.data()), &tamano, comprimido.data())) {
      std::cerr << "no se pudo comprimir " << archivos[i] << "\n";
      return 1;
    }
    out << "const unsigned char d" << i << "[] = {";
    // The cast prints numbers; a uint8_t would be streamed as a character.
    for (std::size_t b = 0; b < tamano; ++b) out << (b % 32 == 0 ? "\n" : "") << unsigned(comprimido[b]) << ',';
    out << "};\n";
    // Gives paths such as "/js/app.js", relative to the folder and with forward slashes on Windows
    // too.
    rutas.push_back("/" + fs::relative(archivos[i], carpeta).generic_string());
    tamanos.push_back(tamano);
  }
  out << "const tandara::ArchivoEmbebido tabla[] = {\n";
  for (std::size_t i = 0; i < archivos.size(); ++i)
    out << "  {\"" << rutas[i] << "\", d" << i << ", " << tamanos[i] << "},\n";
  // C++ does not allow an array without elements, so an empty folder gets one dummy row. The span
  // is built with the real count, 0, and does not expose it.
  if (archivos.empty()) out << "  {\"\", nullptr, 0},\n";
  out << "};\n}  // namespace\n\nnamespace tandara {\nstd::span<const ArchivoEmbebido> " << funcion
      << "() {\n  return std::span<const ArchivoEmbebido>(tabla, " << archivos.size() << ");\n}\n}  // namespace tandara\n";
  // Closing first flushes the text and releases the file, which Windows requires before a rename.
  out.close();
  fs::rename(salida.string() + ".tmp", salida);
  return 0;
}
