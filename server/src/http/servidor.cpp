/*
 * Serves HTTP with one thread that owns the sockets and a pool of workers that run the handlers.
 * Bytes gathered by leer are parsed by avanzar, which either answers at once through responderYa
 * or queues a task with enviarAlTrabajo. A worker runs atender, leaves the finished text in
 * terminadas_ and wakes the poller, after which recogerTerminadas hands it to escribir. The
 * connection table belongs to the waiting thread alone, so it has no lock; the two queues between
 * threads have one each. Routes, handlers and limits are read without a lock and must be set
 * before listen_after_bind.
 */
#include "http/servidor.hpp"

#include "http/mensaje.hpp"

#include "comun/plataforma.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace nube {

namespace {

using Reloj = std::chrono::steady_clock;
namespace so = plataforma;
// Bits of the mask kept in Conexion::eventos; 0 watches for neither reading nor writing.
constexpr std::uint32_t LEER = 1, ESCRIBIR = 2;

// A whole answer for cases where no handler runs. The message enters the JSON unescaped, so it
// must hold no quotes, backslashes or control characters.
std::string respuestaBreve(int estado, const std::string& mensaje) {
  std::string cuerpo = R"({"code":null,"details":null,"hint":null,"message":")" + mensaje + R"("})";
  return "HTTP/1.1 " + std::to_string(estado) + " " + razonDe(estado) +
         "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(cuerpo.size()) +
         (estado == 503 ? "\r\nRetry-After: 1" : "") + "\r\nConnection: close\r\n\r\n" + cuerpo;
}

// Keys are lower case and carry no dot, and the lookup is exact. The table is built on first use,
// which C++ makes safe across threads, and is only read afterwards.
const std::map<std::string, std::string>& tiposConocidos() {
  static const std::map<std::string, std::string> t{
      {"html", "text/html; charset=utf-8"}, {"htm", "text/html; charset=utf-8"}, {"js", "text/javascript"},
      {"mjs", "text/javascript"},           {"css", "text/css"},                  {"json", "application/json"},
      {"svg", "image/svg+xml"},             {"png", "image/png"},                 {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},               {"webp", "image/webp"},               {"ico", "image/x-icon"},
      {"gif", "image/gif"},                 {"txt", "text/plain; charset=utf-8"}, {"woff2", "font/woff2"},
      {"woff", "font/woff"},                {"wasm", "application/wasm"},         {"map", "application/json"},
      {"xml", "application/xml"},           {"pdf", "application/pdf"}};
  return t;
}

}  // namespace

// With P and Q trusted, a request from P whose header says "X, C, Q" gives C: Q is skipped from
// the right and X is never looked at.
std::string direccionDelCliente(const std::string& par, const std::string& reenviadoPor,
                                const std::vector<std::string>& confiables) {
  auto confiable = [&](const std::string& d) {
    for (const auto& c : confiables)
      if (c == d) return true;
    return false;
  };
  // The header counts only when the peer itself is trusted; any other peer could write whatever it
  // likes there.
  if (!confiable(par) || reenviadoPor.empty()) return par;
  std::vector<std::string> saltos;
  std::size_t i = 0;
  // The bound is inclusive so that the last piece, which has no comma after it, also passes
  // through; coma + 1 then goes beyond the size and ends the loop.
  while (i <= reenviadoPor.size()) {
    std::size_t coma = reenviadoPor.find(',', i);
    if (coma == std::string::npos) coma = reenviadoPor.size();
    const std::string d = reenviadoPor.substr(i, coma - i);
    const auto desde = d.find_first_not_of(" \t");
    // Pieces made only of blanks are dropped, so "a, ,b" gives two hops.
    if (desde != std::string::npos) saltos.push_back(d.substr(desde, d.find_last_not_of(" \t") - desde + 1));
    i = coma + 1;
  }
  for (auto it = saltos.rbegin(); it != saltos.rend(); ++it)
    if (!confiable(*it)) return *it;
  // Each hop is a trusted proxy, so the left-most one, the farthest from here, is taken; a header
  // of only commas and blanks leaves the peer.
  return saltos.empty() ? par : saltos.front();
}

// State of one client, touched only by the waiting thread. The phase goes cabeceras, cuerpo,
// atendiendo, escribiendo and back to cabeceras; an early answer jumps straight to escribiendo.
struct ServidorHttp::Conexion {
  enum class Fase { cabeceras, cuerpo, atendiendo, escribiendo };
  int fd = -1;
  // Never repeated within a server, unlike fd, which the system hands out again after a close.
  std::uint64_t id = 0;
  std::string ip;
  int puerto = 0;
  Fase fase = Fase::cabeceras;
  // When vencer may close the connection; it is ignored while a worker has the request.
  Reloj::time_point limite;
  bool empezada = false;  // a byte of the current request has arrived
  // Bytes received and not yet consumed; they may run past the current request into the next one.
  std::string entrada;
  httplib::Request req;
  httplib::Response res;
  std::size_t largoCuerpo = 0;
  std::string salida;
  // How many bytes of salida the socket has already taken.
  std::size_t enviado = 0;
  bool mantener = true;
  bool finDeEntrada = false;  // the client closed its side
  // The mask last given to the poller, which lets interes skip calls that change nothing.
  std::uint32_t eventos = 0;
};

ServidorHttp::ServidorHttp() = default;

// stop only asks for the end and does not wait, so listen_after_bind must have returned before the
// object is destroyed.
ServidorHttp::~ServidorHttp() {
  stop();
  if (escucha_ >= 0) so::cerrar(escucha_);
}

ServidorHttp& ServidorHttp::ruta(const std::string& metodo, const std::string& patron, Manejador m) {
  // The pattern is compiled once, here, so a malformed one throws at registration. Order matters:
  // atender takes the first route that matches.
  rutas_.push_back({metodo, std::regex(patron), std::move(m)});
  return *this;
}

int ServidorHttp::enlazar(const std::string& direccion, int puerto) {
  int real = 0;
  // The new listener is opened before the old one is closed, so a failed bind leaves the earlier
  // one in place.
  int fd = so::escuchar(direccion, puerto, real);
  if (fd < 0) return -1;
  if (escucha_ >= 0) so::cerrar(escucha_);
  escucha_ = fd;
  return real;
}

int ServidorHttp::bind_to_any_port(const std::string& direccion) { return enlazar(direccion, 0); }

bool ServidorHttp::bind_to_port(const std::string& direccion, int puerto) { return enlazar(direccion, puerto) > 0; }

// May be called from another thread. The lock keeps listen_after_bind from destroying the poller
// between the check and the wake-up.
void ServidorHttp::stop() {
  parar_ = true;
  std::lock_guard l(candadoAviso_);
  if (sondeo_) sondeo_->despertar();
}

bool ServidorHttp::listen_after_bind() {
  // parar_ is never set back to false, so a server that was stopped does not listen again.
  if (escucha_ < 0 || parar_) return false;
  so::admitirConexiones(limites_.conexiones);
  {
    std::lock_guard l(candadoAviso_);
    sondeo_ = std::make_unique<so::Sondeo>();
  }
  sondeo_->agregar(escucha_, true, false);
  for (int i = 0; i < std::max(1, limites_.hilos); ++i) obreros_.emplace_back([this] { trabajar(); });
  corriendo_ = true;
  if (parar_) stop();  // asked to stop before the waiting began

  std::vector<so::Sondeo::Evento> listos;
  while (!parar_) {
    bool despertado = false;
    // The wait is capped at 250 ms so that deadlines are checked even when no socket has news.
    if (!sondeo_->esperar(250, listos, despertado)) break;
    for (const auto& ev : listos) {
      int fd = ev.zocalo;
      if (fd == escucha_) {
        aceptar();
      } else {
        auto it = conexiones_.find(fd);
        // A connection closed earlier in this round is no longer in the table, and its event is
        // dropped.
        if (it == conexiones_.end()) continue;
        Conexion& c = *it->second;
        if (ev.fallo) {
          if (c.fase != Conexion::Fase::atendiendo) cerrar(fd);
          else interes(c, 0);  // the answer will find it closed
          continue;
        }
        if (ev.leer) leer(c);
        // leer may have closed and destroyed the connection, so it is looked up again instead of
        // using c.
        if (conexiones_.count(fd) && ev.escribir) escribir(*conexiones_[fd]);
      }
    }
    if (despertado) recogerTerminadas();
    while (!pendientes_.empty()) {
      std::vector<int> ahora;
      // Swapped out first because avanzar can answer at once and add the same socket again; the
      // outer loop goes on until no buffered request can advance.
      ahora.swap(pendientes_);
      for (int fd : ahora)
        if (auto it = conexiones_.find(fd); it != conexiones_.end() && it->second->fase == Conexion::Fase::cabeceras)
          avanzar(*it->second);
    }
    if (Reloj::now() - ultimoVencimiento_ > std::chrono::milliseconds(250)) vencer();
  }

  {
    // Set again under the workers' lock: without it a worker could test the flag, miss the
    // notification and sleep for good, and join would never return.
    std::lock_guard l(candadoTrabajo_);
    parar_ = true;
  }
  hayTrabajo_.notify_all();
  // Workers leave only when the queue is empty, so tasks already queued still run to their end
  // here.
  for (auto& o : obreros_) o.join();
  obreros_.clear();
  for (auto& [fd, c] : conexiones_) so::cerrar(fd);
  conexiones_.clear();
  {
    // The poller goes only after the join, since the workers wake it without taking this lock.
    std::lock_guard l(candadoAviso_);
    sondeo_.reset();
  }
  so::cerrar(escucha_);
  escucha_ = -1;
  corriendo_ = false;
  return true;
}

void ServidorHttp::aceptar() {
  // Takes all the waiting clients in one go, until the call reports that there are no more.
  while (true) {
    std::string ip;
    int puerto = 0;
    int fd = so::aceptar(escucha_, ip, puerto);
    if (fd < 0) return;  // none waiting, or a resource limit: the listener tries again next round
    if (conexiones_.size() >= limites_.conexiones) {
      // Full: a clear answer at once rather than a client left waiting.
      std::string t = respuestaBreve(503, "El servicio está ocupado; inténtalo de nuevo en unos segundos.");
      // A single attempt with no retry: this socket never enters the table, so nothing would
      // resume a partial send.
      so::enviar(fd, t.data(), t.size());
      so::cerrar(fd);
      continue;
    }
    auto c = std::make_unique<Conexion>();
    c->fd = fd;
    c->id = siguienteId_++;
    c->ip = ip;
    c->puerto = puerto;
    c->limite = Reloj::now() + std::chrono::seconds(limites_.segundosCabeceras);
    sondeo_->agregar(fd, true, false);
    c->eventos = LEER;
    conexiones_[fd] = std::move(c);
  }
}

void ServidorHttp::interes(Conexion& c, std::uint32_t eventos) {
  if (c.eventos == eventos) return;
  sondeo_->cambiar(c.fd, (eventos & LEER) != 0, (eventos & ESCRIBIR) != 0);
  c.eventos = eventos;
}

// The poller forgets the socket before its number is freed for reuse. The Conexion is destroyed
// here, so any reference to it is dead once this returns.
void ServidorHttp::cerrar(int fd) {
  sondeo_->quitar(fd);
  so::cerrar(fd);
  conexiones_.erase(fd);
}

// Drains the socket before parsing. The connection may no longer exist when this returns.
void ServidorHttp::leer(Conexion& c) {
  const int fd = c.fd;
  char buf[65536];
  while (true) {
    long n = so::recibir(fd, buf, sizeof buf);
    if (n > 0) {
      // The header deadline is fixed by the first byte and later ones do not extend it, so headers
      // sent drop by drop still run out of time. In the body phase each arrival renews the
      // deadline.
      if (c.fase == Conexion::Fase::cabeceras && !c.empezada) {
        c.empezada = true;
        c.limite = Reloj::now() + std::chrono::seconds(limites_.segundosCabeceras);
      } else if (c.fase == Conexion::Fase::cuerpo) {
        c.limite = Reloj::now() + std::chrono::seconds(limites_.segundosSinAvance);
      }
      c.entrada.append(buf, static_cast<std::size_t>(n));
      // Stops past 65536 + 65536 = 131072 bytes: that is more than a head may take, so
      // leerCabeceras can already decide.
      if (c.fase == Conexion::Fase::cabeceras && c.entrada.size() > CABECERAS_MAXIMAS + sizeof buf) break;
      continue;
    }
    if (n == 0) {  // the client is done sending: answer what is complete, then close
      c.finDeEntrada = true;
      c.mantener = false;
      interes(c, 0);
      break;
    }
    if (n == so::ESPERAR) break;
    cerrar(fd);
    return;
  }
  avanzar(c);
  // avanzar may have destroyed c, hence the new lookup by the saved number. A connection being
  // served or written stays open so that its answer can go out.
  auto it = conexiones_.find(fd);
  if (it != conexiones_.end() && it->second->finDeEntrada &&
      (it->second->fase == Conexion::Fase::cabeceras || it->second->fase == Conexion::Fase::cuerpo))
    cerrar(fd);  // nothing complete to answer
}

// Moves a connection as far as the bytes it has allow: headers, then the body, then work.
void ServidorHttp::avanzar(Conexion& c) {
  if (c.fase == Conexion::Fase::cabeceras) {
    if (c.entrada.empty()) return;
    // Parsing restarts from the first byte each time more of the head arrives, so what an
    // incomplete attempt filled in is thrown away.
    c.req = httplib::Request();
    c.res = httplib::Response();
    std::size_t consumido = 0;
    auto lectura = leerCabeceras(c.entrada, c.req, consumido);
    if (lectura == LecturaCabeceras::incompleta) return;
    if (lectura != LecturaCabeceras::lista) {
      c.res.status = lectura == LecturaCabeceras::uriLarga ? 414 : lectura == LecturaCabeceras::demasiadoLarga ? 431 : 400;
      c.req.method = c.req.method.empty() ? "GET" : c.req.method;
      c.res.set_content(R"({"code":null,"details":null,"hint":null,"message":"Petición mal formada"})", "application/json");
      responderYa(c, c.res, true);
      return;
    }
    // From here on entrada starts at the first byte of the body.
    c.entrada.erase(0, consumido);
    c.req.remote_addr = limites_.proxiesConfiables.empty()
                            ? c.ip
                            : direccionDelCliente(c.ip, c.req.get_header_value("X-Forwarded-For"),
                                                  limites_.proxiesConfiables);
    c.req.remote_port = c.puerto;
    c.mantener = quiereMantener(c.req);
    // The guard goes first, and if it answers, the pre-routing step does not run. Headers either
    // of them sets without answering stay in c.res and reach the handler.
    if ((guardia_ && guardia_(c.req, c.res) == httplib::Server::HandlerResponse::Handled) ||
        (previo_ && previo_(c.req, c.res) == httplib::Server::HandlerResponse::Handled)) {
      // An answer before the body: the body, if any, is never read, so the connection ends.
      bool hayCuerpo = c.req.has_header("Transfer-Encoding") ||
                       (c.req.has_header("Content-Length") && c.req.get_header_value("Content-Length") != "0");
      responderYa(c, c.res, hayCuerpo || !c.mantener);
      return;
    }
    if (c.req.has_header("Transfer-Encoding")) {
      c.res.status = 411;
      c.res.set_content(R"({"code":"PGRST411","details":null,"hint":null,"message":"Falta Content-Length"})", "application/json");
      responderYa(c, c.res, true);
      return;
    }
    const std::string largo = c.req.get_header_value("Content-Length");
    c.largoCuerpo = 0;
    if (!largo.empty()) {
      // Eighteen digits always fit in 64 bits, so stoull cannot overflow; signs, blanks and lists
      // are refused as well.
      if (largo.size() > 18 || largo.find_first_not_of("0123456789") != std::string::npos) {
        c.res.status = 400;
        responderYa(c, c.res, true);
        return;
      }
      c.largoCuerpo = std::stoull(largo);
    }
    if (c.largoCuerpo > limites_.cuerpoMaximo) {
      c.res.status = 413;
      c.res.set_content(R"({"code":"PGRST413","details":null,"hint":null,"message":"El envío es demasiado grande."})",
                        "application/json");
      responderYa(c, c.res, true);
      return;
    }
    // The client is told to go on only if part of the body is still to come.
    if (c.largoCuerpo > c.entrada.size()) {
      std::string expect = c.req.get_header_value("Expect");
      if (expect == "100-continue" || expect == "100-Continue") {
        static const std::string seguir = "HTTP/1.1 100 Continue\r\n\r\n";
        so::enviar(c.fd, seguir.data(), seguir.size());
      }
    }
    // Falls through to the next block, so a request with no body, or one already received whole,
    // is dispatched without waiting for another event.
    c.fase = Conexion::Fase::cuerpo;
    c.limite = Reloj::now() + std::chrono::seconds(limites_.segundosSinAvance);
  }
  if (c.fase == Conexion::Fase::cuerpo) {
    if (c.entrada.size() < c.largoCuerpo) return;
    if (c.entrada.size() == c.largoCuerpo) {  // not copied (a restore sends a hundred megabytes)
      c.req.body = std::move(c.entrada);
      c.entrada = std::string();
    } else {
      // With a length of 10 and 25 bytes held, 10 become the body and 15 stay as the start of the
      // next request.
      c.req.body = c.entrada.substr(0, c.largoCuerpo);
      c.entrada.erase(0, c.largoCuerpo);
    }
    if (c.req.is_multipart_form_data() && !leerMultiparte(c.req)) {
      c.res.status = 400;
      c.res.set_content(R"({"code":null,"details":null,"hint":null,"message":"Cuerpo multipart mal formado"})",
                        "application/json");
      responderYa(c, c.res, true);
      return;
    }
    enviarAlTrabajo(c);
  }
}

// Answers from the waiting thread without a worker. cerrarDespues can only turn keep-alive off,
// never on. escribir may destroy c, so callers return right after this.
void ServidorHttp::responderYa(Conexion& c, httplib::Response& res, bool cerrarDespues) {
  if (cerrarDespues) c.mantener = false;
  if (res.status <= 0) res.status = 200;
  c.salida = textoDeRespuesta(c.req, res, c.mantener);
  c.enviado = 0;
  c.fase = Conexion::Fase::escribiendo;
  c.limite = Reloj::now() + std::chrono::seconds(limites_.segundosSinAvance);
  escribir(c);
}

void ServidorHttp::enviarAlTrabajo(Conexion& c) {
  // The phase changes before the task is queued; it keeps vencer and avanzar away from the
  // connection while a worker has its request.
  c.fase = Conexion::Fase::atendiendo;
  interes(c, 0);  // nothing more is read until the answer is out
  // Shared pointers because std::function needs a callable that can be copied. The task carries fd
  // and id, never the Conexion, which may be gone before it ends.
  auto req = std::make_shared<httplib::Request>(std::move(c.req));
  auto res = std::make_shared<httplib::Response>(std::move(c.res));
  const int fd = c.fd;
  const std::uint64_t id = c.id;
  const bool mantener = c.mantener;
  {
    std::lock_guard l(candadoTrabajo_);
    trabajo_.push_back([this, req, res, fd, id, mantener] {
      atender(*req, *res);
      // The answer is turned into text on the worker, which spares the waiting thread that cost
      // for large bodies.
      Terminada t{fd, id, textoDeRespuesta(*req, *res, mantener), mantener};
      {
        std::lock_guard l2(candadoTerminadas_);
        terminadas_.push_back(std::move(t));
      }
      // Woken after the answer is stored, so the waiting thread is sure to find it.
      sondeo_->despertar();
    });
  }
  hayTrabajo_.notify_one();
}

void ServidorHttp::recogerTerminadas() {
  std::vector<Terminada> listas;
  {
    std::lock_guard l(candadoTerminadas_);
    // Swapping keeps the lock brief: no worker has to wait while answers are being sent.
    listas.swap(terminadas_);
  }
  for (auto& t : listas) {
    auto it = conexiones_.find(t.fd);
    // If socket 9 with id 40 closes and a new client receives socket 9 with id 52, the answer
    // meant for 40 is dropped instead of reaching the wrong client.
    if (it == conexiones_.end() || it->second->id != t.id) continue;  // closed meanwhile
    Conexion& c = *it->second;
    c.req = httplib::Request();
    c.salida = std::move(t.salida);
    c.enviado = 0;
    c.mantener = t.mantener;
    c.fase = Conexion::Fase::escribiendo;
    c.limite = Reloj::now() + std::chrono::seconds(limites_.segundosSinAvance);
    escribir(c);
  }
}

// Sends as much as the socket takes. If 60000 of 100000 bytes go out, enviado stays at 60000 and
// the next write event resumes there. The connection may be destroyed on return.
void ServidorHttp::escribir(Conexion& c) {
  const int fd = c.fd;
  while (c.enviado < c.salida.size()) {
    long n = so::enviar(fd, c.salida.data() + c.enviado, c.salida.size() - c.enviado);
    if (n > 0) {
      c.enviado += static_cast<std::size_t>(n);
      c.limite = Reloj::now() + std::chrono::seconds(limites_.segundosSinAvance);
      continue;
    }
    if (n == so::ESPERAR) {
      interes(c, ESCRIBIR);
      return;
    }
    cerrar(fd);
    return;
  }
  if (!c.mantener) {
    // Half-close, so the client reads the whole answer before the connection goes.
    so::cerrarEscritura(fd);
    cerrar(fd);
    return;
  }
  c.salida.clear();
  c.enviado = 0;
  c.fase = Conexion::Fase::cabeceras;
  // Leftover bytes already belong to the next request, so the header limit applies to it rather
  // than the idle one.
  c.empezada = !c.entrada.empty();
  c.limite = Reloj::now() + std::chrono::seconds(c.empezada ? limites_.segundosCabeceras : limites_.segundosInactiva);
  interes(c, LEER);
  // Queued rather than calling avanzar here: a run of pipelined requests answered at once would
  // otherwise nest one call inside another for each.
  if (!c.entrada.empty()) pendientes_.push_back(fd);  // a request already waiting (pipelining)
}

void ServidorHttp::vencer() {
  auto ahora = Reloj::now();
  ultimoVencimiento_ = ahora;
  // Gathered first because cerrar erases from the table, which would break the loop walking it.
  std::vector<int> vencidas;
  for (auto& [fd, c] : conexiones_)
    if (c->fase != Conexion::Fase::atendiendo && c->limite < ahora) vencidas.push_back(fd);
  for (int fd : vencidas) {
    Conexion& c = *conexiones_[fd];
    // An idle connection, or one stalled in its body or its answer, is closed without a message.
    if (c.fase == Conexion::Fase::cabeceras && c.empezada) {
      // Headers that never finish: say so, then close.
      std::string t = respuestaBreve(408, "La petición tardó demasiado.");
      so::enviar(fd, t.data(), t.size());
    }
    cerrar(fd);
  }
}

void ServidorHttp::trabajar() {
  if (inicioDeHilo_) inicioDeHilo_();
  while (true) {
    std::function<void()> tarea;
    {
      std::unique_lock l(candadoTrabajo_);
      // The condition is checked again after every wake-up, so a spurious one does no harm.
      hayTrabajo_.wait(l, [this] { return parar_ || !trabajo_.empty(); });
      if (trabajo_.empty()) return;
      tarea = std::move(trabajo_.front());
      trabajo_.pop_front();
    }
    // Runs with the lock released so that other workers can take tasks meanwhile.
    tarea();
  }
}

// Runs the handlers for one request on a worker. deExcepcion_ and deError_ are called outside the
// try block, so they must not throw: an exception that leaves a thread ends the process.
void ServidorHttp::atender(httplib::Request& req, httplib::Response& res) {
  try {
    const std::string metodo = req.method == "HEAD" ? std::string("GET") : req.method;
    // A file of a mounted folder comes before the routes, so a catch-all route serves
    // only what no file answers.
    bool ruteado = metodo == "GET" && servirArchivo(req, res);
    for (const auto& r : rutas_) {
      if (ruteado) break;
      if (r.metodo != metodo) continue;
      // The whole path must match, not a part of it. req.matches points into req.path, so the path
      // must not change while a handler uses the groups.
      if (std::regex_match(req.path, req.matches, r.patron)) {
        r.manejador(req, res);
        ruteado = true;
        break;
      }
    }
    // A known path asked with another method also ends here, as 404.
    if (!ruteado) res.status = 404;
  } catch (...) {
    if (deExcepcion_) {
      deExcepcion_(req, res, std::current_exception());
    } else {
      res.status = 500;
      res.body.clear();
    }
  }
  if (res.status <= 0) res.status = 200;
  // Sees every status from 400 up, whether from a route, the 404 above or an exception, and may
  // rewrite the answer; its return value is ignored.
  if (res.status >= 400 && deError_) deError_(req, res);
}

// A file of a mounted folder; the path may not climb out of it.
bool ServidorHttp::servirArchivo(const httplib::Request& req, httplib::Response& res) {
  for (const auto& r : reservadas_)
    if (req.path == r) return false;
  for (const auto& [prefijo, carpeta] : montajes_) {
    if (req.path.compare(0, prefijo.size(), prefijo) != 0) continue;
    std::string sub = req.path.substr(prefijo.size());
    if (sub.find('\0') != std::string::npos || sub.find('\\') != std::string::npos) return false;
    std::size_t i = 0;
    while (i <= sub.size()) {
      auto fin = sub.find('/', i);
      std::string parte = sub.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
      if (parte == "..") return false;
      if (fin == std::string::npos) break;
      i = fin + 1;
    }
    std::filesystem::path archivo = plataforma::rutaDesdeUtf8(carpeta) / plataforma::rutaDesdeUtf8(sub);
    if (sub.empty() || sub.back() == '/') archivo /= "index.html";
    std::error_code e;
    // A file missing from this folder is still looked for in later mounts with a matching prefix.
    if (!std::filesystem::is_regular_file(archivo, e)) continue;
    std::ifstream in(archivo, std::ios::binary);
    if (!in) continue;
    std::string datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string ext = archivo.extension().string();
    // Drops the dot, so ".css" becomes "css" as in both tables.
    if (!ext.empty()) ext.erase(0, 1);
    std::string tipo = "application/octet-stream";
    // Types registered on the server win over the built-in ones; an extension in neither is sent
    // as plain bytes.
    if (auto t = tipos_.find(ext); t != tipos_.end()) tipo = t->second;
    else if (auto k = tiposConocidos().find(ext); k != tiposConocidos().end()) tipo = k->second;
    res.status = 200;
    res.set_content(std::move(datos), tipo);
    return true;
  }
  return false;
}

}  // namespace nube
