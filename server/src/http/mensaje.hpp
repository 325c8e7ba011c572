#pragma once
// HTTP/1.1 messages as bytes: the head of a request read into cpp-httplib's Request, a
// multipart/form-data body split into its parts, and an answer written out.
#include <httplib.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace nube {

enum class LecturaCabeceras { incompleta, lista, mala, demasiadoLarga, uriLarga };

constexpr std::size_t CABECERAS_MAXIMAS = 64 * 1024;
constexpr std::size_t URI_MAXIMA = 8192;

// Reads the request line and headers when the blank line has arrived; `consumido` is the
// size of the head including that line. Path (decoded), query parameters, version and
// headers are filled.
LecturaCabeceras leerCabeceras(std::string_view entrada, httplib::Request& req, std::size_t& consumido);

// Whether the connection stays open after this request (HTTP/1.1 unless "close").
bool quiereMantener(const httplib::Request& req);

// Fills req.files from a multipart/form-data body; false when the body is not well formed.
bool leerMultiparte(httplib::Request& req);

// Status line, headers (with Content-Length and Connection) and body; no body for HEAD.
std::string textoDeRespuesta(const httplib::Request& req, const httplib::Response& res, bool mantener);

const char* razonDe(int estado);

}  // namespace nube
