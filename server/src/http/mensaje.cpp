/*
 * Turns the text of an HTTP/1.x request into an httplib Request and a Response back into text.
 * leerCabeceras works on the bytes received so far and reports where the body begins; once the
 * caller has filled req.body, leerMultiparte splits a form into req.files. quiereMantener reads
 * the parsed version and headers, and its result suits the last argument of textoDeRespuesta. No
 * state is kept between calls.
 */
#include "http/mensaje.hpp"

#include <algorithm>
#include <cctype>

namespace nube {

namespace {

// Returns a view into the caller's buffer, so the result is valid only as long as that buffer.
// Line breaks are not trimmed.
std::string_view recortar(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// Used for the method and the header names. Reading bytes as unsigned makes those from 128 up fail
// the test instead of turning negative. "Host " with its trailing space is refused.
bool esToken(std::string_view t) {
  if (t.empty()) return false;
  for (unsigned char c : t)
    if (c <= ' ' || c >= 127 || std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return true;
}

// The sizes are compared first because std::equal reads as many characters of b as a has.
bool igualSinMayusculas(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// The value of one parameter of a header such as Content-Type or Content-Disposition.
std::string parametro(std::string_view cabecera, std::string_view nombre) {
  std::size_t i = 0;
  // Starts at the first semicolon, so the leading media type or "form-data" is never taken for a
  // parameter.
  while ((i = cabecera.find(';', i)) != std::string_view::npos) {
    ++i;
    auto resto = recortar(cabecera.substr(i));
    auto igual = resto.find('=');
    if (igual == std::string_view::npos) continue;
    if (!igualSinMayusculas(recortar(resto.substr(0, igual)), nombre)) continue;
    auto valor = recortar(resto.substr(igual + 1));
    if (!valor.empty() && valor.front() == '"') {
      auto fin = valor.find('"', 1);
      // For "foto" in quotes the closing quote is at 5, so 4 characters from position 1 are taken.
      // Without a closing quote the rest of the text is the value.
      return std::string(valor.substr(1, fin == std::string_view::npos ? std::string_view::npos : fin - 1));
    }
    return std::string(valor.substr(0, valor.find(';')));
  }
  return "";
}

}  // namespace

LecturaCabeceras leerCabeceras(std::string_view entrada, httplib::Request& req, std::size_t& consumido) {
  // Until the blank line arrives req is left untouched, so the caller can try again with more
  // bytes. After that, a refusal may leave req partly filled.
  auto fin = entrada.find("\r\n\r\n");
  if (fin == std::string_view::npos) {
    // The limits also apply to unfinished input; otherwise a client that never sends the blank
    // line could make the buffer grow without end.
    if (entrada.size() > CABECERAS_MAXIMAS) return LecturaCabeceras::demasiadoLarga;
    auto linea = entrada.find("\r\n");
    // The first line also holds the method and version, so it gets some room beyond the URI limit;
    // the target alone is measured exactly below.
    if ((linea == std::string_view::npos ? entrada.size() : linea) > URI_MAXIMA + 32) return LecturaCabeceras::uriLarga;
    return LecturaCabeceras::incompleta;
  }
  if (fin > CABECERAS_MAXIMAS) return LecturaCabeceras::demasiadoLarga;
  // Counts the four bytes of the blank line too: for "GET / HTTP/1.1" without headers fin is 14
  // and the body starts at 18.
  consumido = fin + 4;
  std::string_view cabeza = entrada.substr(0, fin);
  auto finLinea = cabeza.find("\r\n");
  std::string_view primera = cabeza.substr(0, finLinea);
  auto e1 = primera.find(' ');
  auto e2 = e1 == std::string_view::npos ? e1 : primera.find(' ', e1 + 1);
  // Exactly two spaces are accepted, so "GET /a b HTTP/1.1" is refused.
  if (e1 == std::string_view::npos || e2 == std::string_view::npos || primera.find(' ', e2 + 1) != std::string_view::npos)
    return LecturaCabeceras::mala;
  req.method = std::string(primera.substr(0, e1));
  req.target = std::string(primera.substr(e1 + 1, e2 - e1 - 1));
  req.version = std::string(primera.substr(e2 + 1));
  if (!esToken(req.method) || req.target.empty() || req.target.front() != '/') return LecturaCabeceras::mala;
  if (req.version != "HTTP/1.1" && req.version != "HTTP/1.0") return LecturaCabeceras::mala;
  if (req.target.size() > URI_MAXIMA) return LecturaCabeceras::uriLarga;
  for (unsigned char c : req.target)
    if (c <= ' ' || c == 127) return LecturaCabeceras::mala;

  auto pregunta = req.target.find('?');
  // The query is split off before decoding, so an encoded %3F stays in the path. The false keeps a
  // plus sign as it is.
  req.path = httplib::detail::decode_url(req.target.substr(0, pregunta), false);
  if (pregunta != std::string::npos) httplib::detail::parse_query_text(req.target.substr(pregunta + 1), req.params);

  std::size_t pos = finLinea == std::string_view::npos ? cabeza.size() : finLinea + 2;
  while (pos < cabeza.size()) {
    auto sig = cabeza.find("\r\n", pos);
    std::string_view linea = cabeza.substr(pos, sig == std::string_view::npos ? std::string_view::npos : sig - pos);
    pos = sig == std::string_view::npos ? cabeza.size() : sig + 2;
    auto dos = linea.find(':');
    // A line that begins with a space, the old way of continuing a header, fails here because its
    // name is not a token.
    if (dos == std::string_view::npos || !esToken(linea.substr(0, dos))) return LecturaCabeceras::mala;
    auto valor = recortar(linea.substr(dos + 1));
    for (unsigned char c : valor)
      if ((c < ' ' && c != '\t') || c == 127) return LecturaCabeceras::mala;
    req.headers.emplace(std::string(linea.substr(0, dos)), std::string(valor));
  }
  return LecturaCabeceras::lista;
}

bool quiereMantener(const httplib::Request& req) {
  const std::string conexion = req.get_header_value("Connection");
  std::string minus;
  for (char c : conexion) minus += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (minus.find("close") != std::string::npos) return false;
  if (req.version == "HTTP/1.0") return minus.find("keep-alive") != std::string::npos;
  return true;
}

// Returns true only on reaching the closing delimiter; on false, parts already read stay in
// req.files.
bool leerMultiparte(httplib::Request& req) {
  const std::string frontera = parametro(req.get_header_value("Content-Type"), "boundary");
  if (frontera.empty() || frontera.size() > 200) return false;
  const std::string separador = "--" + frontera;
  const std::string& b = req.body;
  std::size_t pos = b.find(separador);
  if (pos == std::string::npos) return false;
  while (true) {
    pos += separador.size();
    if (b.compare(pos, 2, "--") == 0) return true;  // the closing delimiter
    if (b.compare(pos, 2, "\r\n") != 0) return false;
    pos += 2;
    auto finCabeza = b.find("\r\n\r\n", pos);
    if (finCabeza == std::string::npos) return false;
    httplib::MultipartFormData parte;
    std::string_view cabeza(b.data() + pos, finCabeza - pos);
    std::size_t i = 0;
    // The bound includes the size itself, and the last line sets i one past it, which is what ends
    // the loop.
    while (i <= cabeza.size()) {
      auto sig = cabeza.find("\r\n", i);
      auto linea = cabeza.substr(i, sig == std::string_view::npos ? std::string_view::npos : sig - i);
      i = sig == std::string_view::npos ? cabeza.size() + 1 : sig + 2;
      auto dos = linea.find(':');
      if (dos == std::string_view::npos) continue;
      auto nombre = recortar(linea.substr(0, dos));
      auto valor = recortar(linea.substr(dos + 1));
      if (igualSinMayusculas(nombre, "Content-Type")) parte.content_type = std::string(valor);
      if (igualSinMayusculas(nombre, "Content-Disposition")) {
        parte.name = parametro(valor, "name");
        parte.filename = parametro(valor, "filename");
      }
    }
    std::size_t inicio = finCabeza + 4;
    // The line break before the delimiter belongs to it, so it is left out of the content, and a
    // delimiter in the middle of a line does not end the part.
    auto siguiente = b.find("\r\n" + separador, inicio);
    if (siguiente == std::string::npos) return false;
    parte.content = b.substr(inicio, siguiente - inicio);
    // The pair builds its key before its value, so the name is copied before parte is moved. Parts
    // with the same name are all kept.
    req.files.emplace(parte.name, std::move(parte));
    // Skips just the line break, leaving pos on the delimiter that the next round steps over.
    pos = siguiente + 2;
  }
}

const char* razonDe(int estado) {
  switch (estado) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    // Codes not listed get the phrase of their range: 418 gives "Bad Request" and 502 "Internal
    // Server Error".
    default: return estado < 300 ? "OK" : estado < 500 ? "Bad Request" : "Internal Server Error";
  }
}

std::string textoDeRespuesta(const httplib::Request& req, const httplib::Response& res, bool mantener) {
  const int estado = res.status > 0 ? res.status : 200;
  std::string t = "HTTP/1.1 " + std::to_string(estado) + " " + razonDe(estado) + "\r\n";
  for (const auto& [nombre, valor] : res.headers) {
    // Both headers are written below from the real body size and the caller's decision, so a copy
    // set by a handler would contradict them.
    if (igualSinMayusculas(nombre, "Content-Length") || igualSinMayusculas(nombre, "Connection")) continue;
    t += nombre + ": " + valor + "\r\n";
  }
  const bool sinCuerpo = estado == 204 || estado == 304 || (estado >= 100 && estado < 200);
  if (!sinCuerpo) t += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
  t += mantener ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  t += "\r\n";
  // A HEAD answer still announces the length of the body it leaves out.
  if (!sinCuerpo && req.method != "HEAD") t += res.body;
  return t;
}

}  // namespace nube
