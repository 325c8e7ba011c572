/*
 * Gives each test a disposable home and a way to run real programs. The home works by changing
 * this process's environment, which children inherit, so a program started by the code under test
 * finds the recording xdg-open first and writes to a log inside the home. Tests then poll that
 * log, because such a start may finish after the call that caused it. The destructor puts the
 * environment back before it deletes the folder.
 */
#include "apoyo.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace prueba {

CasaTemporal::CasaTemporal() {
  char plantilla[] = "/tmp/tandara-casa-XXXXXX";
  raiz_ = mkdtemp(plantilla);
  fs::create_directories(raiz_ / "bin");
  fs::create_directories(raiz_ / ".config");
  fs::create_directories(raiz_ / ".cache");
  const auto registro = raiz_ / "abiertos.log";
  escribirArchivo(raiz_ / "bin" / "xdg-open",
                  "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + registro.string() + "'\n");
  fs::permissions(raiz_ / "bin" / "xdg-open", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::vector<std::pair<std::string, std::string>> nuevos = {
      {"HOME", raiz_.string()},
      {"XDG_CONFIG_HOME", (raiz_ / ".config").string()},
      {"XDG_DATA_HOME", (raiz_ / ".local/share").string()},
      {"XDG_CACHE_HOME", (raiz_ / ".cache").string()},
      {"PATH", (raiz_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
      // No session bus: showing a file falls back to opening its folder.
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (raiz_ / "sin-bus").string()},
  };
  for (const auto& [nombre, valor] : nuevos) {
    const char* antes = std::getenv(nombre.c_str());
    // The one-character mark "\x01" records that the variable was not set, which an empty string
    // could not tell apart from a variable set to nothing.
    anteriores_.emplace_back(nombre, antes ? antes : std::string("\x01"));
    setenv(nombre.c_str(), valor.c_str(), 1);
  }
}

CasaTemporal::~CasaTemporal() {
  for (const auto& [nombre, valor] : anteriores_) {
    if (valor == "\x01") {
      unsetenv(nombre.c_str());
    } else {
      setenv(nombre.c_str(), valor.c_str(), 1);
    }
  }
  // A detached xdg-open stand-in may still append to its log while the folder goes away.
  for (int intento = 0; intento < 40; ++intento) {
    std::error_code e;
    fs::remove_all(raiz_, e);
    if (!fs::exists(raiz_, e)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void CasaTemporal::carpetasDeUsuario(const std::vector<std::string>& lineas) const {
  std::string texto = "# escrito por la prueba\n";
  for (const auto& l : lineas) texto += l + "\n";
  escribirArchivo(raiz_ / ".config" / "user-dirs.dirs", texto);
}

std::vector<std::string> CasaTemporal::abiertos() const {
  std::vector<std::string> lineas;
  std::ifstream in(raiz_ / "abiertos.log");
  for (std::string l; std::getline(in, l);) lineas.push_back(l);
  return lineas;
}

// Polls every 50 ms, so the default 5000 allows 100 reads. When time runs out it returns what
// there is, possibly fewer than asked, so callers must check the size.
std::vector<std::string> CasaTemporal::esperarAbiertos(std::size_t cuantos, int milisegundos) const {
  for (int i = 0; i < milisegundos / 50; ++i) {
    auto a = abiertos();
    if (a.size() >= cuantos) return a;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return abiertos();
}

std::string leerArchivo(const fs::path& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void escribirArchivo(const fs::path& ruta, const std::string& contenido) {
  fs::create_directories(ruta.parent_path());
  std::ofstream out(ruta, std::ios::binary);
  out << contenido;
}

// The outputs go to files instead of pipes, so the parent can wait first and read afterwards
// without a full pipe blocking the child.
Salida ejecutar(const std::vector<std::string>& argv, int segundos) {
  char plantilla[] = "/tmp/tandara-salida-XXXXXX";
  const fs::path dir = mkdtemp(plantilla);
  const auto out = dir / "out", err = dir / "err";
  // timeout ends the program after the limit and answers 124; if it is still alive 5 seconds
  // later, it is killed.
  std::vector<std::string> completo = {"timeout", "-k", "5", std::to_string(segundos)};
  completo.insert(completo.end(), argv.begin(), argv.end());
  pid_t pid = fork();
  if (pid == 0) {
    int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fo, 1);
    dup2(fe, 2);
    std::vector<char*> a;
    for (auto& s : completo) a.push_back(s.data());
    a.push_back(nullptr);
    execvp(a[0], a.data());
    // Reached only if execvp fails. _exit leaves without flushing the stdio buffers copied from
    // the parent, which would otherwise be written twice.
    _exit(127);
  }
  int estado = 0;
  waitpid(pid, &estado, 0);
  Salida s;
  // A death by signal is reported as a shell does: signal 9 gives 137.
  s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
  s.texto = leerArchivo(out);
  s.errores = leerArchivo(err);
  fs::remove_all(dir);
  return s;
}

}  // namespace prueba
