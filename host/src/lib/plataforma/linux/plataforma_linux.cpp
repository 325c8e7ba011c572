/*
 * Implements the Linux platform's machine identity, user folders and opening of files and
 * addresses. The folder methods ask carpetas_xdg and add defaults of their own, while the opening
 * methods hand their target to xdg-open through iniciarPrograma. mostrarEnCarpeta first tries the
 * session's file manager over D-Bus and opens the folder if that fails. FallaDelSistema travels up
 * to the commands, except in abrirArchivo, which turns it into false.
 */
#include "plataforma/linux/plataforma_linux.hpp"

#include "errores.hpp"
#include "plataforma/linux/carpetas_xdg.hpp"
#include "plataforma/linux/procesos.hpp"

#include <gio/gio.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tandara {

std::unique_ptr<Plataforma> plataformaDelSistema() { return std::make_unique<linux_::PlataformaLinux>(); }

namespace linux_ {
namespace fs = std::filesystem;

PlataformaLinux::PlataformaLinux(std::vector<fs::path> archivos) : archivosDeIdentificador_(std::move(archivos)) {}

std::string PlataformaLinux::idDeMaquina() {
  // A missing file means "no identifier"; any other read failure is the system's error.
  for (const auto& archivo : archivosDeIdentificador_) {
    std::ifstream in(archivo);
    if (!in) {
      // errno is read right after the failed open, before another call can change it.
      if (errno == ENOENT || errno == ENOTDIR) continue;
      throw FallaDelSistema(archivo.string() + ": " + std::strerror(errno));
    }
    std::stringstream contenido;
    contenido << in.rdbuf();
    std::string texto = contenido.str();
    // Only the first line counts; if it is empty, the next file in the list is tried.
    auto fin = texto.find('\n');
    if (fin != std::string::npos) texto.resize(fin);
    if (!texto.empty()) return texto;
  }
  return "";
}

std::string PlataformaLinux::nombreDelEquipo() {
  // The array is zeroed and one byte longer than the size given to gethostname, so the name ends
  // in a null even if it fills that size.
  char nombre[HOST_NAME_MAX + 1] = {};
  if (gethostname(nombre, sizeof nombre - 1) != 0) return "";
  // equipoInfo puts the name into JSON, whose text must be UTF-8, so a name in another encoding is
  // given as empty.
  return g_utf8_validate(nombre, -1, nullptr) ? std::string(nombre) : std::string();
}

fs::path PlataformaLinux::carpetaDescargas() {
  if (auto descargas = carpetaDeUsuario("DOWNLOAD")) return *descargas;
  // Without a Downloads folder of its own the user's Desktop takes the file.
  if (auto escritorio = carpetaDeUsuario("DESKTOP")) return *escritorio;
  return carpetaPersonal() / "Desktop";
}

fs::path PlataformaLinux::carpetaDocumentos() {
  if (auto documentos = carpetaDeUsuario("DOCUMENTS")) return *documentos;
  // The folder may not exist yet; for backups, crearCarpetas makes it along with the folders below
  // it.
  return carpetaPersonal() / "Documents";
}

bool PlataformaLinux::abrirArchivo(const fs::path& ruta) {
  try {
    iniciarPrograma({"xdg-open", ruta.string()});
    return true;
  } catch (const FallaDelSistema&) {
    return false;
  }
}

namespace {

// Asks the session's file manager to show the item selected; false when there is none.
bool mostrarConGestorDeArchivos(const fs::path& ruta) {
  // A private connection: the shared one would end the whole program if the bus went away.
  gchar* direccion = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!direccion) return false;
  // The flags make this end authenticate as a client and register with the bus, which a message
  // bus requires before it passes calls on.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      direccion,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(direccion);
  if (!bus) return false;
  bool mostrado = false;
  // A file URI needs an absolute path, so a relative one is completed first. If the conversion
  // fails, mostrado stays false.
  if (gchar* uri = g_filename_to_uri(fs::absolute(ruta).c_str(), nullptr, nullptr)) {
    // The "^as" in the format below reads the array up to its nullptr and copies the strings, so
    // uri can be freed after the call.
    const gchar* uris[] = {uri, nullptr};
    // Waits at most 5000 ms. An error or a missing reply gives null, which leads mostrarEnCarpeta
    // to its fallback.
    GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                              "org.freedesktop.FileManager1", "ShowItems",
                                              g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                                              nullptr, nullptr);
    g_free(uri);
    if (r) {
      g_variant_unref(r);
      mostrado = true;
    }
  }
  // Reached whether or not the call worked. Dropping the reference alone would not be an orderly
  // close, so the connection is closed first.
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return mostrado;
}

}  // namespace

void PlataformaLinux::mostrarEnCarpeta(const fs::path& ruta) {
  if (mostrarConGestorDeArchivos(ruta)) return;
  // Without a file manager on the bus, its folder is opened instead.
  abrirCarpeta(ruta.parent_path().empty() ? ruta : ruta.parent_path());
}

// Unlike abrirArchivo, lets FallaDelSistema through, so that respaldoAbrirCarpeta can add its text
// to the message.
void PlataformaLinux::abrirCarpeta(const fs::path& ruta) { iniciarPrograma({"xdg-open", ruta.string()}); }

// The scheme is not examined here; abrirEnlace applies direccionPermitida before it calls this.
void PlataformaLinux::abrirDireccion(const std::string& direccion) { iniciarPrograma({"xdg-open", direccion}); }

}  // namespace linux_
}  // namespace tandara

#include "identidad.hpp"

namespace tandara::linux_ {

// The application id names the folder, so changing it would make the program look elsewhere for
// data it has already stored.
std::filesystem::path PlataformaLinux::carpetaDeDatosDelPrograma() { return carpetaDeDatos() / ID_APLICACION; }
std::filesystem::path PlataformaLinux::carpetaDeCacheDelPrograma() { return carpetaDeCache() / ID_APLICACION; }

}  // namespace tandara::linux_
