/*
 * Cleans and checks what a person types to sign in and builds the sign-in address from it. Codes
 * and user names go through the same trimming and lower-casing, so differences of case or outer
 * spaces lead to one address. The check functions return a message for the user, or nothing when
 * the input passes.
 */
#include "identidad/acceso.hpp"

#include "comun/texto.hpp"

#include <cctype>

namespace nucleo {

namespace {
// Each thread has its own copy, which starts with the defaults, so fijarAjustesDeAcceso must run
// on the thread that later builds addresses.
thread_local AjustesDeAcceso ajustes;

bool esAlfanumericoMinuscula(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
}  // namespace

void fijarAjustesDeAcceso(std::optional<std::string> dominio, std::optional<std::string> sufijo) {
  // An absent or empty value restores the default instead of keeping the earlier setting.
  ajustes.dominio = dominio && !dominio->empty() ? *dominio : DOMINIO_DE_ACCESO_POR_OMISION;
  ajustes.sufijo = sufijo && !sufijo->empty() ? *sufijo : SUFIJO_DE_CONTRASENA_POR_OMISION;
}

AjustesDeAcceso ajustesDeAcceso() { return ajustes; }

std::string normalizarCodigo(std::string codigo) { return minusculas(recortar(codigo)); }
std::string normalizarUsuario(std::string usuario) { return minusculas(recortar(usuario)); }

std::string correoDeAcceso(std::string codigo, std::string usuario) {
  return normalizarUsuario(usuario) + "+" + normalizarCodigo(codigo) + "@" + ajustes.dominio;
}

std::optional<std::string> validarUsuario(std::string usuario) {
  const std::string u = normalizarUsuario(usuario);
  // ^[a-z0-9]+([._-][a-z0-9]+)*$ with 2 to 40 characters.
  bool valido = u.size() >= 2 && u.size() <= 40 && esAlfanumericoMinuscula(u.front()) &&
                esAlfanumericoMinuscula(u.back());
  for (std::size_t i = 0; valido && i < u.size(); ++i) {
    char c = u[i];
    if (esAlfanumericoMinuscula(c)) continue;
    bool separador = c == '.' || c == '_' || c == '-';
    // Both neighbours exist because the two ends were already found alphanumeric; a.b passes and
    // a..b fails.
    valido = separador && esAlfanumericoMinuscula(u[i - 1]) && esAlfanumericoMinuscula(u[i + 1]);
  }
  if (valido) return std::nullopt;
  return "El usuario lleva de 2 a 40 letras minúsculas o números, sin espacios ni acentos (puede usar "
         "punto, guion o guion bajo en medio).";
}

std::optional<std::string> validarContrasena(std::string contrasena, std::string repeticion) {
  if (largoUtf16(contrasena) < 8) return "La contraseña debe tener al menos 8 caracteres.";
  if (contrasena != repeticion) return "Las dos contraseñas no coinciden.";
  return std::nullopt;
}

std::string contrasenaParaServicio(std::string contrasena) {
  return largoUtf16(contrasena) < 6 ? contrasena + ajustes.sufijo : contrasena;
}

std::string formatoCodigoInvitacion(std::string texto) {
  std::string limpio;
  for (char c : texto) {
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
      limpio += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (limpio.size() == 8) break;
  }
  // Five to eight characters get a hyphen after the fourth, so ab12 cd3 becomes AB12-CD3; up to
  // four stay without one.
  if (limpio.size() > 4) limpio.insert(4, "-");
  return limpio;
}

}  // namespace nucleo
