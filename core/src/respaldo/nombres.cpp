/*
 * Reduces a business code to a key of plain ASCII, builds archive names from it and reads the date
 * back out of such names, so the ending nombreRespaldo writes must keep the shape fechaDeRespaldo
 * tests.
 */
#include "respaldo/nombres.hpp"

#include "comun/texto.hpp"
#include "importacion/plegado.hpp"

namespace nucleo {

std::string claveNegocio(std::string codigo) {
  const std::string plano = minusculas(sinMarcas(codigo));
  std::string clave;
  bool enCorrida = false;
  for (char32_t c : puntosDeCodigo(plano)) {
    const bool propio = (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-';
    if (propio) {
      clave += static_cast<char>(c);
      enCorrida = false;
    } else if (!enCorrida) {
      // Only the first character of a foreign run adds a hyphen: "a &b" gives "a-b".
      clave += '-';
      enCorrida = true;
    }
  }
  const auto inicio = clave.find_first_not_of('-');
  if (inicio == std::string::npos) return "negocio";
  // The key is pure ASCII by now, so cutting at 60 bytes cannot split a character.
  clave = clave.substr(inicio, clave.find_last_not_of('-') - inicio + 1).substr(0, 60);
  return clave;
}

std::string nombreRespaldo(std::string codigo, std::string hoy) {
  return "respaldo_" + claveNegocio(codigo) + "_" + hoy + ".zip";
}

std::optional<std::string> fechaDeRespaldo(std::string nombre) {
  // "_" + YYYY-MM-DD + ".zip" at the very end.
  constexpr std::size_t largo = 1 + 10 + 4;
  if (nombre.size() < largo || !nombre.ends_with(".zip")) return std::nullopt;
  const std::string_view cola(nombre.data() + nombre.size() - largo, largo);
  if (cola[0] != '_') return std::nullopt;
  // Index 0 is the underscore, which puts the date's own hyphens at 5 and 8.
  for (std::size_t i = 1; i <= 10; ++i) {
    const char c = cola[i];
    const bool guion = i == 5 || i == 8;
    if (guion ? c != '-' : (c < '0' || c > '9')) return std::nullopt;
  }
  return std::string(cola.substr(1, 10));
}

}  // namespace nucleo
