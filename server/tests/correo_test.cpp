// Outgoing mail: the outbox folder without SMTP, and real SMTP through libcurl against a
// small SMTP listener on loopback.
#include "comun/cripto.hpp"
#include "correo/correo.hpp"
#include "ayuda.hpp"
#include "comun/plataforma.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using nube::Json;
namespace so = nube::plataforma;

// Speaks just enough SMTP to accept one message and keep what the client sent.
class ServidorSmtp {
 public:
  // Port 0 lets the system pick, and escuchar leaves the choice in puerto before the thread
  // starts, so a test can read it as soon as the object exists.
  ServidorSmtp() {
    escucha_ = so::escuchar("127.0.0.1", 0, puerto);
    hilo_ = std::thread([this] { atender(); });
  }
  // Both loops of the thread watch parar_, so it ends even if no client ever came. The listening
  // socket is closed after the join because the thread may still be polling it.
  ~ServidorSmtp() {
    parar_ = true;
    hilo_.join();
    so::cerrar(escucha_);
  }
  int puerto = 0;
  // Commands are kept with "> " in front and the message text as it came, so a test can tell an
  // envelope line from a header.
  std::string recibido;

 private:
  // The sockets are non-blocking: a short pause whenever nothing is there yet.
  static void pausa() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
  // Serves a single connection and then ends; a second message needs a new ServidorSmtp.
  void atender() {
    std::string ip;
    int suyo = 0;
    int s = -1;
    while (!parar_ && (s = so::aceptar(escucha_, ip, suyo)) < 0) pausa();
    if (s < 0) return;
    auto decir = [&](const std::string& t) { so::enviar(s, t.data(), t.size()); };
    decir("220 prueba ESMTP\r\n");
    // TCP may split or join what the client wrote, so bytes gather here until a whole line, or the
    // end of the message, is present.
    std::string pendiente;
    bool enDatos = false;
    char buf[4096];
    while (!parar_) {
      long n = so::recibir(s, buf, sizeof buf);
      // Checked before the test for n <= 0, because having nothing to read yet is not the end of
      // the connection.
      if (n == so::ESPERAR) {
        pausa();
        continue;
      }
      if (n <= 0) break;
      pendiente.append(buf, static_cast<std::size_t>(n));
      if (enDatos) {
        // A line holding a single dot ends an SMTP message. Searching all that has gathered finds
        // the mark even when it was split between two reads; the 5 erased below is its length.
        auto fin = pendiente.find("\r\n.\r\n");
        if (fin == std::string::npos) continue;
        recibido += pendiente.substr(0, fin);
        pendiente.erase(0, fin + 5);
        enDatos = false;
        decir("250 guardado\r\n");
        continue;
      }
      std::size_t p;
      // One read may bring several commands. The loop stops at DATA, since what follows is message
      // text and must not be taken for commands.
      while (!enDatos && (p = pendiente.find("\r\n")) != std::string::npos) {
        std::string linea = pendiente.substr(0, p);
        pendiente.erase(0, p + 2);
        recibido += "> " + linea + "\n";
        // The one-line greeting announces no extensions, so the client is offered neither
        // encryption nor authentication and goes straight to the envelope.
        if (linea.rfind("EHLO", 0) == 0 || linea.rfind("HELO", 0) == 0) decir("250 prueba\r\n");
        else if (linea == "DATA") { decir("354 adelante\r\n"); enDatos = true; }
        else if (linea == "QUIT") { decir("221 adios\r\n"); so::cerrar(s); return; }
        else decir("250 ok\r\n");
      }
    }
    so::cerrar(s);
  }
  std::atomic<bool> parar_{false};
  int escucha_ = -1;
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
  // Fatal on purpose: the lines below open archivos[0].
  ASSERT_EQ(archivos.size(), 1u);
  Json j;
  {
    std::ifstream in(archivos[0]);  // closed before the folder goes: Windows keeps open files
    j = Json::parse(in);
  }
  EXPECT_EQ(j["para"], "ana@ejemplo.mx");
  EXPECT_EQ(j["asunto"], "Asunto ñ");
  EXPECT_EQ(j["texto"], "Tu código: 123456");
  // The moment differs on each run, so its length is checked and not its text.
  EXPECT_EQ(j["enviado_en"].get<std::string>().size(), 32u);
  // Asked while the file still exists, and judged after the folder is gone: the skip below returns
  // from the test, and the folder must not be left behind in that case.
  const bool privado = nube::plataforma::soloElDuenoPuedeLeer(archivos[0]);
  std::filesystem::remove_all(carpeta);
  if (nube::plataforma::bajoWine()) GTEST_SKIP() << "Wine no guarda las ACL: el correo sólo del dueño se verifica en un Windows real";
  EXPECT_TRUE(privado);
}

TEST(Correo, PorSmtpConAsuntoYCuerpoEnUtf8) {
  ServidorSmtp smtp;
  nube::Ajustes a;
  a.smtp_servidor = "127.0.0.1";
  a.smtp_puerto = smtp.puerto;
  a.smtp_seguridad = "none";
  // The sender has a display name, but the envelope checked below must carry just the address
  // between the angle brackets.
  a.correo_remitente = "Tandara Morvik <avisos@ejemplo.mx>";
  nube::Correo correo(a);
  correo.enviar({.para = "ana@ejemplo.mx", .asunto = "Cambia tu contraseña", .texto = "Abre este enlace: http://x/?a=1", .tipo = "recuperacion"});
  // The message is looked at as it travelled. The subject must be an encoded word, because a
  // header cannot carry ñ as it is. The body is 31 bytes, which is 44 characters in base64, short
  // enough to sit on one line and be found in one piece.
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
  // With a server configured, a failed delivery must reach the caller as an exception, so that it
  // cannot be taken for a sent message.
  EXPECT_THROW(correo.enviar({.para = "ana@ejemplo.mx", .asunto = "a", .texto = "b"}), std::runtime_error);
}

}  // namespace
