// The HTTP server under many and misbehaving connections: idle and slow clients hold a socket,
// never a worker; a full house answers 503; pipelined, continued and multipart requests work.
#include "ayuda.hpp"
#include "comun/plataforma.hpp"
#include "http/mensaje.hpp"

#include <gtest/gtest.h>

namespace {

using nube::Json;

namespace so = nube::plataforma;

int conectar(int puerto) { return so::conectarLocal(puerto, 20); }

void enviar(int fd, const std::string& t) { so::enviar(fd, t.data(), t.size()); }

// Everything the server sends until it closes (or the wait runs out).
std::string hastaElCierre(int fd) {
  std::string r;
  char buf[4096];
  for (long n; (n = so::recibir(fd, buf, sizeof buf)) > 0;) r.append(buf, static_cast<std::size_t>(n));
  return r;
}

int veces(const std::string& t, const std::string& que) {
  int n = 0;
  for (auto p = t.find(que); p != std::string::npos; p = t.find(que, p + 1)) ++n;
  return n;
}

std::string peticion(const prueba::ServicioDePrueba& s, const std::string& ruta, const std::string& extra = "") {
  return "GET " + ruta + " HTTP/1.1\r\nHost: x\r\napikey: " + s.servicio->ajustes().clave_publica + "\r\n" + extra + "\r\n";
}

TEST(ServidorHttp, ConexionesOciosasYLentasNoDejanSinAtenderAUnoNuevo) {
  prueba::ServicioDePrueba s(std::map<std::string, std::string>{{"hilos", "4"}});
  std::vector<int> abiertas;
  // 500 sockets that say nothing and 100 that trickle a header line now and then…
  for (int i = 0; i < 500; ++i) abiertas.push_back(conectar(s.puerto));
  std::vector<int> lentas;
  for (int i = 0; i < 100; ++i) {
    int fd = conectar(s.puerto);
    enviar(fd, "GET /rest/v1/clientes HTTP/1.1\r\n");
    lentas.push_back(fd);
  }
  // …and 200 keep-alive clients that each made a request and stay connected.
  std::vector<int> vivas;
  for (int i = 0; i < 200; ++i) {
    int fd = conectar(s.puerto);
    enviar(fd, peticion(s, "/rest/v1/rpc/no_existe"));
    vivas.push_back(fd);
  }
  for (int fd : lentas) enviar(fd, "X-Uno: 1\r\n");
  // More than four workers' worth of connections are open, yet a new client is answered.
  auto c = s.cliente();
  c.set_read_timeout(5);  // a liveness bound: a server with a thread per connection never answers
  auto r = c.Post("/rest/v1/rpc/no_existe", s.conClave(), "{}", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  for (auto* grupo : {&abiertas, &lentas, &vivas})
    for (int fd : *grupo) so::cerrar(fd);
}

TEST(ServidorHttp, CabecerasQueNoTerminanSeCortanCon408) {
  prueba::ServicioDePrueba s(std::map<std::string, std::string>{{"espera_cabeceras_segundos", "1"}});
  int fd = conectar(s.puerto);
  enviar(fd, "GET /rest/v1/clientes HTTP/1.1\r\n");
  std::string r = hastaElCierre(fd);
  so::cerrar(fd);
  EXPECT_EQ(r.rfind("HTTP/1.1 408", 0), 0u) << r;
}

TEST(ServidorHttp, ConLaCasaLlenaUnoMasRecibe503) {
  prueba::ServicioDePrueba s(std::map<std::string, std::string>{{"conexiones_maximas", "5"}});
  std::vector<int> abiertas;
  for (int i = 0; i < 5; ++i) abiertas.push_back(conectar(s.puerto));
  // The five are accepted before the sixth arrives.
  enviar(abiertas.back(), peticion(s, "/rest/v1/rpc/no_existe", "Connection: close\r\n"));
  std::string quinta = hastaElCierre(abiertas.back());
  EXPECT_EQ(quinta.rfind("HTTP/1.1 405", 0), 0u) << quinta;
  so::cerrar(abiertas.back());
  abiertas.pop_back();
  int otra = conectar(s.puerto);
  std::string r;
  for (int intento = 0; intento < 50 && r.empty(); ++intento) {
    int sexta = conectar(s.puerto);
    r = hastaElCierre(sexta);
    so::cerrar(sexta);
  }
  EXPECT_EQ(r.rfind("HTTP/1.1 503", 0), 0u) << r;
  EXPECT_NE(r.find("Retry-After"), std::string::npos);
  so::cerrar(otra);
  for (int fd : abiertas) so::cerrar(fd);
}

TEST(ServidorHttp, PeticionesEncadenadasContinuadasYMultiparte) {
  prueba::ServicioDePrueba s;
  auto e = prueba::crearEmpresaDePrueba(*s.servicio, "Multiparte");
  std::string token = prueba::sesionPara(*s.servicio, e.adminId)["access_token"];

  // Two requests in one write get two answers, in order, on the same connection.
  int fd = conectar(s.puerto);
  enviar(fd, peticion(s, "/rest/v1/rpc/uno") + peticion(s, "/rest/v1/rpc/dos", "Connection: close\r\n"));
  std::string dos = hastaElCierre(fd);
  so::cerrar(fd);
  EXPECT_EQ(veces(dos, "HTTP/1.1 "), 2) << dos;

  // A client that waits for "100 Continue" before sending its body.
  fd = conectar(s.puerto);
  enviar(fd, "POST /rest/v1/rpc/no_existe HTTP/1.1\r\nHost: x\r\napikey: " + s.servicio->ajustes().clave_publica +
                 "\r\nContent-Type: application/json\r\nContent-Length: 2\r\nExpect: 100-continue\r\nConnection: close\r\n\r\n");
  char buf[64] = {};
  ASSERT_GT(so::recibir(fd, buf, sizeof buf - 1), 0);
  EXPECT_EQ(std::string(buf).rfind("HTTP/1.1 100 Continue", 0), 0u) << buf;
  enviar(fd, "{}");
  EXPECT_NE(hastaElCierre(fd).find("404"), std::string::npos);
  so::cerrar(fd);

  // A logo sent as a form, as browsers send files.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(32, '\0');
  auto c = s.cliente();
  httplib::MultipartFormDataItems partes{{"cacheControl", "60", "", ""}, {"", png, "logo.png", "image/png"}};
  auto r = c.Post("/storage/v1/object/logos/" + e.id + "/logo-1.png", s.conClave({{"Authorization", "Bearer " + token}}), partes);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  auto db = s.servicio->base().tomar();
  EXPECT_EQ(db->valor("SELECT bytes FROM objetos WHERE ruta = ?", {e.id + "/logo-1.png"}).get<std::int64_t>(),
            static_cast<std::int64_t>(png.size()));
  EXPECT_EQ(db->valor("SELECT cache_control FROM objetos WHERE ruta = ?", {e.id + "/logo-1.png"}).get<std::string>(), "60");
}

TEST(MensajeHttp, CabecerasMalFormadasOLargas) {
  struct Caso {
    std::string entrada;
    nube::LecturaCabeceras lectura;
  };
  using L = nube::LecturaCabeceras;
  for (const auto& caso : std::vector<Caso>{
           {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", L::lista},
           {"GET / HTTP/1.1\r\nHost: x\r\n", L::incompleta},
           {"GET / HTTP/2.0\r\n\r\n", L::mala},
           {"GET  / HTTP/1.1\r\n\r\n", L::mala},
           {"GET noslash HTTP/1.1\r\n\r\n", L::mala},
           {"G(T / HTTP/1.1\r\n\r\n", L::mala},
           {"GET / HTTP/1.1\r\nSin dos puntos\r\n\r\n", L::mala},
           {"GET / HTTP/1.1\r\nX: a\x01b\r\n\r\n", L::mala},
           {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", L::uriLarga},
           {"GET /" + std::string(9000, 'a'), L::uriLarga},
           {"GET / HTTP/1.1\r\n" + std::string(70000, 'x'), L::demasiadoLarga},
       }) {
    httplib::Request req;
    std::size_t consumido = 0;
    EXPECT_EQ(nube::leerCabeceras(caso.entrada, req, consumido), caso.lectura) << caso.entrada.substr(0, 60);
  }
  httplib::Request req;
  std::size_t consumido = 0;
  ASSERT_EQ(nube::leerCabeceras("GET /a%20b?x=1&y=%C3%B1 HTTP/1.1\r\nHost: x\r\n\r\nresto", req, consumido), L::lista);
  EXPECT_EQ(req.path, "/a b");
  EXPECT_EQ(req.get_param_value("y"), "ñ");
  EXPECT_EQ(consumido, std::string("GET /a%20b?x=1&y=%C3%B1 HTTP/1.1\r\nHost: x\r\n\r\n").size());
}

}  // namespace
