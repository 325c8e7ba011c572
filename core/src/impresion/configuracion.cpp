#include "impresion/configuracion.hpp"

#include "comun/texto.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nucleo {
namespace {

constexpr double LETRA_MINIMA = 7;
constexpr double LETRA_MAXIMA = 16;
constexpr double LETRA_POR_OMISION = 10;

bool letraValida(double letra) { return std::isfinite(letra) && letra >= LETRA_MINIMA && letra <= LETRA_MAXIMA; }

// Only "&" and "<" can change how the page reads the text, in that order.
std::string escaparTicket(const std::string& texto) {
  std::string s;
  s.reserve(texto.size());
  for (char c : texto) {
    if (c == '&') s += "&amp;";
    else if (c == '<') s += "&lt;";
    else s += c;
  }
  return s;
}

// A number as JavaScript writes it in a text (10, 9.5): the fewest digits that read back the
// same (a font size is never large or small enough for an exponent).
std::string numeroComoTexto(double n) {
  char buf[32];
  for (int decimales = 0; decimales <= 15; ++decimales) {
    std::snprintf(buf, sizeof buf, "%.*f", decimales, n);
    if (std::strtod(buf, nullptr) == n) break;
  }
  return buf;
}

// The page's length: its lines at the font size and line height of the page, the two margins
// and a little room for a fallback font's taller lines. Browsers ignore "auto" as a page
// length, so the page is given the content's own length; a ticket prints on one page.
std::string altoDePaginaMm(const std::string& texto, double letra) {
  std::size_t lineas = 1;
  for (char c : texto) lineas += c == '\n';
  if (lineas > 1 && !texto.empty() && texto.back() == '\n') --lineas;  // no line after the last break
  const double mm = 2 * 2 + static_cast<double>(lineas) * letra * 1.25 * 25.4 / 72 + 2;
  return numeroComoTexto(std::ceil(mm * 10) / 10);
}

}  // namespace

ConfiguracionTicket leerConfiguracionTicket(std::optional<std::string> guardado) {
  ConfiguracionTicket c;
  const Json j = guardado ? Json::parse(*guardado, nullptr, false) : Json::object();
  if (!j.is_object()) return c;
  if (auto a = j.find("ancho"); a != j.end() && a->is_string() && a->get<std::string>() == "80") c.ancho = "80";
  if (auto i = j.find("impresora"); i != j.end() && i->is_string()) c.impresora = i->get<std::string>();
  if (auto l = j.find("letra"); l != j.end() && l->is_number() && letraValida(l->get<double>())) c.letra = l->get<double>();
  return c;
}

double letraTecleada(std::string texto) {
  const std::string t = recortar(texto);
  if (t.empty()) return LETRA_POR_OMISION;
  // A plain decimal number (sign, digits, point, exponent); anything else is not a number.
  // One too large to hold clamps like any other.
  const char* inicio = t.c_str();
  char* fin = nullptr;
  const double n = std::strtod(inicio, &fin);
  const bool decimal = t.find_first_of("xXnN") == std::string::npos;  // no hex, inf or nan
  if (fin != inicio + t.size() || !decimal) return LETRA_POR_OMISION;
  return std::fmin(LETRA_MAXIMA, std::fmax(LETRA_MINIMA, n));
}

std::string paginaDeTicket(std::string texto, const ConfiguracionTicket& configuracion, std::string titulo) {
  // Settings read through leerConfiguracionTicket are already sound; the page never takes
  // anything else into its style.
  const std::string ancho = configuracion.ancho == "80" ? "80" : "58";
  const double letra = letraValida(configuracion.letra) ? configuracion.letra : LETRA_POR_OMISION;
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + escaparTicket(titulo) +
         "</title><style>@page { size: " + ancho + "mm " +
         altoDePaginaMm(texto, letra) + "mm; margin: 2mm; }\n"
         "body { margin: 0; color: #000; -webkit-print-color-adjust: exact; print-color-adjust: exact; }\n"
         "pre { font-family: 'Consolas', 'Courier New', monospace; font-size: " +
         numeroComoTexto(letra) +
         "pt; font-weight: 500; line-height: 1.25; white-space: pre; margin: 0; color: #000; }</style></head><body><pre>" +
         escaparTicket(texto) + "</pre></body></html>";
}

}  // namespace nucleo
