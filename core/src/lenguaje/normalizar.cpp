/*
 * Folds text to a plain form so that questions can be matched whatever their case, accents or
 * common typing slips. Both public functions lower the case first and strip accents next; the
 * question form then runs the word corrections, and trimming comes last. The corrections need that
 * order, since their patterns are written in lower-case ASCII.
 */
#include "lenguaje/normalizar.hpp"

#include "comun/texto.hpp"

#include <regex>
#include <utility>
#include <vector>

namespace nucleo {

namespace {
// Base letter of each accented Latin letter from U+00C0 to U+017F ('.' keeps the letter).
constexpr char BASES[] =
    "AAAAAA.CEEEEIIII.NOOOOO..UUUUY..aaaaaa.ceeeeiiii.nooooo..uuuuy.yAaAaAaCcCcCcCcDd..EeEeEeEeEeGgGgGgGgHh.."
    "IiIiIiIiI...JjKk.LlLlLl....NnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTt..UuUuUuUuUuUuWwYyYZzZzZz.";

std::string sinDiacriticos(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (char32_t c : puntosDeCodigo(texto)) {
    if (c >= 0x300 && c <= 0x36F) continue;  // combining marks of an already decomposed text
    // The table starts at U+00C0, so é (U+00E9) reads index 41 and becomes 'e', and ñ becomes 'n'.
    if (c >= 0xC0 && c < 0x180 && BASES[c - 0xC0] != '.') {
      r += BASES[c - 0xC0];
      continue;
    }
    agregarUtf8(r, c);
  }
  return r;
}

// Whole-word corrections of frequent misspellings.
const std::vector<std::pair<std::regex, const char*>>& correcciones() {
  // Built on the first call and kept, so the expressions are compiled once.
  static const std::vector<std::pair<std::regex, const char*>> tabla = [] {
    std::vector<std::pair<std::regex, const char*>> t;
    auto agregar = [&](const char* patron, const char* por) { t.emplace_back(std::regex(patron), por); };
    agregar(R"(\b(flatas|flat as|falt as)\b)", "faltas");
    agregar(R"(\b(atrazo|atraso|retraso)s?\b)", "atraso");
    agregar(R"(\b(califcacion|calificaicon|calificacionn)\b)", "calificacion");
    agregar(R"(\bprestmos\b)", "prestamos");
    return t;
  }();
  return tabla;
}
}  // namespace

std::string simplificarTexto(const std::string& texto) { return recortar(sinDiacriticos(minusculas(texto))); }

std::string normalizarPregunta(std::string pregunta) {
  std::string t = sinDiacriticos(minusculas(pregunta));
  // Each correction works on the result of the previous one.
  for (const auto& [patron, por] : correcciones()) t = std::regex_replace(t, patron, por);
  return recortar(t);
}

}  // namespace nucleo
