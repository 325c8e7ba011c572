#include "servicio.hpp"

#include "libro/programador.hpp"

#include "auth/jwt.hpp"
#include "comun/cripto.hpp"
#include "comun/secretos.hpp"
#include "comun/tiempo.hpp"
#include "correo/correo.hpp"
#include "datos/migraciones.hpp"
#include "http/respuestas.hpp"
#include "identidad/acceso.hpp"

#include "comun/texto.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

namespace nube {

namespace {

bool empiezaCon(const std::string& t, const std::string& p) { return t.compare(0, p.size(), p) == 0; }

// Pages served from this PC may call the service: the desktop host's scheme and any
// loopback page (browser mode, development servers), plus the configured origins.
bool origenPermitido(const Ajustes& a, const std::string& origen) {
  if (origen == "tandara://app") return true;
  for (const auto& o : a.origenes_permitidos)
    if (o == origen) return true;
  for (const char* base : {"http://127.0.0.1", "http://localhost", "http://[::1]", "https://127.0.0.1",
                           "https://localhost", "https://[::1]"}) {
    std::string b = base;
    if (origen == b) return true;
    if (empiezaCon(origen, b + ":")) {
      auto puerto = origen.substr(b.size() + 1);
      if (!puerto.empty() && puerto.size() <= 5 && puerto.find_first_not_of("0123456789") == std::string::npos)
        return true;
    }
  }
  return false;
}

// The headers a preflight may ask for are echoed only when they are plain header names.
std::string cabecerasPedidas(const std::string& pedidas) {
  const std::string base =
      "authorization, apikey, content-type, x-client-info, x-supabase-api-version, accept-profile, "
      "content-profile, prefer, range, range-unit, x-retry-count, x-upsert, cache-control, x-metadata, x-equipo, x-region";
  for (char c : pedidas) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == ',' || c == ' ';
    if (!ok) return base;
  }
  return pedidas.empty() ? base : pedidas;
}

bool esRutaDeApi(const std::string& ruta) {
  return empiezaCon(ruta, "/rest/v1/") || empiezaCon(ruta, "/auth/v1/") || empiezaCon(ruta, "/storage/v1/") ||
         empiezaCon(ruta, "/functions/v1/") || ruta == "/rest/v1" || ruta == "/auth/v1";
}

// Objects read through signed links or the public bucket come from <img> elements and
// plain links, without headers.
bool sinClave(const httplib::Request& req) {
  if (req.method != "GET" && req.method != "HEAD") return false;
  return empiezaCon(req.path, "/storage/v1/object/public/") || empiezaCon(req.path, "/storage/v1/object/sign/") ||
         req.path == "/auth/v1/recuperar";
}

// Only a restore carries a whole business; every other route takes ordinary bodies.
constexpr const char* RUTA_RESTAURAR = "/rest/v1/rpc/respaldo_restaurar";

bool llevaCuerpo(const httplib::Request& req) {
  return req.has_header("Content-Length") || req.has_header("Transfer-Encoding");
}

// Housekeeping at start: stored answers of idempotent requests live 90 days, the mail
// delivery log 30 days; spent codes and the refresh tokens of long-ended sessions go.
void limpiar(datos::Conexion& db) {
  auto antes = [](int dias) { return instanteIso(Reloj::now() - std::chrono::hours(24 * dias)); };
  datos::Transaccion t(db);
  db.ejecutar("DELETE FROM solicitudes WHERE creado_en < ?", {antes(90)});
  db.ejecutar("DELETE FROM correos_enviados WHERE enviado_en < ?", {antes(30)});
  db.ejecutar("DELETE FROM codigos_un_uso WHERE vence_en < ?", {antes(1)});
  db.ejecutar("DELETE FROM tokens_renovacion WHERE sesion_id IN (SELECT id FROM sesiones WHERE terminado_en < ?)", {antes(30)});
  t.confirmar();
}

// Files half-written when the service stopped or the disk filled (an object or a mail still
// under its temporary name) are removed at start; nothing refers to them.
void barrerRestos(const std::filesystem::path& datos) {
  namespace fs = std::filesystem;
  for (const char* carpeta : {"objetos", "correo"}) {
    std::error_code e;
    if (!fs::is_directory(datos / carpeta, e)) continue;
    std::vector<fs::path> restos;
    for (auto it = fs::recursive_directory_iterator(datos / carpeta, e); !e && it != fs::recursive_directory_iterator();
         it.increment(e))
      if (it->is_regular_file(e) && it->path().extension() == ".tmp") restos.push_back(it->path());
    for (const auto& r : restos) fs::remove(r, e);
  }
}

}  // namespace

Servicio::Servicio(Ajustes ajustes) : ajustes_(std::move(ajustes)) {
  iniciarCripto();
  nucleo::fijarAjustesDeAcceso(ajustes_.dominio_acceso, ajustes_.sufijo_contrasena);
  abrirBase();
  barrerRestos(ajustes_.datos);
  correo_ = std::make_unique<Correo>(ajustes_);

  LimitesHttp limites;
  limites.hilos = ajustes_.hilos;
  limites.conexiones = static_cast<std::size_t>(std::max<std::int64_t>(1, ajustes_.conexiones_maximas));
  // The largest body read at all; each route's own limit is checked before reading.
  limites.cuerpoMaximo = static_cast<std::size_t>(std::max(ajustes_.limite_cuerpo_bytes, ajustes_.limite_respaldo_bytes));
  limites.segundosCabeceras = static_cast<int>(ajustes_.espera_cabeceras_segundos);
  limites.segundosInactiva = static_cast<int>(ajustes_.espera_inactiva_segundos);
  limites.proxiesConfiables = ajustes_.proxies_confiables;
  http_.fijarLimites(limites);
  http_.alIniciarHilo([this] { nucleo::fijarAjustesDeAcceso(ajustes_.dominio_acceso, ajustes_.sufijo_contrasena); });
  instalarCors();
  http_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    conErrores(res, [&] { std::rethrow_exception(ep); });
  });
  http_.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    if (res.status == 404) enviarJson(res, 404, Json{{"code", nullptr}, {"details", nullptr}, {"hint", nullptr},
                                                     {"message", "No hay nada en " + req.path}});
    return httplib::Server::HandlerResponse::Handled;
  }));

  instalarSalud();
  instalarRutasRpc(*this);
  instalarRutasTablas(*this);
  instalarRutasAuth(*this);
  instalarRutasFunciones(*this);
  instalarRutasAlmacen(*this);
  libro::iniciarCierres(*this);  // the ledger's period-close timer
}

Servicio::~Servicio() { detener(); }

// Opens the database and brings its schema up to date. A server engine still starting (or
// briefly away) is waited for, with growing pauses, up to espera_base_segundos; each wait and
// the outcome go to the log, which names the engine and never the password.
void Servicio::abrirBase() {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(ajustes_.espera_base_segundos);
  const std::string donde = ajustes_.base.empty() ? (ajustes_.datos / "nube.db").string() : ajustes_.base;
  for (int intento = 1;; ++intento) {
    try {
      base_ = datos::Base::abrir(ajustes_.base, ajustes_.datos / "nube.db", ajustes_.hilos + 2);
      auto db = base_->tomar();
      motor_ = db->motor() == datos::Motor::postgres ? "postgresql" : "sqlite";
      const int aplicadas = datos::migrar(*db);
      limpiar(*db);
      std::cerr << "base de datos: " << motor_ << " " << sinContrasena(donde) << ", esquema "
                << datos::versionDelEsquema(*db)
                << (aplicadas ? " (" + std::to_string(aplicadas) + " migraciones aplicadas ahora)" : std::string())
                << std::endl;
      return;
    } catch (const datos::ErrorDeConexion& e) {
      base_.reset();
      const auto ahora = std::chrono::steady_clock::now();
      if (ahora >= limite)
        throw std::runtime_error("La base de datos no respondió en " + std::to_string(ajustes_.espera_base_segundos) +
                                 " s (" + sinContrasena(donde) + "): " + e.what());
      std::cerr << "esperando la base de datos (intento " << intento << ", " << sinContrasena(donde) << "): " << e.what()
                << std::endl;
      auto pausa = std::chrono::milliseconds(std::min(5000, 250 * intento));
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pausa, limite - ahora));
    }
  }
}

// GET /salud, for the reverse proxy and the operator: 200 with the engine and the schema's
// migration level while the database answers, 503 while it does not. No key needed: it tells
// nothing about any business.
void Servicio::instalarSalud() {
  http_.Get("/salud", [this](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    const int programa = datos::migraciones().empty() ? 0 : datos::migraciones().rbegin()->first;
    try {
      auto db = base_->tomar();
      const int esquema = datos::versionDelEsquema(*db);
      enviarJson(res, 200, Json{{"estado", "ok"}, {"motor", motor_}, {"esquema", esquema}, {"esquema_programa", programa}});
    } catch (const std::exception& e) {
      std::cerr << "salud: la base de datos no responde: " << e.what() << std::endl;
      res.set_header("Retry-After", "5");
      enviarJson(res, 503, Json{{"estado", "sin_base"}, {"motor", motor_}, {"esquema_programa", programa},
                                {"mensaje", datos::SIN_CONEXION_CON_LA_BASE}});
    }
  });
}

void Servicio::instalarCors() {
  http_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    nucleo::fijarAjustesDeAcceso(ajustes_.dominio_acceso, ajustes_.sufijo_contrasena);  // per thread
    // Browsers must take each answer for the type it says it is.
    res.set_header("X-Content-Type-Options", "nosniff");
    // A NUL in the decoded path would cut the file name short of what was asked.
    if (req.path.find('\0') != std::string::npos) {
      enviarJson(res, 400, Json{{"code", nullptr}, {"details", nullptr}, {"hint", nullptr}, {"message", "Ruta inválida"}});
      return httplib::Server::HandlerResponse::Handled;
    }
    const std::string origen = req.get_header_value("Origin");
    bool permitido = !origen.empty() && origenPermitido(ajustes_, origen);
    if (permitido) {
      res.set_header("Access-Control-Allow-Origin", origen);
      res.set_header("Vary", "Origin");
      res.set_header("Access-Control-Expose-Headers",
                     "Content-Range, Content-Type, Content-Length, Content-Disposition, ETag, Retry-After, "
                     "X-Supabase-Api-Version, x-sb-error-code");
    }
    if (req.method == "OPTIONS") {
      if (permitido) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, HEAD, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", cabecerasPedidas(req.get_header_value("Access-Control-Request-Headers")));
        res.set_header("Access-Control-Max-Age", "86400");
        if (req.get_header_value("Access-Control-Request-Private-Network") == "true")
          res.set_header("Access-Control-Allow-Private-Network", "true");
      }
      res.status = 204;
      return httplib::Server::HandlerResponse::Handled;
    }
    if (esRutaDeApi(req.path) && !sinClave(req)) {
      const std::string clave = req.get_header_value("apikey");
      if (clave.empty()) {
        enviarJson(res, 401, Json{{"message", "No API key found in request"}});
        return httplib::Server::HandlerResponse::Handled;
      }
      if (!igualesEnTiempoConstante(clave, ajustes_.clave_publica)) {
        enviarJson(res, 401, Json{{"message", "Invalid API key"}});
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    if (llevaCuerpo(req) && !cuerpoAdmitido(req, res)) return httplib::Server::HandlerResponse::Handled;
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

// Runs before the body is read: a body over the route's limit is refused unread. The large
// limit of a restore is only for a signed-in administrator of an active business (the
// procedure itself still checks the business it restores).
bool Servicio::cuerpoAdmitido(const httplib::Request& req, httplib::Response& res) {
  const bool restaurar = req.method == "POST" && req.path == RUTA_RESTAURAR;
  std::int64_t limite = ajustes_.limite_cuerpo_bytes;
  if (restaurar && puedeRestaurar(req)) limite = std::max(limite, ajustes_.limite_respaldo_bytes);
  auto demasiado = [&] {
    res.set_header("Connection", "close");
    enviarJson(res, 413, Json{{"code", "PGRST413"}, {"details", nullptr}, {"hint", nullptr},
                              {"message", "El envío es demasiado grande (máximo " + std::to_string(limite / (1024 * 1024)) +
                                              " MiB)."}});
    return false;
  };
  if (req.has_header("Content-Length")) {
    const std::string largo = req.get_header_value("Content-Length");
    if (largo.empty() || largo.size() > 18 || largo.find_first_not_of("0123456789") != std::string::npos) {
      res.set_header("Connection", "close");
      enviarJson(res, 400, Json{{"code", "PGRST102"}, {"details", nullptr}, {"hint", nullptr},
                                {"message", "Content-Length inválido"}});
      return false;
    }
    return std::stoll(largo) <= limite || demasiado();
  }
  // A body of unknown length (chunked) is refused by the HTTP server itself with 411.
  return true;
}

bool Servicio::puedeRestaurar(const httplib::Request& req) {
  try {
    auto db = base_->tomar();
    FallaDeToken falla;
    auto u = usuarioDelToken(*db, bearer(req), falla);
    if (!u) return false;
    for (const auto& m : membresiasDe(*db, u->id))
      if (m.rol == "administrador" && m.activa()) return true;
  } catch (const std::exception&) {
  }
  return false;
}

void Servicio::servirInterfaz(const std::filesystem::path& carpeta, const std::string& antesDeLaPagina) {
  interfaz_ = carpeta;
  antesDeLaPagina_ = antesDeLaPagina;
  if (!antesDeLaPagina_.empty()) {
    // The page always comes from the route below, which adds the program's HTML.
    http_.reservarRuta("/");
    http_.reservarRuta("/index.html");
  }
  http_.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
  http_.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  http_.set_file_extension_and_mimetype_mapping("webp", "image/webp");
  http_.set_file_extension_and_mimetype_mapping("woff2", "font/woff2");
  http_.set_mount_point("/", plataforma::rutaUtf8(carpeta));
  http_.Get("/configuracion.json", [this](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-cache");
    enviarJson(res, 200, Json{{"clave", ajustes_.clave_publica}});
  });
  // Unknown non-API paths answer index.html: the interface routes them itself.
  http_.Get(R"(/(?!rest/|auth/|storage/|functions/).*)", [this](const httplib::Request&, httplib::Response& res) {
    std::ifstream in(*interfaz_ / "index.html", std::ios::binary);
    if (!in) {
      res.status = 404;
      return;
    }
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!antesDeLaPagina_.empty()) {
      auto cabeza = html.find("<head>");
      html.insert(cabeza == std::string::npos ? 0 : cabeza + 6, antesDeLaPagina_);
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_content(std::move(html), "text/html; charset=utf-8");
  });
}

int Servicio::enlazar() {
  int puerto = ajustes_.puerto;
  if (puerto == 0) {
    puerto = http_.bind_to_any_port(ajustes_.direccion);
  } else if (!http_.bind_to_port(ajustes_.direccion, puerto)) {
    puerto = -1;
  }
  if (puerto <= 0) throw std::runtime_error("No se pudo escuchar en " + ajustes_.direccion + ":" + std::to_string(ajustes_.puerto));
  ajustes_.puerto = puerto;
  return puerto;
}

void Servicio::atender() { http_.listen_after_bind(); }

void Servicio::detener() {
  libro::detenerCierres(*this);
  http_.stop();  // also when asked before the serving began
}

std::string Servicio::bearer(const httplib::Request& req) {
  const std::string h = req.get_header_value("Authorization");
  if (h.size() > 7 && (h.compare(0, 7, "Bearer ") == 0 || h.compare(0, 7, "bearer ") == 0)) return h.substr(7);
  return "";
}

std::string Servicio::ipDe(const httplib::Request& req) { return req.remote_addr; }

std::optional<Usuario> Servicio::usuarioDelToken(datos::Conexion& db, const std::string& token, FallaDeToken& falla) {
  falla = FallaDeToken::ninguna;
  if (token.empty() || igualesEnTiempoConstante(token, ajustes_.clave_publica)) {
    falla = FallaDeToken::anonimo;
    return std::nullopt;
  }
  auto r = verificarJwt(token, ajustes_.secreto_jwt, segundosUnix(), std::string("authenticated"), std::string("authenticated"));
  if (!r.claims) {
    falla = r.falla == FallaJwt::vencido ? FallaDeToken::vencido : FallaDeToken::invalido;
    return std::nullopt;
  }
  const auto& c = *r.claims;
  if (!c.contains("sub") || !c["sub"].is_string() || !c.contains("session_id") || !c["session_id"].is_string()) {
    falla = FallaDeToken::invalido;
    return std::nullopt;
  }
  auto fila = db.una(
      "SELECT s.metodo, s.creado_en, c.correo, c.tipo FROM sesiones s JOIN cuentas c ON c.id = s.cuenta_id "
      "WHERE s.id = ? AND s.cuenta_id = ? AND s.terminado_en IS NULL",
      {c["session_id"], c["sub"]});
  if (!fila) {
    falla = FallaDeToken::sesionTerminada;
    return std::nullopt;
  }
  Usuario u;
  u.id = c["sub"].get<std::string>();
  u.sesionId = c["session_id"].get<std::string>();
  u.correo = fila->texto("correo");
  u.tipo = fila->texto("tipo");
  u.metodo = fila->texto("metodo");
  u.sesionCreadaEn = fila->texto("creado_en");
  return u;
}

std::vector<Membresia> Servicio::membresiasDe(datos::Conexion& db, const std::string& userId) {
  std::vector<Membresia> v;
  for (const auto& f : db.consultar(
           "SELECT m.empresa_id, m.rol, m.estado, m.usuario, m.nombre_completo, m.permisos, e.estado AS estado_empresa "
           "FROM miembros m JOIN empresas e ON e.id = m.empresa_id WHERE m.user_id = ?",
           {userId})) {
    Membresia m;
    m.empresaId = f.texto("empresa_id");
    m.rol = f.texto("rol");
    m.estado = f.texto("estado");
    m.estadoEmpresa = f.texto("estado_empresa");
    m.usuario = f.texto("usuario");
    m.nombreCompleto = f.textoOpcional("nombre_completo");
    auto permisos = f.json("permisos");
    if (permisos.is_array())
      for (const auto& p : permisos)
        if (p.is_string()) m.permisos.push_back(p.get<std::string>());
    v.push_back(std::move(m));
  }
  return v;
}

Contexto Servicio::contextoRest(datos::Conexion& db, const httplib::Request& req) {
  Contexto ctx;
  ctx.ip = ipDe(req);
  const std::string equipo = req.get_header_value("x-equipo");
  if (esUuid(equipo)) ctx.equipo = nucleo::minusculas(equipo);
  FallaDeToken falla;
  auto u = usuarioDelToken(db, bearer(req), falla);
  if (falla == FallaDeToken::vencido) throw ErrorServicio(401, "PGRST301", "JWT expired");
  if (falla == FallaDeToken::invalido) throw ErrorServicio(401, "PGRST301", "JWT invalid");
  if (falla == FallaDeToken::sesionTerminada) throw ErrorServicio(401, "PGRST301", "JWT session has ended");
  if (u) {
    ctx.membresias = membresiasDe(db, u->id);
    ctx.usuario = std::move(u);
  }
  return ctx;
}

}  // namespace nube
