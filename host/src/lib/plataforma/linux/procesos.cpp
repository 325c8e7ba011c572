/*
 * Turns a list of strings into the C argument array GLib expects, spawns the program with its
 * standard streams on /dev/null, and converts GLib's error into a FallaDelSistema.
 */
#include "plataforma/linux/procesos.hpp"

#include "errores.hpp"

#include <glib.h>

namespace tandara::linux_ {

void iniciarPrograma(const std::vector<std::string>& argv) {
  // These pointers only borrow the strings of argv, which outlive the call; two arguments give
  // three entries, as the nullptr marks the end.
  std::vector<char*> punteros;
  for (const auto& a : argv) punteros.push_back(const_cast<char*>(a.c_str()));
  punteros.push_back(nullptr);
  GError* error = nullptr;
  // Without DO_NOT_REAP GLib reaps the child itself, so no zombie stays behind.
  const gboolean ok = g_spawn_async(nullptr, punteros.data(), nullptr,
                                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                             G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL),
                                    nullptr, nullptr, nullptr, &error);
  if (!ok) {
    std::string mensaje = error ? error->message : "no se pudo iniciar el programa";
    g_clear_error(&error);
    throw FallaDelSistema(mensaje);
  }
}

}  // namespace tandara::linux_
