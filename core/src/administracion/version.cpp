/*
 * Checks a published-version record and turns it into a download address, ranks device builds
 * against it, and composes the invitation texts. leerVersionPublicada is the gate: a record
 * lacking a version text, a positive build or a file path yields none, and the comparison
 * functions accept that none as having no reference. Only build numbers decide the ranking. The
 * download name, the invitation link and the chat link all go through the same percent-encoding.
 */
#include "administracion/version.hpp"

#include "administracion/permisos.hpp"
#include "comun/texto.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace nucleo {

namespace {
// Lets callers append a path that begins with "/" without doubling it, however many slashes the
// base ends in.
std::string sinBarrasFinales(std::string t) {
  while (!t.empty() && t.back() == '/') t.pop_back();
  return t;
}
}  // namespace

std::string codificarComponente(const std::string& texto) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  // Works on UTF-8 bytes, so "é" (C3 A9) becomes "%C3%A9". The unsigned type matters: a negative
  // char would index outside the hex table.
  for (unsigned char c : texto) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' ||
        c == '(' || c == ')') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

std::optional<VersionPublicada> leerVersionPublicada(Json registro, std::string base) {
  if (!registro.is_object()) return std::nullopt;
  VersionPublicada v;
  if (registro.contains("version") && registro["version"].is_string()) v.version = recortar(registro["version"].get<std::string>());
  if (v.version.empty()) return std::nullopt;
  if (!registro.contains("build") || !registro["build"].is_number()) return std::nullopt;
  const double build = registro["build"].get<double>();
  if (!std::isfinite(build) || build <= 0) return std::nullopt;
  v.build = static_cast<long long>(std::trunc(build));
  // A fraction such as 0.5 passes the test above but truncates to 0, so the limit is checked
  // again.
  if (v.build <= 0) return std::nullopt;
  std::string ruta;
  // The first non-empty text wins: "instalador" is read only when "apk" is absent, empty or not a
  // string.
  for (const char* clave : {"apk", "instalador"})
    if (ruta.empty() && registro.contains(clave) && registro[clave].is_string()) ruta = registro[clave].get<std::string>();
  ruta = recortar(ruta);
  while (!ruta.empty() && ruta.front() == '/') ruta.erase(ruta.begin());
  if (ruta.empty()) return std::nullopt;

  // The extension: the run of letters and digits after the last point, when the path ends with one.
  std::string extension;
  // Walks back over the final letters and digits: "x/App.EXE" stops after the point and gives
  // "exe", while "x/App" stops at the slash and falls back to "apk".
  std::size_t i = ruta.size();
  while (i > 0 && std::isalnum(static_cast<unsigned char>(ruta[i - 1]))) --i;
  if (i > 0 && i < ruta.size() && ruta[i - 1] == '.') extension = minusculas(ruta.substr(i));
  if (extension.empty()) extension = "apk";
  const std::string nombre = extension == "exe" ? "Tandara_" + v.version + "_x64-setup.exe"
                                                : "Tandara_" + v.version + "_" + std::to_string(v.build) + "." + extension;
  v.urlDescarga = sinBarrasFinales(base) + "/storage/v1/object/public/versiones/" + ruta + "?v=" + std::to_string(v.build) +
                  "&download=" + codificarComponente(nombre);
  if (registro.contains("notas") && registro["notas"].is_string()) v.notas = recortar(registro["notas"].get<std::string>());
  if (registro.contains("bytes") && registro["bytes"].is_number()) {
    const double b = registro["bytes"].get<double>();
    // An unusable size becomes 0 instead of rejecting the record, since the update can be offered
    // without it.
    v.bytes = std::isfinite(b) && b > 0 ? static_cast<long long>(std::trunc(b)) : 0;
  }
  return v;
}

bool hayVersionNueva(VersionInstalada instalada, std::optional<VersionPublicada> publicada) {
  return publicada && publicada->build > instalada.build;
}

std::string estadoVersion(std::optional<long long> build, std::optional<VersionPublicada> publicada) {
  // Tested before the reference, so a device without a build reads "Sin reportar" even when no
  // version is published.
  if (!build || *build <= 0) return "Sin reportar";
  if (!publicada) return "Sin referencia";
  if (*build < publicada->build) return "Actualizar";
  if (*build == publicada->build) return "Al día";
  return "Más reciente";
}

std::string tamanoLegible(Json bytes) {
  if (!bytes.is_number()) return "";
  const double b = bytes.get<double>();
  if (!std::isfinite(b) || b <= 0) return "";
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.1f MB", b / 1048576.0);
  return texto;
}

std::string mensajeInvitacion(std::string negocio, std::string rol, std::string codigo, std::optional<std::string> sitio) {
  // The link and step 3 share this normalised code, so " ab12 " appears as "AB12" in both.
  const std::string c = mayusculas(recortar(codigo));
  const auto roles = etiquetasRol();
  const auto it = roles.find(rol);
  // A role outside the label map is shown by its raw key.
  const std::string etiqueta = it != roles.end() ? it->second : rol;
  const std::string enlace =
      sinBarrasFinales(sitio && !sitio->empty() ? *sitio : SITIO_DE_DESCARGA_POR_OMISION) + "/?c=" + codificarComponente(c);
  return "Te invito a unirte a " + negocio + " en Tandara Morvik como " + etiqueta + ".\n\n" +
         "1. Descarga la app aquí: " + enlace + "\n" + "2. Ábrela y toca «Unirme a una empresa ya creada».\n" +
         "3. Escribe este código (sirve una sola vez): " + c;
}

std::string enlaceWhatsAppConTexto(std::string mensaje, std::optional<std::string> chat) {
  return (chat && !chat->empty() ? *chat : std::string(CHAT_WHATSAPP_POR_OMISION)) + "?text=" + codificarComponente(mensaje);
}

}  // namespace nucleo
