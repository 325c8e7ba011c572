// mostrar_en_carpeta against a real session bus started by the test, on which the test itself
// owns the freedesktop file manager name and records what it is asked to show.
#include "apoyo.hpp"
#include "comandos/comandos.hpp"
#include "plataforma/linux/plataforma_linux.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace tandara;
using nucleo::Json;

// GDBus checks incoming calls against this description before it runs the handler: ShowItems takes
// an array of strings and one string. The handler's format string has to match this signature.
constexpr const char* INTERFAZ = R"(<node><interface name="org.freedesktop.FileManager1">
  <method name="ShowItems"><arg type="as" name="uris" direction="in"/><arg type="s" name="startup" direction="in"/></method>
</interface></node>)";

class GestorDeArchivos {
 public:
  explicit GestorDeArchivos(const std::string& direccion) {
    // The address is captured by value because the thread must not depend on a reference owned by
    // the constructor's caller.
    hilo_ = std::thread([this, direccion] { atender(direccion); });
    std::unique_lock l(m_);
    // The predicate covers a notification sent before the wait begins. After a timeout the
    // constructor still returns, so callers must check listo() before relying on the object.
    cv_.wait_for(l, std::chrono::seconds(20), [&] { return listo_; });
  }
  ~GestorDeArchivos() {
    // Quitting the loop lets atender run its cleanup, and the join keeps the members alive until
    // that is done.
    if (bucle_) g_main_loop_quit(bucle_);
    hilo_.join();
  }
  bool listo() {
    std::lock_guard l(m_);
    return conNombre_;
  }
  std::vector<std::string> pedidos() {
    std::lock_guard l(m_);
    return pedidos_;
  }

 private:
  void atender(const std::string& direccion) {
    GMainContext* contexto = g_main_context_new();
    // GDBus delivers calls on the context that is the thread default at registration time. Without
    // this push they would go to the global context, which this thread's loop does not run.
    g_main_context_push_thread_default(contexto);
    // Opening by address gives a connection separate from the process-wide shared one. The flags
    // make it authenticate as a client and introduce itself to the bus, as a message bus requires.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        direccion.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* nodo = g_dbus_node_info_new_for_xml(INTERFAZ, nullptr);
    static const GDBusInterfaceVTable tabla = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parametros,
           GDBusMethodInvocation* invocacion, gpointer datos) {
          // A lambda without captures converts to the C callback type, so the object has to come
          // in through the user data given at registration.
          auto* self = static_cast<GestorDeArchivos*>(datos);
          GVariantIter* uris = nullptr;
          const gchar* inicio = nullptr;
          // The "as" part yields a new iterator that must be freed, while "&s" borrows a string
          // still owned by parametros.
          g_variant_get(parametros, "(as&s)", &uris, &inicio);
          std::string todas;
          // One call becomes one entry, with its URIs joined by spaces, so a single expected entry
          // proves both one call and one URI.
          for (const gchar* uri; g_variant_iter_next(uris, "&s", &uri);) todas += (todas.empty() ? "" : " ") + std::string(uri);
          g_variant_iter_free(uris);
          {
            std::lock_guard l(self->m_);
            self->pedidos_.push_back(todas);
          }
          // The reply is sent after the request is recorded; otherwise the caller could continue
          // and read pedidos() too early. Null stands for an empty result, as ShowItems declares
          // no output.
          g_dbus_method_invocation_return_value(invocacion, nullptr);
        },
        nullptr, nullptr, {}};
    if (bus && nodo) {
      // The object is registered before the name is requested, so a client that finds the name
      // also finds the object behind it.
      g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", nodo->interfaces[0], &tabla, this, nullptr, nullptr);
      GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4u),
                                                nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      std::lock_guard l(m_);
      conNombre_ = r != nullptr;
      if (r) g_variant_unref(r);
    }
    // The loop exists before listo_ is set, so the destructor has something to quit. listo_ is set
    // even when the bus failed, which spares the constructor its full wait and leaves conNombre_
    // to tell the failure.
    bucle_ = g_main_loop_new(contexto, FALSE);
    {
      std::lock_guard l(m_);
      listo_ = true;
      cv_.notify_all();
    }
    g_main_loop_run(bucle_);
    if (nodo) g_dbus_node_info_unref(nodo);
    if (bus) {
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    g_main_loop_unref(bucle_);
    // The context has to be popped by the thread that pushed it, so this cleanup belongs here and
    // not in the destructor.
    g_main_context_pop_thread_default(contexto);
    g_main_context_unref(contexto);
  }

  std::thread hilo_;
  GMainLoop* bucle_ = nullptr;
  std::mutex m_;
  std::condition_variable cv_;
  bool listo_ = false, conNombre_ = false;
  std::vector<std::string> pedidos_;
};

TEST(GestorDeArchivos, MostrarEnCarpetaPideAlGestorQueSeleccioneElArchivo) {
  prueba::CasaTemporal casa;
  // With --fork the launching process ends once the daemon is up, so this call can return.
  // Standard output then holds the address on the first line and the process id on the second.
  auto daemon = prueba::ejecutar({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"}, 20);
  if (daemon.codigo != 0) GTEST_SKIP() << "sin dbus-daemon: " << daemon.errores;
  const auto salto = daemon.texto.find('\n');
  const std::string direccion = daemon.texto.substr(0, salto);
  const pid_t pid = std::stoi(daemon.texto.substr(salto + 1));
  // The variable is set before the command runs, so that its session bus is the private daemon and
  // not the desktop's.
  setenv("DBUS_SESSION_BUS_ADDRESS", direccion.c_str(), 1);
  {
    GestorDeArchivos gestor(direccion);
    ASSERT_TRUE(gestor.listo());
    linux_::PlataformaLinux plataforma;
    const auto ruta = casa.raiz() / "Descargas" / "Reporte Ñandú.xlsx";
    auto r = atenderComando(plataforma, "mostrar_en_carpeta", {{"ruta", ruta.string()}});
    ASSERT_TRUE(r.ok) << r.mensaje;
    // The path is percent-encoded from its UTF-8 bytes: the space becomes %20, Ñ (C3 91) becomes
    // %C3%91 and ú (C3 BA) becomes %C3%BA, while the slashes stay.
    EXPECT_EQ(gestor.pedidos(), std::vector<std::string>{"file://" + casa.raiz().string() + "/Descargas/Reporte%20%C3%91and%C3%BA.xlsx"});
    // The file manager answered, so no folder was opened besides.
    EXPECT_TRUE(casa.esperarAbiertos(1, 1000).empty());
  }
  kill(pid, SIGTERM);
}

}  // namespace
