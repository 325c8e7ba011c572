#pragma once
// A pull reader over JSON text: the caller asks for the next value as the type it expects,
// so arguments are read in one pass straight into records (comun/lectura.hpp) with no
// document tree in between. Numbers are kept as nlohmann::json keeps them (integer,
// unsigned or double), so both readers give the same values.
#include <cstdint>
#include <string>
#include <string_view>

namespace nucleo {

class LectorJson {
 public:
  enum class Clase { nulo, booleano, numero, texto, objeto, arreglo };

  struct Numero {
    enum class Tipo { entero, sinSigno, real } tipo = Tipo::entero;
    std::int64_t entero = 0;
    std::uint64_t sinSigno = 0;
    double real = 0;
    double comoDouble() const;
    template <typename T> T como() const {
      return tipo == Tipo::entero ? static_cast<T>(entero)
             : tipo == Tipo::sinSigno ? static_cast<T>(sinSigno) : static_cast<T>(real);
    }
  };

  explicit LectorJson(std::string_view texto);

  // The kind of the next value (white space skipped); throws at the end of the text.
  Clase clase() {
    espacios();
    if (p_ < fin_) {
      switch (*p_) {
        case 'n': return Clase::nulo;
        case 't': case 'f': return Clase::booleano;
        case '"': return Clase::texto;
        case '{': return Clase::objeto;
        case '[': return Clase::arreglo;
        default: if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Clase::numero;
      }
    }
    falla(p_ < fin_ ? "valor desconocido" : "el texto termina antes de un valor");
  }
  void nulo() {
    espacios();
    if (fin_ - p_ < 4 || p_[0] != 'n' || p_[1] != 'u' || p_[2] != 'l' || p_[3] != 'l') falla("se esperaba null");
    p_ += 4;
  }
  bool booleano() {
    espacios();
    if (fin_ - p_ >= 4 && p_[0] == 't' && p_[1] == 'r' && p_[2] == 'u' && p_[3] == 'e') {
      p_ += 4;
      return true;
    }
    if (fin_ - p_ >= 5 && p_[0] == 'f' && p_[1] == 'a' && p_[2] == 'l' && p_[3] == 's' && p_[4] == 'e') {
      p_ += 5;
      return false;
    }
    falla("se esperaba true o false");
  }
  Numero numero();
  std::string texto();
  // The same, into an existing text (its storage is reused).
  void textoEn(std::string& destino) { leerTextoEn(destino); }
  // Skips the next value and gives back its text, for the few readers that need a tree.
  std::string_view crudo();
  void saltar() { crudo(); }

  // Arrays: `while (l.siguienteElemento(primero))` after abrirArreglo().
  void abrirArreglo() { esperar('['); }
  bool siguienteElemento(bool& primero) {
    espacios();
    if (p_ < fin_ && *p_ == ']') {
      ++p_;
      return false;
    }
    if (!primero) esperar(',');
    primero = false;
    return true;
  }
  // Objects: `while (l.siguienteClave(primero, clave))` after abrirObjeto(); then read or skip the value.
  void abrirObjeto() { esperar('{'); }
  bool siguienteClave(bool& primero, std::string_view& clave) {
    espacios();
    if (p_ < fin_ && *p_ == '}') {
      ++p_;
      return false;
    }
    if (!primero) esperar(',');
    primero = false;
    espacios();
    if (p_ >= fin_ || *p_ != '"') falla("se esperaba una clave");
    // Most keys have no escapes: they are read in place.
    const char* a = p_ + 1;
    const char* q = a;
    while (q < fin_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20) ++q;
    if (q < fin_ && *q == '"') {
      clave = std::string_view(a, static_cast<std::size_t>(q - a));
      p_ = q + 1;
    } else {
      clave = claveConEscapes();
    }
    esperar(':');
    return true;
  }

  // Only white space may remain.
  void terminar();

  static const char* nombreDe(Clase c);

  // Counts one level of arrays and objects while it lives; past the limit, the text is
  // refused, so no text can exhaust the stack.
  class Nivel {
   public:
    explicit Nivel(LectorJson& l) : l_(l) {
      if (++l_.profundidad_ > 512) l_.falla("demasiados niveles anidados");
    }
    ~Nivel() { --l_.profundidad_; }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;

   private:
    LectorJson& l_;
  };

 private:
  [[noreturn]] void falla(const char* que) const;
  void espacios() {
    while (p_ < fin_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  void esperar(char c) {
    espacios();
    if (p_ >= fin_ || *p_ != c) falla("falta un signo");
    ++p_;
  }
  std::string_view claveConEscapes();
  void leerTextoEn(std::string& destino);

  const char* inicio_;
  const char* p_;
  const char* fin_;
  std::string clave_;  // a key that needed unescaping
  int profundidad_ = 0;  // of the value being skipped, bounded so no text can exhaust the stack
};

}  // namespace nucleo
