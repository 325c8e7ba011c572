#include "importacion/csv.hpp"

#include "comun/texto.hpp"

#include <algorithm>

namespace nucleo {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes map to the C1 control of the
// same number, as the web platform's decoder does.
constexpr char32_t CP1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                 0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool esUtf8Valido(const std::vector<std::uint8_t>& b) {
  for (std::size_t i = 0; i < b.size();) {
    const std::uint8_t c = b[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    std::uint32_t v, minimo;
    if ((c & 0xE0) == 0xC0) n = 2, v = c & 0x1F, minimo = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, v = c & 0x0F, minimo = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, v = c & 0x07, minimo = 0x10000;
    else return false;
    if (i + n > b.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) return false;
      v = (v << 6) | (b[i + k] & 0x3F);
    }
    if (v < minimo || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

}  // namespace

std::string textoDeCsv(const std::vector<std::uint8_t>& bytes) {
  std::string t;
  if (esUtf8Valido(bytes)) {
    t.assign(bytes.begin(), bytes.end());
  } else {
    t.reserve(bytes.size() + bytes.size() / 8);
    for (std::uint8_t b : bytes) agregarUtf8(t, b >= 0x80 && b < 0xA0 ? CP1252[b - 0x80] : char32_t(b));
  }
  if (t.starts_with("\xEF\xBB\xBF")) t.erase(0, 3);
  return t;
}

char delimitadorCsv(const std::string& texto) {
  const std::string linea = texto.substr(0, texto.find_first_of("\r\n"));
  const auto cuantos = [&](char c) { return std::count(linea.begin(), linea.end(), c); };
  char d = ',';
  if (cuantos(';') > cuantos(d)) d = ';';
  if (cuantos('\t') > cuantos(d)) d = '\t';
  if (cuantos(',') > cuantos(d)) d = ',';
  return d;
}

std::vector<std::vector<std::string>> leerCsv(std::vector<std::uint8_t> bytes) {
  const std::string t = textoDeCsv(bytes);
  const char d = delimitadorCsv(t);
  std::vector<std::vector<std::string>> filas;
  std::vector<std::string> fila;
  std::string campo;
  bool enCurso = false;        // something of the current row has been read
  bool inicioDeCampo = true;   // nothing of the current field has been read
  const auto cerrarFila = [&] {
    fila.push_back(std::move(campo));
    filas.push_back(std::move(fila));
    campo.clear();
    fila.clear();
    enCurso = false;
    inicioDeCampo = true;
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '"' && inicioDeCampo) {
      // A quoted field: up to the next lone quotation mark; "" stands for one.
      enCurso = true;
      inicioDeCampo = false;
      for (++i; i < t.size(); ++i) {
        if (t[i] != '"') campo += t[i];
        else if (i + 1 < t.size() && t[i + 1] == '"') campo += '"', ++i;
        else break;
      }
      continue;
    }
    if (c == d) {
      fila.push_back(std::move(campo));
      campo.clear();
      enCurso = true;
      inicioDeCampo = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      cerrarFila();
    } else {
      campo += c;
      enCurso = true;
      inicioDeCampo = false;
    }
  }
  if (enCurso) cerrarFila();
  return filas;
}

}  // namespace nucleo
