/*
 * Gives a test a running service of its own, together with the accounts and sessions it needs.
 * ServicioDePrueba makes the data folder, loads settings that suit a test, binds a port and serves
 * from a thread, and its destructor takes all of that down again in reverse. The helpers that seed
 * a business, a context or a session borrow a connection from that service's pool and call its own
 * functions, so nothing goes through HTTP. The environment variable is read again at each call and
 * alone decides the engine, so it has to stay the same while a test runs.
 */
#pragma once
// A service started in-process on a free loopback port with a fresh data folder. With
// TANDARA_PRUEBAS_POSTGRES (the socket folder of a test PostgreSQL server, as
// scripts/postgres-temporal.sh starts it) the folder's settings point at a fresh database there.
#include "acceso/empresas.hpp"
#include "acceso/permisos.hpp"
#include "auth/cuentas.hpp"
#include "auth/sesiones.hpp"
#include "comun/cripto.hpp"
#include "comun/error.hpp"
#include "comun/tiempo.hpp"
#include "servicio.hpp"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

namespace prueba {

// Two random numbers in the name keep apart the folders of tests that run at the same time. The
// caller owns the folder and removes it.
inline std::filesystem::path carpetaTemporal() {
  std::random_device r;
  auto p = std::filesystem::temp_directory_path() / ("nube-prueba-" + std::to_string(r()) + std::to_string(r()));
  std::filesystem::create_directories(p);
  return p;
}

// A variable that is set but empty counts as unset, so callers have one case to check: null means
// SQLite.
inline const char* servidorPostgres() {
  const char* s = std::getenv("TANDARA_PRUEBAS_POSTGRES");
  return s && *s ? s : nullptr;
}

inline std::string direccionPostgres(const std::string& base) {
  return "postgresql:///" + base + "?host=" + servidorPostgres() + "&user=tandara";
}

// A data folder for a service; on PostgreSQL its ajustes.json names a database made for it.
inline std::filesystem::path carpetaDeServicio(std::string* base = nullptr) {
  auto carpeta = carpetaTemporal();
  if (!servidorPostgres()) return carpeta;
  // The name is made of letters, digits and underscores, so it can stand unquoted in CREATE
  // DATABASE, where a parameter is not accepted. The statement runs from the "postgres" database
  // because the new one does not exist yet.
  std::random_device r;
  std::string nombre = "prueba_" + std::to_string(r()) + "_" + std::to_string(r());
  nube::datos::Base::abrirPostgres(direccionPostgres("postgres"), 1)->tomar()->guion("CREATE DATABASE " + nombre);
  std::ofstream(carpeta / "ajustes.json") << nlohmann::json{{"base", direccionPostgres(nombre)}}.dump();
  // On SQLite the function has returned before this, so the caller's string stays empty and
  // borrarBaseDePrueba later has nothing to drop.
  if (base) *base = nombre;
  return carpeta;
}

// Called from a destructor, so a failure is swallowed: an exception leaving a destructor would end
// the whole test program. FORCE closes sessions still connected to the database, which would
// otherwise make PostgreSQL refuse the drop.
inline void borrarBaseDePrueba(const std::string& base) {
  if (base.empty() || !servidorPostgres()) return;
  try {
    nube::datos::Base::abrirPostgres(direccionPostgres("postgres"), 1)->tomar()->guion("DROP DATABASE IF EXISTS " + base +
                                                                                    " WITH (FORCE)");
  } catch (...) {
  }
}

class ServicioDePrueba {
 public:
  // The initializer of carpeta writes into base, so base must stay declared before carpeta; the
  // other way round it would be written before it is constructed.
  explicit ServicioDePrueba(std::map<std::string, std::string> ajustes = {}) : carpeta(carpetaDeServicio(&base)) {
    // emplace leaves a key that is already there, so what the test passes wins: {"hilos", "16"}
    // stays 16 and the 4 below is dropped. Port 0 asks the system for a free one, and the low
    // Argon2 cost keeps password hashing quick.
    ajustes.emplace("puerto", "0");
    ajustes.emplace("argon2_memoria_kib", "8192");
    ajustes.emplace("argon2_pasadas", "1");
    ajustes.emplace("hilos", "4");
    servicio = std::make_unique<nube::Servicio>(nube::cargarAjustes(carpeta, ajustes));
    // Binding comes before the thread starts, so the real port is known by the time a client can
    // be made. The constructor then waits for the listener to run, which lets a test send requests
    // at once.
    puerto = servicio->enlazar();
    hilo = std::thread([this] { servicio->atender(); });
    while (!servicio->http().is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order matters: stop serving, join the thread, destroy the service so that its files and
  // connections close, and then delete the folder and the database. Windows does not delete files
  // that are still open. The error code keeps a failed deletion from throwing.
  ~ServicioDePrueba() {
    servicio->detener();
    hilo.join();
    servicio.reset();
    std::error_code e;
    std::filesystem::remove_all(carpeta, e);
    borrarBaseDePrueba(base);
  }
  httplib::Client cliente() const { return httplib::Client("127.0.0.1", puerto); }
  httplib::Headers conClave(httplib::Headers h = {}) const {
    h.emplace("apikey", servicio->ajustes().clave_publica);
    return h;
  }

  std::string base;  // the PostgreSQL database, when there is one
  std::filesystem::path carpeta;
  std::unique_ptr<nube::Servicio> servicio;
  int puerto = 0;
  std::thread hilo;
};

// A business with an administrator and a cashier, written straight to the database.
struct EmpresaDePrueba {
  std::string id, adminId, cajeroId;
};

inline EmpresaDePrueba crearEmpresaDePrueba(nube::Servicio& s, const std::string& nombre,
                                            std::vector<std::string> permisosCajero = {}) {
  auto db = s.base().tomar();
  const auto instante = nube::ahoraIso();
  EmpresaDePrueba e;
  std::string codigo = nube::codigoLibre(*db, nombre);
  e.adminId = nube::crearCuenta(*db, s.ajustes(), {.correo = "dueno@" + codigo + ".example", .tipo = "correo",
                                                   .contrasena = "secreto-1234", .confirmada = true}, instante);
  e.id = nube::crearEmpresa(*db, s.ajustes(), {.nombre = nombre, .codigo = codigo, .duenoId = e.adminId}, instante);
  nube::crearMiembro(*db, {.empresaId = e.id, .userId = e.adminId, .usuario = "dueno", .rol = "administrador"}, instante);
  e.cajeroId = nube::crearCuenta(*db, s.ajustes(), {.correo = "caja+" + codigo + "@acceso.tandara.invalid", .tipo = "codigo",
                                                    .contrasena = "secreto-1234", .confirmada = true}, instante);
  nube::crearMiembro(*db, {.empresaId = e.id, .userId = e.cajeroId, .usuario = "caja", .rol = "cajero",
                           .permisos = permisosCajero}, instante);
  return e;
}

// Builds by hand the context of a signed-in user, for calling procedures without a request. Just
// the user's id and memberships are filled in; the other fields keep their defaults.
inline nube::Contexto contextoDe(nube::Servicio& s, const std::string& userId) {
  auto db = s.base().tomar();
  nube::Contexto c;
  nube::Usuario u;
  u.id = userId;
  c.usuario = u;
  c.membresias = nube::Servicio::membresiasDe(*db, userId);
  return c;
}

// A fresh session for an account, as a sign-in would give it: {access_token, refresh_token, user…}.
inline nlohmann::json sesionPara(nube::Servicio& s, const std::string& userId) {
  auto db = s.base().tomar();
  return nube::iniciarSesion(*db, s.ajustes(), userId, "password", "127.0.0.1", "prueba");
}

}  // namespace prueba
