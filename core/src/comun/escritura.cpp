#include "comun/escritura.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nucleo::escritura {

namespace {

// Bytes copied as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlanos = [] {
  std::array<bool, 256> t{};
  for (int b = 0x20; b < 0x80; ++b) t[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
  return t;
}();

// How many bytes from `p` are plain, eight at a time: a byte below 0x20, the quote, the
// backslash or one with its high bit set stops the run. The lowest flagged byte of a word is
// always a true stop (a borrow only carries upward), and on a little-endian machine it is the
// first in memory.
std::size_t tramoPlano(const char* p, std::size_t n) {
  std::size_t j = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t unos = 0x0101010101010101ULL, altos = 0x8080808080808080ULL;
    const auto cero = [&](std::uint64_t x) { return (x - unos) & ~x & altos; };
    for (; j + 8 <= n; j += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + j, 8);
      const std::uint64_t marca = ((w - unos * 0x20) & ~w & altos) | cero(w ^ (unos * '"')) | cero(w ^ (unos * '\\')) | (w & altos);
      if (marca) return j + static_cast<std::size_t>(std::countr_zero(marca) >> 3);
    }
  }
  while (j < n && kPlanos[static_cast<unsigned char>(p[j])]) ++j;
  return j;
}

// Length of the well-formed UTF-8 sequence starting at `i` (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF), 0 when it is not one.
std::size_t largoUtf8(std::string_view t, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const auto cont = [&](std::size_t k, unsigned char bajo = 0x80, unsigned char alto = 0xBF) {
    return k < t.size() && b(k) >= bajo && b(k) <= alto;
  };
  const unsigned char c = b(i);
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c == 0xE0) return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(i + 1) && cont(i + 2) ? 3 : 0;
  if (c == 0xED) return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
  if (c == 0xF0) return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
  if (c == 0xF4) return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
  return 0;
}

}  // namespace

void texto(std::string& salida, std::string_view t) {
  const std::size_t inicio = salida.size();
  salida += '"';
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n) {
    const std::size_t j = i + tramoPlano(t.data() + i, n - i);
    salida.append(t.data() + i, j - i);
    if (j == n) break;
    const unsigned char c = static_cast<unsigned char>(t[j]);
    if (c >= 0x80) {
      const std::size_t largo = largoUtf8(t, j);
      if (largo == 0) {
        // Bytes that are not UTF-8 are rare (nothing the service stores on its own makes
        // them): the whole text is written again the general way, with its replacements.
        salida.resize(inicio);
        salida += Json(std::string(t)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
      }
      salida.append(t.data() + j, largo);
      i = j + largo;
      continue;
    }
    switch (c) {
      case '"': salida += "\\\""; break;
      case '\\': salida += "\\\\"; break;
      case '\b': salida += "\\b"; break;
      case '\t': salida += "\\t"; break;
      case '\n': salida += "\\n"; break;
      case '\f': salida += "\\f"; break;
      case '\r': salida += "\\r"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char u[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        salida.append(u, sizeof u);
      }
    }
    i = j + 1;
  }
  salida += '"';
}

void real(std::string& out, double x) {
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  char b[64];
  char* fin = ::nlohmann::detail::to_chars(b, b + sizeof b, x);
  out.append(b, fin);
}

}  // namespace nucleo::escritura
