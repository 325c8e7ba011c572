#include "importacion/plegado.hpp"

#include "comun/texto.hpp"

namespace nucleo {

namespace {
// Base letter of each letter from U+00C0 to U+017F that decomposes ('.' keeps the letter).
constexpr char BASES[] =
    "AAAAAA.CEEEEIIII.NOOOOO..UUUUY..aaaaaa.ceeeeiiii.nooooo..uuuuy.yAaAaAaCcCcCcCcDd..EeEeEeEeEeGgGgGgGgHh.."
    "IiIiIiIiI...JjKk.LlLlLl....NnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTt..UuUuUuUuUuUuWwYyYZzZzZz.";
}  // namespace

std::string sinMarcas(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char32_t c : puntosDeCodigo(texto)) {
    if (c >= 0x300 && c <= 0x36F) continue;
    if (c >= 0xC0 && c < 0x180 && BASES[c - 0xC0] != '.') {
      r += BASES[c - 0xC0];
      continue;
    }
    agregarUtf8(r, c);
  }
  return r;
}

}  // namespace nucleo
