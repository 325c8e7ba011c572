/*
 * Turns amounts into display text and typed text back into amounts, and rounds them to cents.
 * Formatting runs from a currency's symbol and spacing to the digits of dosDecimales;
 * formatoMoneda takes the currency last set by fijarMoneda on the same thread. Reading strips
 * symbols and separators first and converts only what is then a plain decimal number.
 */
#include "dinero/moneda.hpp"

#include "comun/texto.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nucleo {

namespace {
// Maps capital letters A to Z to the regional indicator symbols that make up a flag: 'M' is 12
// past 'A', giving 0x1F1F2. Other characters would fall outside that block.
std::string bandera(const char* letras) {
  std::string s;
  for (const char* c = letras; *c; ++c) agregarUtf8(s, 0x1F1E6 + (*c - 'A'));
  return s;
}

// Starts as the first row of the table, MXN, on every thread; a change made on one thread is not
// seen by the others.
thread_local Moneda actual = monedas().front();

// Digits of |monto| with two decimals, halves up on the exact decimal value.
std::string dosDecimales(double valor) {
  // The largest double has 309 integer digits, so with the point and 60 decimals the text fits.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.60f", std::fabs(valor));
  std::string s = buf;
  auto punto = s.find('.');
  std::string entero = s.substr(0, punto);
  std::string dec = s.substr(punto + 1, 2);
  // The third decimal of the printed expansion decides: 0.125 gives 0.13, while 1.005, held as
  // 1.00499..., gives 1.00.
  bool subir = s.size() > punto + 3 && s[punto + 3] >= '5';
  if (subir) {
    // The carry runs over the digits without the point: 9.999 gives "999", then "000", then
    // "1000", split again as 10 and 00.
    std::string todo = entero + dec;
    int i = static_cast<int>(todo.size()) - 1;
    while (i >= 0 && todo[i] == '9') todo[i--] = '0';
    if (i < 0) todo.insert(todo.begin(), '1');
    else ++todo[i];
    entero = todo.substr(0, todo.size() - 2);
    dec = todo.substr(todo.size() - 2);
  }
  std::string agrupado;
  int n = static_cast<int>(entero.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) agrupado += ',';
    agrupado += entero[i];
  }
  return agrupado + "." + dec;
}

// The whole text must match, so "inf", "nan" and hexadecimal, which strtod would accept, are
// refused. "5." and ".5" pass; "." does not.
bool esNumeroDecimal(const std::string& t) {
  std::size_t i = 0, n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digitos = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digitos;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digitos;
  }
  if (digitos == 0) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exp = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exp;
    if (exp == 0) return false;
  }
  return i == n;
}

void quitarTodas(std::string& s, const std::string& patron) {
  for (auto p = s.find(patron); p != std::string::npos; p = s.find(patron)) s.erase(p, patron.size());
}
}  // namespace

std::vector<Moneda> monedas() {
  return {
      {"MXN", "$", "Peso mexicano ($ MXN)", bandera("MX"), false},
      {"USD", "$", "Dólar estadounidense ($ USD)", bandera("US"), false},
      {"EUR", "€", "Euro (€ EUR)", bandera("EU"), false},
      {"COP", "$", "Peso colombiano ($ COP)", bandera("CO"), false},
      {"PEN", "S/", "Sol peruano (S/ PEN)", bandera("PE"), true},
      {"GTQ", "Q", "Quetzal guatemalteco (Q GTQ)", bandera("GT"), false},
      {"HNL", "L", "Lempira hondureño (L HNL)", bandera("HN"), false},
      {"CLP", "$", "Peso chileno ($ CLP)", bandera("CL"), false},
      {"ARS", "$", "Peso argentino ($ ARS)", bandera("AR"), false},
      {"BOB", "Bs", "Boliviano (Bs BOB)", bandera("BO"), true},
  };
}

Moneda buscarMoneda(std::optional<std::string> codigo) {
  auto tabla = monedas();
  // A missing or unknown code falls back to the first row.
  if (codigo) {
    std::string c = mayusculas(recortar(*codigo));
    for (const auto& m : tabla)
      if (m.codigo == c) return m;
  }
  return tabla.front();
}

void fijarMoneda(std::optional<std::string> codigo) { actual = buscarMoneda(codigo); }

Moneda monedaActual() { return actual; }

std::string formatoMonedaEn(double monto, const Moneda& moneda) {
  if (!std::isfinite(monto)) monto = 0;
  std::string signo = monto < 0 ? "-" : "";
  return signo + moneda.simbolo + (moneda.espacio ? " " : "") + dosDecimales(monto);
}

std::string formatoMoneda(const Json& monto) { return formatoMonedaEn(numeroDe(monto), actual); }

std::optional<double> leerImporte(std::string texto) {
  // These go before the loop below because it works byte by byte and could not match a symbol of
  // several bytes.
  for (const char* p : {"S/", "Bs", "US", "€", "\u00A0", "\u202F"}) quitarTodas(texto, p);
  std::string resto;
  for (char c : texto) {
    // Commas are dropped as thousands separators: "US$1,200.50" reads as 1200.5, and "12,50" as
    // 1250.
    if (c == '$' || c == ',' || c == 'Q' || c == 'L' || std::isspace(static_cast<unsigned char>(c))) continue;
    resto += c;
  }
  if (resto.empty() || !esNumeroDecimal(resto)) return std::nullopt;
  double v = std::strtod(resto.c_str(), nullptr);
  // A valid text can still overflow, as "1e999" does.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

double redondear(double monto) {
  // Math.round semantics: the nearest integer, halves towards +infinity.
  double y = monto * 100;
  // floor plus a half test sends halves upwards for negatives too: 0.125 gives 0.13 and -0.125
  // gives -0.12.
  double r = std::floor(y);
  if (y - r >= 0.5) r += 1;
  return r / 100 + 0.0;  // never -0
}

std::optional<double> diferenciaContada(std::optional<double> contado, double registrado) {
  // Nothing counted differs from a count of zero, which yields minus the registered amount.
  if (!contado) return std::nullopt;
  return redondear(*contado - registrado);
}

// The product can fall just short of a whole number (0.29 * 100 is 28.999...), so llround is
// needed; a cast would give 28.
long long aCentavos(double monto) { return std::llround(redondear(monto) * 100); }

double deCentavos(long long centavos) { return static_cast<double>(centavos) / 100; }

}  // namespace nucleo
