/*
 * Turns a plain answer text into lines ready to draw. lineasDeRespuesta first splits at line
 * breaks and, for overlong lines, at sentence ends through cortarOraciones; then it classifies
 * each line and passes its final text to trozos to mark the bold parts. Emphasis is set at the end
 * because it depends on the type of the first line.
 */
#include "preguntas/presentacion.hpp"

#include "comun/texto.hpp"

#include <regex>

namespace nucleo {

namespace {

// Measured in UTF-16 units. A single sentence longer than this stays whole, as there is no other
// place to cut.
constexpr std::size_t LARGO_MAXIMO = 400;

// A line becomes a box only if it starts with one of these exact texts and a colon follows at
// once, so rewording an answer's label elsewhere turns its box into plain text.
const char* const ETIQUETAS_DE_CAJA[] = {"Propuesta entendida",
                                         "Simulación",
                                         "Saldo actual del servidor",
                                         "Calificación de los registros consultados",
                                         "Diferencia propuesta por intereses/cargos",
                                         "Recibido conocido",
                                         "Capital e interés recibido"};

// Covers ASCII and the accented Latin-1 capitals such as Á and Ñ; 0xD7 lies in that range but is
// the multiplication sign.
bool esMayuscula(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}
bool esBlanco(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

// Cuts after each full stop that is followed by white space and a capital letter.
std::vector<std::string> cortarOraciones(const std::string& linea) {
  // Works on code points so that an accented letter is one element and can be tested as a capital.
  std::vector<char32_t> p = puntosDeCodigo(linea);
  std::vector<std::string> r;
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] != U'.') continue;
    std::size_t j = i + 1;
    while (j < p.size() && esBlanco(p[j])) ++j;
    // Without white space after it the stop is not a sentence end, which keeps "1.5" in one piece.
    // A stop at the end of the line is left to the last push_back.
    if (j == i + 1 || j >= p.size() || !esMayuscula(p[j])) continue;
    r.push_back(recortar(aUtf8(std::vector<char32_t>(p.begin() + inicio, p.begin() + i + 1))));
    inicio = j;
  }
  r.push_back(recortar(aUtf8(std::vector<char32_t>(p.begin() + inicio, p.end()))));
  return r;
}

// The pieces joined in order give back the text unchanged. An amount has to end in a digit, so in
// "$1,200." the final stop stays outside the bold part.
std::vector<TrozoDeLinea> trozos(const std::string& texto) {
  static const std::regex resaltado(R"(\$[\d,.]*\d|\d+(?:[.,]\d+)*\s?%)");
  std::vector<TrozoDeLinea> r;
  auto desde = texto.cbegin();
  for (std::sregex_iterator it(texto.begin(), texto.end(), resaltado), fin; it != fin; ++it) {
    if (it->position(0) > desde - texto.cbegin()) r.push_back({std::string(desde, (*it)[0].first), false});
    r.push_back({it->str(), true});
    desde = (*it)[0].second;
  }
  if (desde != texto.cend()) r.push_back({std::string(desde, texto.cend()), false});
  return r;
}

}  // namespace

std::vector<LineaDeRespuesta> lineasDeRespuesta(std::string texto) {
  std::vector<std::string> lineas;
  std::size_t inicio = 0;
  while (inicio <= texto.size()) {
    std::size_t fin = texto.find('\n', inicio);
    std::string l = recortar(texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio));
    if (!l.empty()) {
      if (largoUtf16(l) > LARGO_MAXIMO)
        for (auto& parte : cortarOraciones(l)) {
          if (!parte.empty()) lineas.push_back(parte);
        }
      else
        lineas.push_back(l);
    }
    if (fin == std::string::npos) break;
    inicio = fin + 1;
  }
  std::vector<LineaDeRespuesta> r;
  for (const auto& l : lineas) {
    LineaDeRespuesta linea{"texto", "", l, false, {}};
    for (const char* etiqueta : ETIQUETAS_DE_CAJA) {
      std::string e = etiqueta;
      // The comparison of sizes comes first so that reading the character after the label stays
      // inside the line.
      if (l.size() > e.size() && l.compare(0, e.size(), e) == 0 && l[e.size()] == ':') {
        linea.tipo = "caja";
        linea.etiqueta = e;
        linea.texto = recortar(l.substr(e.size() + 1));
        break;
      }
    }
    if (linea.tipo == "texto" && l.rfind("Retomo la propuesta anterior", 0) == 0) linea.tipo = "nota";
    linea.trozos = trozos(linea.texto);
    r.push_back(std::move(linea));
  }
  if (!r.empty()) {
    // A leading note gives the emphasis to the line after it, unless the note is the only line.
    std::size_t primera = r.front().tipo == "nota" && r.size() > 1 ? 1 : 0;
    r[primera].destacada = true;
  }
  return r;
}

}  // namespace nucleo
