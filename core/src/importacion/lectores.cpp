/*
 * Turns the text of import cells into one canonical form for amounts, frequencies, kinds of late
 * charge and dates. The two readers of words compare what normalizarEncabezado leaves, while those
 * of numbers and dates walk the characters themselves. A blank cell and an unacceptable one are
 * different answers, so callers must test the optional before looking at its text.
 */
#include "importacion/lectores.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"
#include "importacion/columnas.hpp"
#include "libros/numeros.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nucleo {

namespace {

bool esDigito(char c) { return c >= '0' && c <= '9'; }

bool esBlancoAscii(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Removes every white-space character (ASCII and the Unicode spaces recortar knows).
std::string sinBlancos(const std::string& texto) {
  std::string r;
  for (char32_t c : puntosDeCodigo(texto)) {
    std::string uno;
    agregarUtf8(uno, c);
    // ASCII is decided directly; a character beyond it counts as blank when recortar trims it away
    // to nothing.
    if ((c < 0x80 && esBlancoAscii(static_cast<unsigned char>(c))) || (c >= 0x80 && recortar(uno).empty())) continue;
    r += uno;
  }
  return r;
}

// Reads up to `max` digits from t at i (at least `min`); -1 when there are not enough.
long digitos(const std::string& t, std::size_t& i, std::size_t min, std::size_t max) {
  // The index moves forward even when the answer is -1, so each date form in leerFechaImportada
  // starts again with its own index at 0. The small maximums used there also keep v from
  // overflowing.
  std::size_t inicio = i;
  long v = 0;
  while (i < t.size() && i - inicio < max && esDigito(t[i])) v = v * 10 + (t[i++] - '0');
  return i - inicio >= min ? v : -1;
}

std::optional<std::string> fecha(long y, long m, long d) {
  // The ranges keep month and day to two digits. A day that a month lacks, such as 31 in February,
  // passes here and is left to esFechaValida.
  if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y, m, d);
  if (!esFechaValida(buf)) return std::nullopt;
  return std::string(buf);
}

}  // namespace

std::optional<std::string> leerNumeroImportado(std::string texto) {
  std::string t;
  for (char c : sinBlancos(texto))
    if (c != '$') t += c;
  // A comma that groups thousands: followed by exactly three digits and then no digit.
  std::string s;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // In "1,234,567" both commas are dropped, giving 1234567. In "1,2345" the comma stays and the
    // digit checks below refuse the text.
    if (t[i] == ',' && i + 3 < t.size() && esDigito(t[i + 1]) && esDigito(t[i + 2]) && esDigito(t[i + 3]) &&
        (i + 4 == t.size() || !esDigito(t[i + 4])))
      continue;
    s += t[i];
  }
  if (s.empty()) return std::string();
  std::size_t i = 0;
  while (i < s.size() && esDigito(s[i])) ++i;
  // A digit must come first, so ".5" is refused; the next check refuses "5." as well.
  if (i == 0) return std::nullopt;
  if (i < s.size()) {
    if (s[i] != '.' || i + 1 == s.size()) return std::nullopt;
    for (std::size_t k = i + 1; k < s.size(); ++k)
      if (!esDigito(s[k])) return std::nullopt;
  }
  const double v = std::strtod(s.c_str(), nullptr);
  // The number of digits is not limited, so a very long run can overflow to infinity.
  if (!std::isfinite(v)) return std::nullopt;
  return textoDeNumero(redondear(v));
}

std::optional<std::string> leerFrecuencia(std::string texto) {
  const std::string n = normalizarEncabezado(texto);
  if (n.empty()) return std::string();
  // Prefixes are enough, so "Sem." and "semanas" both read as "Semanal".
  if (n.starts_with("sem")) return std::string("Semanal");
  if (n.starts_with("quin") || n == "15dias" || n == "catorcenal") return std::string("Quincenal");
  if (n.starts_with("men")) return std::string("Mensual");
  return std::nullopt;
}

std::optional<std::string> leerTipoMora(std::string texto) {
  // This has to precede normalizarEncabezado, which drops "$" and would leave the empty text that
  // means no charge.
  if (recortar(texto) == "$") return std::string("Monto fijo");
  const std::string n = normalizarEncabezado(texto);
  if (n.empty() || n == "sinmora" || n == "no") return std::string();
  if (n.starts_with("mon") || n.starts_with("fij")) return std::string("Monto fijo");
  if (n.starts_with("por") || n == "%") return std::string("Porcentaje");
  return std::nullopt;
}

std::optional<std::string> leerFechaImportada(std::string texto) {
  const std::string t = recortar(texto);
  if (t.empty()) return std::string();
  {  // year-month-day at the start
    std::size_t i = 0;
    const long y = digitos(t, i, 4, 4);
    if (y >= 0 && i < t.size() && t[i] == '-') {
      ++i;
      const long m = digitos(t, i, 1, 2);
      if (m >= 0 && i < t.size() && t[i] == '-') {
        ++i;
        const long d = digitos(t, i, 1, 2);
        // Once three numbers are found the answer is final, valid or not. What follows the day is
        // ignored: "2026-11-29 10:30" gives 2026-11-29.
        if (d >= 0) return fecha(y, m, d);
      }
    }
  }
  {  // the whole text day/month/year
    auto separador = [](char c) { return c == '/' || c == '.' || c == '-'; };
    std::size_t i = 0;
    const long d = digitos(t, i, 1, 2);
    if (d >= 0 && i < t.size() && separador(t[i])) {
      ++i;
      const long m = digitos(t, i, 1, 2);
      if (m >= 0 && i < t.size() && separador(t[i])) {
        ++i;
        const std::size_t inicio = i;
        long y = digitos(t, i, 2, 4);
        const std::size_t largo = i - inicio;
        // The year must end the text and have two or four digits: "5/3/26" gives 2026-03-05, while
        // "5/3/026" is refused.
        if (y >= 0 && i == t.size() && (largo == 2 || largo == 4)) return fecha(largo == 2 ? 2000 + y : y, m, d);
      }
    }
  }
  {  // a spreadsheet serial: five digits, optional decimals
    std::size_t i = 0;
    const long dias = digitos(t, i, 5, 5);
    bool valido = dias >= 0 && (i == t.size() || (t[i] == '.' && i + 1 < t.size()));
    if (valido && i < t.size())
      for (std::size_t k = i + 1; k < t.size(); ++k) valido = valido && esDigito(t[k]);
    // Serials count days from this date, so 45000 is 2023-03-15; the decimals are a time of day
    // and are dropped.
    if (valido) return sumarDias("1899-12-30", static_cast<int>(dias));
  }
  return std::nullopt;
}

}  // namespace nucleo
