/*
 * Reads JSON through a single cursor, p_, that only moves forward over the caller's text. Each
 * value reader skips white space, checks the grammar as it goes and leaves the cursor just past
 * what it consumed, so calls must follow the order of the text, with terminar last. Any mismatch
 * ends in falla, which throws. clave_ is scratch storage shared by escaped keys and skipped
 * strings, so what one leaves there lasts only until the next use.
 */
#include "comun/lector_json.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace nucleo {

namespace {
bool esDigito(char c) { return c >= '0' && c <= '9'; }

// Each branch adds one more continuation byte carrying 6 bits: U+00E9 gives 0xC3 0xA9. The caller
// has already joined or refused surrogates, so none arrives here.
void anadirUtf8(std::string& s, std::uint32_t c) {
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
}  // namespace

// Integers beyond 2^53 may be rounded here, as a double cannot hold them all.
double LectorJson::Numero::comoDouble() const { return como<double>(); }

LectorJson::LectorJson(std::string_view texto)
    : inicio_(texto.data()), p_(texto.data()), fin_(texto.data() + texto.size()) {}

const char* LectorJson::nombreDe(Clase c) {
  switch (c) {
    case Clase::nulo: return "null";
    case Clase::booleano: return "boolean";
    case Clase::numero: return "number";
    case Clase::texto: return "string";
    case Clase::objeto: return "object";
    case Clase::arreglo: return "array";
  }
  return "";
}

// The position is a byte offset from the start of the text, not a count of characters.
void LectorJson::falla(const char* que) const {
  throw std::invalid_argument("JSON inválido en la posición " + std::to_string(p_ - inicio_) + ": " + que);
}

// The grammar of JSON numbers; integers without fraction or exponent stay integers (signed
// when they fit, else unsigned when they fit, else double), as nlohmann::json reads them.
LectorJson::Numero LectorJson::numero() {
  espacios();
  const char* a = p_;
  const char* q = p_;
  if (q < fin_ && *q == '-') ++q;
  if (q >= fin_ || !esDigito(*q)) falla("número mal escrito");
  // A leading zero ends the integer part, so "012" reads as 0 and leaves "12" for the next check
  // to refuse.
  if (*q == '0') ++q;
  else while (q < fin_ && esDigito(*q)) ++q;
  bool real = false;
  if (q < fin_ && *q == '.') {
    real = true;
    ++q;
    if (q >= fin_ || !esDigito(*q)) falla("número mal escrito");
    while (q < fin_ && esDigito(*q)) ++q;
  }
  if (q < fin_ && (*q == 'e' || *q == 'E')) {
    real = true;
    ++q;
    if (q < fin_ && (*q == '+' || *q == '-')) ++q;
    if (q >= fin_ || !esDigito(*q)) falla("número mal escrito");
    while (q < fin_ && esDigito(*q)) ++q;
  }
  // The cursor moves only once the grammar holds, so a badly written number is reported at its
  // first character.
  p_ = q;
  // strtod and strtoll need a terminated text; numbers are short.
  char copia[64];
  std::string largo;
  const char* texto = copia;
  const std::size_t n = static_cast<std::size_t>(q - a);
  // Strictly less leaves room for the terminator: 63 characters fit, 64 go to the heap.
  if (n < sizeof copia) {
    std::memcpy(copia, a, n);
    copia[n] = '\0';
  } else {
    largo.assign(a, n);
    texto = largo.c_str();
  }
  Numero r;
  if (!real) {
    // strtoll and strtoull set errno on overflow but do not clear it on success. On overflow the
    // code falls through to double: 9223372036854775808 still fits as unsigned, while
    // 18446744073709551616 becomes a double.
    errno = 0;
    char* fin = nullptr;
    if (*texto == '-') {
      long long v = std::strtoll(texto, &fin, 10);
      if (errno == 0) {
        r.tipo = Numero::Tipo::entero;
        r.entero = v;
        return r;
      }
    } else {
      unsigned long long v = std::strtoull(texto, &fin, 10);
      if (errno == 0) {
        if (v <= static_cast<unsigned long long>(INT64_MAX)) {
          r.tipo = Numero::Tipo::entero;
          r.entero = static_cast<std::int64_t>(v);
        } else {
          r.tipo = Numero::Tipo::sinSigno;
          r.sinSigno = v;
        }
        return r;
      }
    }
  }
  r.tipo = Numero::Tipo::real;
  r.real = std::strtod(texto, nullptr);
  // 1e400 overflows to infinity and is refused; a value too small for a double is not.
  if (!std::isfinite(r.real)) falla("número fuera de rango");
  return r;
}

void LectorJson::leerTextoEn(std::string& destino) {
  esperar('"');
  destino.clear();
  for (;;) {
    const char* q = p_;
    while (q < fin_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20) ++q;
    // Plain stretches are copied in one append; bytes from 0x80 up pass through unchanged.
    destino.append(p_, q);
    p_ = q;
    if (p_ >= fin_) falla("texto sin cerrar");
    if (*p_ == '"') {
      ++p_;
      return;
    }
    // The scan stops only at a quote, a backslash or a byte below 0x20, so what is left here is a
    // control character.
    if (*p_ != '\\') falla("carácter de control en un texto");
    ++p_;
    if (p_ >= fin_) falla("texto sin cerrar");
    const char e = *p_++;
    switch (e) {
      case '"': destino += '"'; break;
      case '\\': destino += '\\'; break;
      case '/': destino += '/'; break;
      case 'b': destino += '\b'; break;
      case 'f': destino += '\f'; break;
      case 'n': destino += '\n'; break;
      case 'r': destino += '\r'; break;
      case 't': destino += '\t'; break;
      case 'u': {
        auto hex4 = [&]() -> std::uint32_t {
          // Checked once up front, so the loop can read four bytes without testing the end again.
          if (fin_ - p_ < 4) falla("escape \\u incompleto");
          std::uint32_t v = 0;
          for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            v <<= 4;
            if (esDigito(c)) v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else falla("escape \\u mal escrito");
          }
          return v;
        };
        std::uint32_t c = hex4();
        if (c >= 0xD800 && c <= 0xDBFF) {
          if (fin_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') falla("sustituto sin pareja");
          p_ += 2;
          const std::uint32_t bajo = hex4();
          if (bajo < 0xDC00 || bajo > 0xDFFF) falla("sustituto sin pareja");
          // Joins both halves into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
          // 0x1F600.
          c = 0x10000 + ((c - 0xD800) << 10) + (bajo - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
          falla("sustituto sin pareja");
        }
        anadirUtf8(destino, c);
        break;
      }
      default: falla("escape desconocido");
    }
  }
}

std::string LectorJson::texto() {
  std::string s;
  leerTextoEn(s);
  return s;
}

// The result starts after leading white space, which clase() skips, and points into the original
// text, so it is valid only while that text lives. Skipping still checks the whole value's
// grammar.
std::string_view LectorJson::crudo() {
  const Clase c = clase();
  const char* a = p_;
  // saltar comes back here for each nested value, so scalars count as a level too: 512 open levels
  // pass and the next one throws.
  Nivel nivel(*this);
  switch (c) {
    case Clase::nulo: nulo(); break;
    case Clase::booleano: booleano(); break;
    case Clase::numero: numero(); break;
    // Decoded only to check it; clave_ lends its storage and the content is dropped.
    case Clase::texto: leerTextoEn(clave_); break;
    case Clase::arreglo: {
      abrirArreglo();
      bool primero = true;
      while (siguienteElemento(primero)) saltar();
      break;
    }
    case Clase::objeto: {
      abrirObjeto();
      bool primero = true;
      std::string_view k;
      while (siguienteClave(primero, k)) saltar();
      break;
    }
  }
  return std::string_view(a, static_cast<std::size_t>(p_ - a));
}

// siguienteClave leaves the cursor on the opening quote, so the key is read again from its start.
// The view points into clave_: copy it before reading another escaped key or skipping a value.
std::string_view LectorJson::claveConEscapes() {
  leerTextoEn(clave_);
  return clave_;
}

void LectorJson::terminar() {
  espacios();
  if (p_ != fin_) falla("sobra texto tras el valor");
}

}  // namespace nucleo
