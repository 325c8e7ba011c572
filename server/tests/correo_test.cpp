// Outgoing mail: the outbox folder without SMTP, and real SMTP through libcurl against a
// small SMTP listener on loopback.
// Fuera de Windows: its SMTP listener is written on POSIX sockets (sys/socket.h).
#include "comun/cripto.hpp"
#include "correo/correo.hpp"
#include "ayuda.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace {

using nube::Json;

// Speaks just enough SMTP to accept one message and keep what the client sent.
class ServidorSmtp {
 public:
  ServidorSmtp() {
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(escucha_, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    socklen_t largo = sizeof dir;
    ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&dir), &largo);
    puerto = ntohs(dir.sin_port);
    ::listen(escucha_, 1);
    hilo_ = std::thread([this] { atender(); });
  }
  ~ServidorSmtp() {
    ::shutdown(escucha_, SHUT_RDWR);
    ::close(escucha_);
    hilo_.join();
  }
  int puerto = 0;
  std::string recibido;

 private:
  void atender() {
    int s = ::accept(escucha_, nullptr, nullptr);
    if (s < 0) return;
    auto decir = [&](const std::string& t) { ::send(s, t.data(), t.size(), 0); };
    decir("220 prueba ESMTP\r\n");
    std::string pendiente;
    bool enDatos = false;
    char buf[4096];
    while (true) {
      auto n = ::recv(s, buf, sizeof buf, 0);
      if (n <= 0) break;
      pendiente.append(buf, static_cast<std::size_t>(n));
      if (enDatos) {
        auto fin = pendiente.find("\r\n.\r\n");
        if (fin == std::string::npos) continue;
        recibido += pendiente.substr(0, fin);
        pendiente.erase(0, fin + 5);
        enDatos = false;
        decir("250 guardado\r\n");
        continue;
      }
      std::size_t p;
      while (!enDatos && (p = pendiente.find("\r\n")) != std::string::npos) {
        std::string linea = pendiente.substr(0, p);
        pendiente.erase(0, p + 2);
        recibido += "> " + linea + "\n";
        if (linea.rfind("EHLO", 0) == 0 || linea.rfind("HELO", 0) == 0) decir("250 prueba\r\n");
        else if (linea == "DATA") { decir("354 adelante\r\n"); enDatos = true; }
        else if (linea == "QUIT") { decir("221 adios\r\n"); ::close(s); return; }
        else decir("250 ok\r\n");
      }
    }
    ::close(s);
  }
  int escucha_;
  std::thread hilo_;
};

TEST(Correo, SinSmtpCadaMensajeEsUnArchivoJsonEnLaBandeja) {
  auto carpeta = prueba::carpetaTemporal();
  nube::Ajustes a;
  a.datos = carpeta;
  nube::Correo correo(a);
  correo.enviar({.para = "ana@ejemplo.mx", .asunto = "Asunto ñ", .texto = "Tu código: 123456", .tipo = "codigo"});
  std::vector<std::filesystem::path> archivos;
  for (const auto& e : std::filesystem::directory_iterator(carpeta / "correo")) archivos.push_back(e.path());
  ASSERT_EQ(archivos.size(), 1u);
  std::ifstream in(archivos[0]);
  auto j = Json::parse(in);
  EXPECT_EQ(j["para"], "ana@ejemplo.mx");
  EXPECT_EQ(j["asunto"], "Asunto ñ");
  EXPECT_EQ(j["texto"], "Tu código: 123456");
  EXPECT_EQ(j["enviado_en"].get<std::string>().size(), 32u);
  EXPECT_EQ(std::filesystem::status(archivos[0]).permissions() & std::filesystem::perms::others_read, std::filesystem::perms::none);
  std::filesystem::remove_all(carpeta);
}

TEST(Correo, PorSmtpConAsuntoYCuerpoEnUtf8) {
  ServidorSmtp smtp;
  nube::Ajustes a;
  a.smtp_servidor = "127.0.0.1";
  a.smtp_puerto = smtp.puerto;
  a.smtp_seguridad = "none";
  a.correo_remitente = "Tandara Morvik <avisos@ejemplo.mx>";
  nube::Correo correo(a);
  correo.enviar({.para = "ana@ejemplo.mx", .asunto = "Cambia tu contraseña", .texto = "Abre este enlace: http://x/?a=1", .tipo = "recuperacion"});
  const auto& r = smtp.recibido;
  EXPECT_NE(r.find("> MAIL FROM:<avisos@ejemplo.mx>"), std::string::npos) << r;
  EXPECT_NE(r.find("> RCPT TO:<ana@ejemplo.mx>"), std::string::npos) << r;
  EXPECT_NE(r.find("Subject: =?UTF-8?B?" + nube::base64("Cambia tu contraseña") + "?="), std::string::npos) << r;
  EXPECT_NE(r.find(nube::base64("Abre este enlace: http://x/?a=1")), std::string::npos) << r;
  // A recipient with a line break could add headers: refused before any connection.
  EXPECT_THROW(correo.enviar({.para = "x@y.mx\r\nBcc: otro@y.mx", .asunto = "a", .texto = "b"}), std::runtime_error);
}

TEST(Correo, UnServidorSmtpCaidoEsUnErrorNoUnEnvio) {
  nube::Ajustes a;
  a.smtp_servidor = "127.0.0.1";
  a.smtp_puerto = 1;  // nothing listens there
  a.smtp_seguridad = "none";
  nube::Correo correo(a);
  EXPECT_THROW(correo.enviar({.para = "ana@ejemplo.mx", .asunto = "a", .texto = "b"}), std::runtime_error);
}

}  // namespace
