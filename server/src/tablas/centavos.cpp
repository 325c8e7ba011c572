/*
 * Reads decimal text, with optional sign, point and exponent, into whole cents using digit strings
 * rather than floating point, so no binary rounding enters. What falls below a cent is floored and
 * reported through exacto.
 */
#include "tablas/centavos.hpp"

#include <cctype>

namespace nube {

LecturaCentavos leerCentavos(const std::string& t, CentavosLeidos& salida) {
  std::size_t i = 0;
  bool negativo = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
  std::string digitos;
  long fraccion = 0;
  bool punto = false, alguno = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      alguno = true;
      if (!(digitos.empty() && c == '0')) digitos += c;  // leading zeros carry nothing
      // Dropped zeros after the point still count: "0.05" gives digits 5 and fraccion 2, so k is 0
      // and the result 5 cents.
      if (punto) ++fraccion;
    } else if (c == '.' && !punto) {
      punto = true;
    } else {
      break;
    }
  }
  if (!alguno) return LecturaCentavos::invalida;
  long exponente = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool expNegativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegativo = t[i++] == '-';
    if (i >= t.size()) return LecturaCentavos::invalida;
    for (; i < t.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(t[i]))) return LecturaCentavos::invalida;
      // Growth stops below a million, which prevents overflow while the remaining characters are
      // still checked.
      if (exponente < 100000) exponente = exponente * 10 + (t[i] - '0');
    }
    if (expNegativo) exponente = -exponente;
  }
  if (i != t.size()) return LecturaCentavos::invalida;
  // An invalid text leaves salida untouched; an out-of-range one leaves it reset.
  salida = {};
  if (digitos.empty()) return LecturaCentavos::valida;  // zero, however written
  // value = digitos × 10^(exponente − fraccion); cents = digitos × 10^k
  long k = exponente - fraccion + 2;
  std::string entero;
  bool resto = false;
  if (k >= 0) {
    // Checked before the zeros are appended, so a huge exponent never builds a huge string.
    // Nineteen digits always fit the unsigned 64-bit conversion below.
    if (static_cast<long>(digitos.size()) + k > 19) return LecturaCentavos::fueraDeRango;
    entero = digitos + std::string(static_cast<std::size_t>(k), '0');
  } else {
    long quitar = -k;
    if (quitar >= static_cast<long>(digitos.size())) {
      entero = "0";
      resto = true;  // digitos is not empty and has no leading zero, so it is not zero
    } else {
      entero = digitos.substr(0, digitos.size() - static_cast<std::size_t>(quitar));
      for (std::size_t j = entero.size(); j < digitos.size(); ++j) resto = resto || digitos[j] != '0';
    }
  }
  if (entero.size() > 19) return LecturaCentavos::fueraDeRango;
  unsigned long long n = std::stoull(entero);
  if (n >= static_cast<unsigned long long>(CENTAVOS_MAXIMOS)) return LecturaCentavos::fueraDeRango;
  auto v = static_cast<std::int64_t>(n);
  salida.exacto = !resto;
  // Floors toward minus infinity: "12.345" gives 1234 and "-12.345" gives -1235, both inexact.
  salida.piso = negativo ? (resto ? -v - 1 : -v) : v;
  return LecturaCentavos::valida;
}

}  // namespace nube
