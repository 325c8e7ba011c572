/*
 * Builds the text lines of the tickets and the date they print. Text is stored as UTF-8 but
 * measured in UTF-16 units through largo, so cutting, pairing, centring and wrapping agree on what
 * a column is. Each line is made without a line feed, and unirLineas adds those at the end. A date
 * goes from trimmed text to an instant in leerMomento and from there to local clock parts, and a
 * failure at any step prints a dash.
 */
#include "tickets/lineas.hpp"

#include "comun/texto.hpp"
#include "comun/tiempo_civil.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace nucleo {

namespace {
int largo(const std::string& t) { return static_cast<int>(largoUtf16(t)); }

// The characters JavaScript's \s matches, including the no-break space and the byte order mark.
bool esBlanco(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0 || c == 0xFEFF || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
}  // namespace

// Only the text "80" selects the wide paper; the number 80 gives 32 columns.
int anchoTicket(const Json& papel) { return papel.is_string() && papel.get<std::string>() == "80" ? 48 : 32; }

std::string cortarTexto(const std::string& texto, int columnas) {
  if (columnas <= 0) return {};
  std::string r;
  int usadas = 0;
  for (char32_t c : puntosDeCodigo(texto)) {
    // Code points from 0x10000 up take two UTF-16 units, so with one column left such a character
    // ends the cut text.
    int ancho = c >= 0x10000 ? 2 : 1;
    if (usadas + ancho > columnas) break;
    usadas += ancho;
    agregarUtf8(r, c);
  }
  return r;
}

std::string lineaPar(std::string izquierda, std::string derecha, int columnas) {
  // One column is kept for the gap. With 32 columns and a right text of 9, the left gets 22 at
  // most.
  const int espacio = columnas - largo(derecha) - 1;
  if (largo(izquierda) > espacio) izquierda = cortarTexto(izquierda, std::max(0, espacio));
  // If the right text alone fills the width, the left is cut to nothing and one blank still goes
  // before it.
  const int blancos = std::max(1, columnas - largo(izquierda) - largo(derecha));
  return izquierda + std::string(blancos, ' ') + derecha;
}

std::string lineaCentrada(std::string texto, int columnas) {
  texto = cortarTexto(texto, columnas);
  // An odd spare column stays on the right: 13 characters in 32 columns get 9 blanks before them.
  const int blancos = std::max(0, (columnas - largo(texto)) / 2);
  return std::string(blancos, ' ') + texto;
}

std::vector<std::string> partirEnLineas(std::string texto, int columnas) {
  std::vector<std::string> palabras;
  std::string actual;
  for (char32_t c : puntosDeCodigo(texto)) {
    if (esBlanco(c)) {
      if (!actual.empty()) palabras.push_back(std::move(actual));
      // A moved-from string has no guaranteed content, so it is emptied before the next word.
      actual.clear();
    } else {
      agregarUtf8(actual, c);
    }
  }
  if (!actual.empty()) palabras.push_back(std::move(actual));

  std::vector<std::string> lineas;
  std::string linea;
  for (auto& p : palabras) {
    if (linea.empty()) linea = std::move(p);
    else if (largo(linea) + 1 + largo(p) <= columnas) linea += " " + p;
    else {
      lineas.push_back(std::move(linea));
      linea = std::move(p);
    }
  }
  if (!linea.empty()) lineas.push_back(std::move(linea));
  return lineas;
}

namespace {
// Reads exactly n digits and checks the bounds first, so callers may pass a start past the end. On
// failure valor may be unset or partial.
bool digitos(const std::string& t, std::size_t desde, std::size_t n, int& valor) {
  if (desde + n > t.size()) return false;
  valor = 0;
  for (std::size_t i = desde; i < desde + n; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    valor = valor * 10 + (t[i] - '0');
  }
  return true;
}

// Reads the moment the way the web view's Date does: a bare date is midnight UTC, a date
// and time without a zone is local time, and "Z" or an offset fixes the instant.
std::optional<std::time_t> leerMomento(const std::string& t) {
  std::tm partes{};
  int a, m, d;
  // The length test stands before the direct reads of t[4] and t[7], which it keeps in bounds.
  if (!digitos(t, 0, 4, a) || t.size() < 10 || t[4] != '-' || !digitos(t, 5, 2, m) || t[7] != '-' ||
      !digitos(t, 8, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
    return std::nullopt;
  partes.tm_year = a - 1900;
  partes.tm_mon = m - 1;
  partes.tm_mday = d;
  if (t.size() == 10) return segundosUtc(partes);

  int h, mi, s = 0;
  std::size_t i = 10;
  if ((t[i] != 'T' && t[i] != ' ') || !digitos(t, i + 1, 2, h) || t.size() < i + 6 || t[i + 3] != ':' ||
      !digitos(t, i + 4, 2, mi) || h > 24 || mi > 59)
    return std::nullopt;
  i += 6;
  if (i < t.size() && t[i] == ':') {
    if (!digitos(t, i + 1, 2, s) || s > 59) return std::nullopt;
    i += 3;
    // Fractions of a second are skipped, as the ticket prints only hours and minutes.
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
      ++i;
      while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    }
  }
  partes.tm_hour = h;
  partes.tm_min = mi;
  partes.tm_sec = s;
  if (i == t.size()) {
    // A value of -1 makes mktime work out whether daylight saving time applies at that moment.
    partes.tm_isdst = -1;
    return std::mktime(&partes);
  }
  long desfase = 0;
  if (t[i] == 'Z' || t[i] == 'z') {
    ++i;
  } else if (t[i] == '+' || t[i] == '-') {
    const int signo = t[i] == '-' ? -1 : 1;
    int oh, om = 0;
    if (!digitos(t, i + 1, 2, oh)) return std::nullopt;
    i += 3;
    // The colon and the minutes are optional: +05, +0530 and +05:30 are all read.
    if (i < t.size() && t[i] == ':') ++i;
    if (i < t.size()) {
      if (!digitos(t, i, 2, om)) return std::nullopt;
      i += 2;
    }
    desfase = signo * (oh * 3600L + om * 60L);
  }
  // Anything left after the zone makes the whole moment unreadable.
  if (i != t.size()) return std::nullopt;
  // Local time minus its offset is UTC: 10:00-06:00 has an offset of -21600 seconds and gives
  // 16:00.
  return segundosUtc(partes) - desfase;
}
}  // namespace

std::string fechaHoraTicket(std::optional<std::string> momento) {
  if (!momento || recortar(*momento).empty()) return "—";
  auto instante = leerMomento(recortar(*momento));
  if (!instante) return "—";
  auto partes = partesLocales(*instante);
  if (!partes) return "—";
  const std::tm& local = *partes;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                local.tm_hour, local.tm_min);
  return buf;
}

// A negative width would turn into a huge unsigned length, hence the floor of 0.
std::string separadorTicket(int columnas) { return std::string(std::max(0, columnas), '-'); }

std::string unirLineas(const std::vector<std::string>& lineas) {
  std::string r;
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    if (i) r += '\n';
    r += lineas[i];
  }
  return r;
}

}  // namespace nucleo
