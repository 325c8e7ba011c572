/*
 * Works on UTF-8 text by decoding it to code points, changing or counting those, and encoding the
 * result again. Trimming, case changes and length all start from puntosDeCodigo, so they treat
 * malformed bytes alike: each replaced byte becomes U+FFFD, even where nothing else changes. No
 * state is kept between calls.
 */
#include "comun/texto.hpp"

namespace nucleo {

namespace {
bool esEspacio(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0 || c == 0xFEFF || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

char32_t aMinuscula(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178) {
    // In these ranges the capital is the even code and its small letter the next one; elsewhere in
    // the block the capital is odd, as with 0x141 and 0x142.
    bool parEnPar = (c < 0x138) || (c > 0x149 && c < 0x178);
    if (parEnPar ? (c % 2 == 0) : (c % 2 == 1)) return c + 1;
  }
  // The small form of this letter lies outside the block, at 0xFF, so the pair rule cannot reach
  // it.
  if (c == 0x178) return 0xFF;
  return c;
}

// Maps one code point to one, so letters without a single capital here, such as 0xDF, stay as they
// are.
char32_t aMayuscula(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    bool parEnPar = (c < 0x138) || (c > 0x149 && c < 0x178);
    if (parEnPar ? (c % 2 == 1) : (c % 2 == 0 && c != 0x178)) return c - 1;
  }
  return c;
}
}  // namespace

std::vector<char32_t> puntosDeCodigo(std::string_view t) {
  std::vector<char32_t> r;
  r.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    unsigned char b = static_cast<unsigned char>(t[i]);
    // The top bits of the first byte give the length; 0 marks a byte that cannot start a
    // character.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > t.size()) {
      r.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask drops the length bits: 0xC3 0xA9 keeps 3, then (3 << 6) | 0x29 gives 0xE9.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    bool valido = true;
    for (int k = 1; k < n; ++k) {
      unsigned char s = static_cast<unsigned char>(t[i + k]);
      if ((s >> 6) != 2) valido = false;
      c = (c << 6) | (s & 0x3F);
    }
    if (!valido) {
      r.push_back(0xFFFD);
      // Only the first byte is consumed, so 0xC3 0x41 gives U+FFFD and then "A".
      ++i;
      continue;
    }
    r.push_back(c);
    i += n;
  }
  return r;
}

void agregarUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string aUtf8(const std::vector<char32_t>& puntos) {
  std::string s;
  s.reserve(puntos.size());
  for (char32_t c : puntos) agregarUtf8(s, c);
  return s;
}

// Text that is all white space leaves a equal to b and gives an empty string.
std::string recortar(std::string_view texto) {
  auto p = puntosDeCodigo(texto);
  std::size_t a = 0, b = p.size();
  while (a < b && esEspacio(p[a])) ++a;
  while (b > a && esEspacio(p[b - 1])) --b;
  return aUtf8(std::vector<char32_t>(p.begin() + a, p.begin() + b));
}

std::string minusculas(std::string_view texto) {
  auto p = puntosDeCodigo(texto);
  for (auto& c : p) c = aMinuscula(c);
  return aUtf8(p);
}

std::string mayusculas(std::string_view texto) {
  auto p = puntosDeCodigo(texto);
  for (auto& c : p) c = aMayuscula(c);
  return aUtf8(p);
}

std::size_t largoUtf16(std::string_view texto) {
  std::size_t n = 0;
  // Code points from 0x10000 up take a surrogate pair in UTF-16, so U+1F600 counts as 2.
  for (char32_t c : puntosDeCodigo(texto)) n += c >= 0x10000 ? 2 : 1;
  return n;
}

}  // namespace nucleo
