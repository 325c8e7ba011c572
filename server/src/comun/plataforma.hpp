#pragma once
// What the service asks of the operating system, in one place: paths as UTF-8, files only
// their owner may read, the end-of-program request, and non-blocking TCP sockets with a
// poller. plataforma_posix.cpp serves Linux, plataforma_windows.cpp serves Windows; the
// build compiles the one that fits, so no other file needs to know which system it runs on.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace nube::plataforma {

// The path as UTF-8 text (SQLite and messages take UTF-8 on every system).
std::string rutaUtf8(const std::filesystem::path& ruta);
// And back: a path from UTF-8 text.
inline std::filesystem::path rutaDesdeUtf8(const std::string& texto) {
  return std::filesystem::path(std::u8string(texto.begin(), texto.end()));
}

// Only the current user may read, write (or, for a folder, enter) it: mode 0600/0700 on
// POSIX, an ACL with the owner alone on Windows. Best effort, like chmod.
void soloDelDueno(const std::filesystem::path& ruta);
// Whether nobody but the owner may read it.
bool soloElDuenoPuedeLeer(const std::filesystem::path& ruta);
// Whether this Windows program runs under Wine, which keeps no ACLs of its own (it shows
// ones made from the Unix mode): what only a real Windows can verify says so.
bool bajoWine();

// An exclusive lock on a file (created if missing) held until destruction, shared by every
// process on this machine: flock on POSIX, LockFileEx on Windows. Waits for the lock.
class CandadoDeArchivo {
 public:
  explicit CandadoDeArchivo(const std::filesystem::path& archivo);
  ~CandadoDeArchivo();
  CandadoDeArchivo(const CandadoDeArchivo&) = delete;
  CandadoDeArchivo& operator=(const CandadoDeArchivo&) = delete;

 private:
  std::intptr_t manija_ = -1;
};

// The request to end the program (SIGINT/SIGTERM; Ctrl+C, closing the console or the session
// on Windows). prepararAvisoDeFin runs first in main, before any thread exists; then
// esperarAvisoDeFin answers whether the request came within the wait. finTerminado tells a
// system that waits for the program (Windows' console close) that it may end it.
void prepararAvisoDeFin();
bool esperarAvisoDeFin(std::chrono::milliseconds espera);
void finTerminado();

// Sockets. A socket is a small non-negative integer; -1 is none.
using Zocalo = int;
void iniciarRed();
// Room for this many open sockets (raises the process's file limit where there is one).
void admitirConexiones(std::size_t cuantas);
// A non-blocking listening socket on the address and port (0 = any free); -1 on failure.
Zocalo escuchar(const std::string& direccion, int puerto, int& puertoReal);
// A waiting connection, non-blocking and with Nagle off; -1 when none is waiting.
Zocalo aceptar(Zocalo escucha, std::string& ip, int& puerto);
// Bytes moved, 0 when the peer closed (recibir), or one of these.
inline constexpr long ESPERAR = -1;  // nothing now, try when the poller says so
inline constexpr long FALLO = -2;    // the connection is broken
long recibir(Zocalo z, char* datos, std::size_t largo);
// A blocking client connection to 127.0.0.1:puerto whose reads give up (ESPERAR) after the
// given seconds; -1 when it cannot connect. For tools and tests that speak raw HTTP.
Zocalo conectarLocal(int puerto, int segundosDeEspera);
long enviar(Zocalo z, const char* datos, std::size_t largo);
void cerrarEscritura(Zocalo z);
void cerrar(Zocalo z);

// Waits on many sockets at once; despertar() (from any thread) ends a wait early.
class Sondeo {
 public:
  struct Evento {
    Zocalo zocalo;
    bool leer = false, escribir = false, fallo = false;
  };
  Sondeo();
  ~Sondeo();
  Sondeo(const Sondeo&) = delete;
  Sondeo& operator=(const Sondeo&) = delete;
  // Interest: reading, writing, or neither (a socket kept but not watched).
  void agregar(Zocalo z, bool leer, bool escribir);
  void cambiar(Zocalo z, bool leer, bool escribir);
  void quitar(Zocalo z);
  // Fills listos; returns false on a failure of the wait itself. despertado tells whether
  // despertar() was called since the last wait.
  bool esperar(int milisegundos, std::vector<Evento>& listos, bool& despertado);
  void despertar();

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

}  // namespace nube::plataforma
