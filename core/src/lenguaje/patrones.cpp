/*
 * Splits each written pattern into small regular expressions and finds them one after another in
 * the question, each search starting where the last match ended. A set of patterns matches as soon
 * as one of them does, so an empty set matches nothing.
 */
#include "lenguaje/patrones.hpp"

namespace nucleo {

Patron::Patron(const std::string& texto) {
  static const std::string separador = " … ";
  std::size_t inicio = 0;
  while (true) {
    std::size_t fin = texto.find(separador, inicio);
    // Text without a separator gives a single piece.
    piezas_.emplace_back(texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio),
                         std::regex::ECMAScript | std::regex::optimize);
    if (fin == std::string::npos) break;
    inicio = fin + separador.size();
  }
}

bool Patron::hay(const std::string& pregunta) const {
  auto desde = pregunta.cbegin();
  for (const auto& pieza : piezas_) {
    std::smatch m;
    // The first piece may start anywhere; a later one only after the previous match ends.
    if (!std::regex_search(desde, pregunta.cend(), m, pieza,
                           desde == pregunta.cbegin() ? std::regex_constants::match_default
                                                      : std::regex_constants::match_prev_avail))
      return false;
    // Later searches set match_prev_avail, so \b at this point still sees the character before it.
    desde = m[0].second;
  }
  return true;
}

Patrones::Patrones(std::initializer_list<const char*> textos) {
  for (const char* t : textos) patrones_.emplace_back(t);
}

bool Patrones::hay(const std::string& pregunta) const {
  for (const auto& p : patrones_)
    if (p.hay(pregunta)) return true;
  return false;
}

}  // namespace nucleo
