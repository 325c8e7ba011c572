/*
 * Masks the password in a PostgreSQL connection string with *** and keeps the text around it.
 * sinContrasena works on a copy and first tells the two forms apart by their prefix. In a URI it
 * masks the user information and then the query's parameters; other text is scanned as key=value
 * pairs.
 */
#include "comun/secretos.hpp"

#include <cctype>

namespace nube {

namespace {

bool esUri(const std::string& t) {
  return t.rfind("postgresql://", 0) == 0 || t.rfind("postgres://", 0) == 0;
}

// password=… inside a URI's query: up to the next '&' or '#'.
std::string ocultarEnConsulta(std::string t, std::size_t desde) {
  for (std::size_t i = t.find("password=", desde); i != std::string::npos; i = t.find("password=", i + 1)) {
    if (i > desde && t[i - 1] != '?' && t[i - 1] != '&') continue;
    // 9 is the length of "password=": "?password=abc&x=1" becomes "?password=***&x=1".
    std::size_t v = i + 9, fin = t.find_first_of("&#", v);
    if (fin == std::string::npos) fin = t.size();
    t.replace(v, fin - v, "***");
  }
  return t;
}

}  // namespace

std::string sinContrasena(const std::string& conexion) {
  std::string t = conexion;
  if (esUri(t)) {
    const std::size_t autoridad = t.find("://") + 3;
    std::size_t finAutoridad = t.find_first_of("/?#", autoridad);
    if (finAutoridad == std::string::npos) finAutoridad = t.size();
    // The last '@' of the authority ends the user information (a password may hold '@').
    const std::size_t arroba = t.rfind('@', finAutoridad == 0 ? 0 : finAutoridad - 1);
    if (arroba != std::string::npos && arroba >= autoridad) {
      // The first ':' ends the user name, so a password may hold more of them. One after the '@'
      // belongs to the port and is left alone.
      const std::size_t dosPuntos = t.find(':', autoridad);
      if (dosPuntos != std::string::npos && dosPuntos < arroba) t.replace(dosPuntos + 1, arroba - dosPuntos - 1, "***");
    }
    const std::size_t consulta = t.find('?', autoridad);
    return consulta == std::string::npos ? t : ocultarEnConsulta(t, consulta);
  }
  // key=value pairs separated by white space; a value may be quoted with '…' and \' inside.
  for (std::size_t i = 0; (i = t.find("password", i)) != std::string::npos; ++i) {
    if (i > 0 && !std::isspace(static_cast<unsigned char>(t[i - 1]))) continue;
    std::size_t j = i + 8;
    while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
    if (j >= t.size() || t[j] != '=') continue;
    ++j;
    while (j < t.size() && std::isspace(static_cast<unsigned char>(t[j]))) ++j;
    std::size_t fin = j;
    if (fin < t.size() && t[fin] == '\'') {
      // Skipping the character after a backslash keeps \' from ending the value. In an unclosed
      // value fin can pass the end, and replace then stops at the end of the text.
      for (++fin; fin < t.size() && t[fin] != '\''; ++fin)
        if (t[fin] == '\\') ++fin;
      if (fin < t.size()) ++fin;
    } else {
      while (fin < t.size() && !std::isspace(static_cast<unsigned char>(t[fin]))) ++fin;
    }
    t.replace(j, fin - j, "***");
  }
  return t;
}

}  // namespace nube
