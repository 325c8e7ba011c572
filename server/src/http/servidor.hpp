#pragma once
// The service's HTTP/1.1 server: one thread waits on every socket (the system poller) and a pool of
// workers runs the handlers, so an idle keep-alive client or a slow sender costs a socket,
// never a thread. Requests and answers are cpp-httplib's plain types, so handlers are
// written as with its server (routes by method and pattern, a pre-routing step, error and
// exception handlers, a folder served as files).
#include <httplib.h>

#include "comun/plataforma.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace nube {

struct LimitesHttp {
  int hilos = 16;                      // workers that run handlers
  std::size_t conexiones = 2048;       // open connections; one more is answered 503 and closed
  std::size_t cuerpoMaximo = 16 << 20; // the largest body read at all (routes may admit less)
  int segundosCabeceras = 10;          // from the first byte of a request to the end of its headers
  int segundosInactiva = 15;           // a keep-alive connection with no request
  int segundosSinAvance = 60;          // a body or an answer that stops moving
  // Reverse proxies in front of the service: a request from one of them is taken as coming
  // from the address its X-Forwarded-For names (sign-in limits count per caller, not per proxy).
  std::vector<std::string> proxiesConfiables;
};

// The caller's address: the peer, or, when the peer is a trusted proxy, the right-most
// address of X-Forwarded-For that is not itself a trusted proxy (what a client writes on the
// left of the list is not believed).
std::string direccionDelCliente(const std::string& par, const std::string& reenviadoPor,
                                const std::vector<std::string>& confiables);

class ServidorHttp {
 public:
  using Manejador = std::function<void(const httplib::Request&, httplib::Response&)>;
  using ManejadorConRespuesta = std::function<httplib::Server::HandlerResponse(const httplib::Request&, httplib::Response&)>;
  using ManejadorDeExcepcion = std::function<void(const httplib::Request&, httplib::Response&, std::exception_ptr)>;

  ServidorHttp();
  ~ServidorHttp();
  ServidorHttp(const ServidorHttp&) = delete;
  ServidorHttp& operator=(const ServidorHttp&) = delete;

  void fijarLimites(const LimitesHttp& l) { limites_ = l; }
  // Runs once in each worker before its first request (thread-local settings).
  void alIniciarHilo(std::function<void()> f) { inicioDeHilo_ = std::move(f); }

  ServidorHttp& Get(const std::string& patron, Manejador m) { return ruta("GET", patron, std::move(m)); }
  ServidorHttp& Post(const std::string& patron, Manejador m) { return ruta("POST", patron, std::move(m)); }
  ServidorHttp& Put(const std::string& patron, Manejador m) { return ruta("PUT", patron, std::move(m)); }
  ServidorHttp& Patch(const std::string& patron, Manejador m) { return ruta("PATCH", patron, std::move(m)); }
  ServidorHttp& Delete(const std::string& patron, Manejador m) { return ruta("DELETE", patron, std::move(m)); }
  ServidorHttp& Options(const std::string& patron, Manejador m) { return ruta("OPTIONS", patron, std::move(m)); }

  // Runs on the waiting thread as soon as the headers are in, before the body is read: it
  // may answer at once (a refusal, a preflight) and must be quick.
  void set_pre_routing_handler(ManejadorConRespuesta m) { previo_ = std::move(m); }
  // Runs before the pre-routing step, under the same rules: a program that embeds the
  // service refuses what it must (a foreign Host, a foreign caller) before the service sees it.
  void fijarGuardia(ManejadorConRespuesta m) { guardia_ = std::move(m); }
  // Paths the mounted folders never answer, left to the routes.
  void reservarRuta(const std::string& ruta) { reservadas_.push_back(ruta); }
  void set_error_handler(ManejadorConRespuesta m) { deError_ = std::move(m); }
  void set_exception_handler(ManejadorDeExcepcion m) { deExcepcion_ = std::move(m); }
  void set_mount_point(const std::string& prefijo, const std::string& carpeta) { montajes_.push_back({prefijo, carpeta}); }
  void set_file_extension_and_mimetype_mapping(const std::string& ext, const std::string& tipo) { tipos_[ext] = tipo; }

  int bind_to_any_port(const std::string& direccion);
  bool bind_to_port(const std::string& direccion, int puerto);
  // Serves until stop(); returns false when nothing was bound.
  bool listen_after_bind();
  bool is_running() const { return corriendo_; }
  void stop();

 private:
  struct Ruta {
    std::string metodo;
    std::regex patron;
    Manejador manejador;
  };
  struct Conexion;
  struct Terminada {
    int fd;
    std::uint64_t id;
    std::string salida;
    bool mantener;
  };

  ServidorHttp& ruta(const std::string& metodo, const std::string& patron, Manejador m);
  int enlazar(const std::string& direccion, int puerto);

  // The waiting thread.
  void aceptar();
  void leer(Conexion& c);
  void avanzar(Conexion& c);
  void escribir(Conexion& c);
  void responderYa(Conexion& c, httplib::Response& res, bool cerrar);
  void enviarAlTrabajo(Conexion& c);
  void recogerTerminadas();
  void vencer();
  void interes(Conexion& c, std::uint32_t eventos);
  void cerrar(int fd);

  // The workers.
  void trabajar();
  void atender(httplib::Request& req, httplib::Response& res);
  bool servirArchivo(const httplib::Request& req, httplib::Response& res);

  LimitesHttp limites_;
  std::function<void()> inicioDeHilo_;
  std::vector<Ruta> rutas_;
  ManejadorConRespuesta previo_, deError_, guardia_;
  std::vector<std::string> reservadas_;
  ManejadorDeExcepcion deExcepcion_;
  std::vector<std::pair<std::string, std::string>> montajes_;
  std::map<std::string, std::string> tipos_;

  int escucha_ = -1;
  std::unique_ptr<plataforma::Sondeo> sondeo_;  // made by listen_after_bind; guarded by candadoAviso_
  std::atomic<bool> corriendo_{false}, parar_{false};
  std::map<int, std::unique_ptr<Conexion>> conexiones_;
  std::vector<int> pendientes_;  // connections with a pipelined request to read
  std::mutex candadoAviso_;
  std::uint64_t siguienteId_ = 1;
  std::chrono::steady_clock::time_point ultimoVencimiento_{};

  std::mutex candadoTrabajo_;
  std::condition_variable hayTrabajo_;
  std::deque<std::function<void()>> trabajo_;
  std::vector<std::thread> obreros_;

  std::mutex candadoTerminadas_;
  std::vector<Terminada> terminadas_;
};

}  // namespace nube
