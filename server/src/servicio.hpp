#pragma once
// The whole cloud service: settings, database, mail, limits and the HTTP server with every
// area's routes. tandara-nube and the embedded service (servicio_integrado.hpp) both run it.
#include "acceso/contexto.hpp"
#include "comun/ajustes.hpp"
#include "comun/limitador.hpp"
#include "datos/base.hpp"
#include "http/servidor.hpp"

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace nube {

class Correo;

// Why a bearer token did not give a signed-in user.
enum class FallaDeToken { ninguna, anonimo, invalido, vencido, sesionTerminada };

class Servicio {
 public:
  explicit Servicio(Ajustes ajustes);
  ~Servicio();

  const Ajustes& ajustes() const { return ajustes_; }
  datos::Base& base() { return *base_; }
  Correo& correo() { return *correo_; }
  Limitador& limites() { return limites_; }
  ServidorHttp& http() { return http_; }

  // Browser mode: also serve the interface's files from this folder. antesDeLaPagina, when
  // given, is HTML put first in the page's <head> (a program's own script, run before the
  // interface's).
  void servirInterfaz(const std::filesystem::path& carpeta, const std::string& antesDeLaPagina = {});

  // Binds the listening socket; puerto 0 picks a free one. Returns the port.
  int enlazar();
  void atender();  // blocks until detener()
  void detener();
  bool atendiendo() const { return http_.is_running(); }  // between atender()'s start and its end

  // Creates the demo business when it is missing; true when it was created now.
  bool sembrarDemo();

  // The account behind a bearer token, with its live session.
  std::optional<Usuario> usuarioDelToken(datos::Conexion& db, const std::string& token, FallaDeToken& falla);
  // The caller of a /rest/v1 request; throws the PostgREST 401 for a bad token.
  Contexto contextoRest(datos::Conexion& db, const httplib::Request& req);
  // The caller's memberships, for a known account.
  static std::vector<Membresia> membresiasDe(datos::Conexion& db, const std::string& userId);

  static std::string bearer(const httplib::Request& req);
  static std::string ipDe(const httplib::Request& req);

 private:
  void abrirBase();
  void instalarSalud();
  void instalarCors();
  bool cuerpoAdmitido(const httplib::Request& req, httplib::Response& res);
  bool puedeRestaurar(const httplib::Request& req);
  Ajustes ajustes_;
  std::unique_ptr<datos::Base> base_;
  std::string motor_;  // the engine's name, known once the database first answered
  std::unique_ptr<Correo> correo_;
  Limitador limites_;
  ServidorHttp http_;
  std::optional<std::filesystem::path> interfaz_;
  std::string antesDeLaPagina_;
};

// Area route installers, called by the service's constructor.
void instalarRutasRpc(Servicio& s);
void instalarRutasTablas(Servicio& s);
void instalarRutasAuth(Servicio& s);
void instalarRutasFunciones(Servicio& s);
void instalarRutasAlmacen(Servicio& s);

}  // namespace nube
