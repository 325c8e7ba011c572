#include "correo/correo.hpp"

#include "comun/cripto.hpp"
#include "comun/tiempo.hpp"

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include "comun/plataforma.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace nube {

void Correo::enviar(const Mensaje& m) {
  const std::string instante = ahoraIso();
  if (ajustes_.smtp_servidor.empty()) aBandeja(m, instante);
  else porSmtp(m, instante);
  std::cout << "correo para " << m.para << ": " << m.asunto << std::endl;
}

void Correo::aBandeja(const Mensaje& m, const std::string& instante) {
  auto carpeta = ajustes_.datos / "correo";
  std::filesystem::create_directories(carpeta);
  plataforma::soloDelDueno(carpeta);
  nlohmann::json j{{"para", m.para}, {"asunto", m.asunto}, {"texto", m.texto}, {"enviado_en", instante}};
  std::string base;
  for (char c : instante) base += (c == ':' || c == '+') ? '-' : c;
  auto archivo = carpeta / (base + "-" + tokenAleatorio(6) + ".json");
  auto temporal = archivo;
  temporal += ".tmp";
  bool escrito = false;
  {
    std::ofstream out(temporal);
    if (out) {
      plataforma::soloDelDueno(temporal);
      out << j.dump(2) << "\n";
      out.flush();
      escrito = static_cast<bool>(out);
    }
  }
  std::error_code e;
  // A refused write (a full disk) leaves no empty or cut message behind.
  if (!escrito) {
    std::filesystem::remove(temporal, e);
    throw std::runtime_error("no se pudo escribir el correo en " + carpeta.string());
  }
  std::filesystem::rename(temporal, archivo, e);
  if (e) {
    std::filesystem::remove(temporal, e);
    throw std::runtime_error("no se pudo guardar el correo en " + carpeta.string());
  }
}

namespace {

struct Lectura {
  std::string datos;
  std::size_t pos = 0;
};

std::size_t leer(char* destino, std::size_t tam, std::size_t n, void* usuario) {
  auto* l = static_cast<Lectura*>(usuario);
  std::size_t quedan = l->datos.size() - l->pos;
  std::size_t k = std::min(quedan, tam * n);
  std::memcpy(destino, l->datos.data() + l->pos, k);
  l->pos += k;
  return k;
}

// The bare address inside "Nombre <dir@dominio>".
std::string direccionDe(const std::string& remitente) {
  auto a = remitente.find('<'), b = remitente.find('>');
  if (a != std::string::npos && b != std::string::npos && b > a) return remitente.substr(a + 1, b - a - 1);
  return remitente;
}

// RFC 2047 encoded-word for a UTF-8 subject.
std::string cabeceraUtf8(const std::string& texto) { return "=?UTF-8?B?" + base64(texto) + "?="; }

bool limpioDeSaltos(const std::string& t) { return t.find('\r') == std::string::npos && t.find('\n') == std::string::npos; }

}  // namespace

void Correo::porSmtp(const Mensaje& m, const std::string& instante) {
  // Header injection is impossible by construction: no header value may hold a line break.
  if (!limpioDeSaltos(m.para) || !limpioDeSaltos(ajustes_.correo_remitente)) throw std::runtime_error("dirección inválida");
  std::lock_guard l(candado_);
  CURL* curl = curl_easy_init();
  if (!curl) throw std::runtime_error("libcurl no pudo iniciar");
  std::string esquema = ajustes_.smtp_seguridad == "tls" ? "smtps://" : "smtp://";
  std::string url = esquema + ajustes_.smtp_servidor + ":" + std::to_string(ajustes_.smtp_puerto);
  Lectura lectura;
  lectura.datos = "Date: " + instante + "\r\nTo: <" + m.para + ">\r\nFrom: " + ajustes_.correo_remitente +
                  "\r\nSubject: " + cabeceraUtf8(m.asunto) +
                  "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                  "Content-Transfer-Encoding: base64\r\n\r\n";
  std::string cuerpo = base64(m.texto);
  for (std::size_t i = 0; i < cuerpo.size(); i += 76) lectura.datos += cuerpo.substr(i, 76) + "\r\n";
  std::string de = "<" + direccionDe(ajustes_.correo_remitente) + ">";
  std::string para = "<" + m.para + ">";
  curl_slist* destinos = curl_slist_append(nullptr, para.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, destinos);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, leer);
  curl_easy_setopt(curl, CURLOPT_READDATA, &lectura);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (ajustes_.smtp_seguridad == "starttls") curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!ajustes_.smtp_usuario.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, ajustes_.smtp_usuario.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, ajustes_.smtp_contrasena.c_str());
  }
  CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(destinos);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) throw std::runtime_error(std::string("SMTP: ") + curl_easy_strerror(rc));
}

}  // namespace nube
