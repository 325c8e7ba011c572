/*
 * Holds two kinds of name rule. A free-form file name is repaired: nombreSeguro replaces what does
 * not fit, and partirNombre with nombreNumerado builds a numbered variant that keeps the
 * extension. Backup keys and archive names are refused instead of repaired, since they become path
 * components as they stand.
 */
#include "comandos/nombres.hpp"

#include "comun/texto.hpp"
#include "plataforma/plataforma.hpp"

namespace tandara {

std::string nombreSeguro(std::string_view nombre) {
  std::string seguro;
  for (char32_t c : nucleo::puntosDeCodigo(nombre)) {
    // U+FFFD, Unicode's replacement character, becomes "_" whatever esLetraODigito says of it.
    const bool queda = c == ' ' || c == '-' || c == '.' || c == '_' ||
                       (c != 0xFFFD && esLetraODigito(c));
    if (queda) {
      nucleo::agregarUtf8(seguro, c);
    } else {
      seguro.push_back('_');
    }
  }
  return seguro.empty() ? "archivo.xlsx" : seguro;
}

NombrePartido partirNombre(std::string_view nombre) {
  auto punto = nombre.rfind('.');
  // "informe.v2.xlsx" splits into "informe.v2" and ".xlsx"; ".perfil" and "informe." stay whole.
  if (punto == std::string_view::npos || punto == 0 || punto + 1 == nombre.size())
    return {std::string(nombre), ""};
  return {std::string(nombre.substr(0, punto)), std::string(nombre.substr(punto))};
}

std::string nombreNumerado(const NombrePartido& partes, int n) {
  return partes.raiz + " (" + std::to_string(n) + ")" + partes.extension;
}

bool claveDeNegocioValida(std::string_view clave) {
  // With a leading "." refused here and separators refused below, keys such as ".." or "a/b"
  // cannot lead out of the parent folder.
  if (clave.empty() || clave.size() > 120 || clave.front() == '.') return false;
  for (unsigned char c : clave) {
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ascii && c != '-' && c != '.' && c != '_') return false;
  }
  return true;
}

bool nombreDeRespaldoValido(std::string_view nombre) {
  return claveDeNegocioValida(nombre) && nombre.starts_with("respaldo_") && nombre.ends_with(".zip");
}

bool esRespaldoListado(std::string_view nombre) {
  // Looser than nombreDeRespaldoValido: "respaldo_mi copia.zip", with its space, is listed and
  // pruned although it could not be saved under that name.
  return nombre.size() > 8 && nombre.starts_with("respaldo_") && nombre.ends_with(".zip");
}

}  // namespace tandara
