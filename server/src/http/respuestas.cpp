#include "http/respuestas.hpp"

#include "datos/base.hpp"

#include <iostream>

namespace nube {

void enviarJson(httplib::Response& res, int estado, const Json& cuerpo, const char* tipo) {
  enviarJsonTexto(res, estado, cuerpo.dump(-1, ' ', false, Json::error_handler_t::replace), tipo);
}

void enviarJsonTexto(httplib::Response& res, int estado, std::string cuerpo, const char* tipo) {
  res.status = estado;
  // set_content copies its text; a page of rows is megabytes, so the body is moved in.
  res.body = std::move(cuerpo);
  res.headers.erase("Content-Type");
  res.set_header("Content-Type", tipo);
}

void enviarError(httplib::Response& res, const ErrorServicio& e) {
  if (e.estado == 401 && e.codigo == "PGRST301") res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
  enviarJson(res, e.estado, e.cuerpo());
}

void conErrores(httplib::Response& res, const std::function<void()>& cuerpo) {
  try {
    cuerpo();
  } catch (const ErrorServicio& e) {
    enviarError(res, e);
  } catch (const datos::ErrorDeRestriccion& e) {
    // The engine's text names tables and statements: it stays in the log.
    std::cerr << "restricción: " << e.what() << std::endl;
    enviarError(res, ErrorServicio(409, "23505", "Ese dato ya existe."));
  } catch (const datos::ErrorDeConcurrencia& e) {
    // Run again several times already: nothing was applied.
    std::cerr << "concurrencia: " << e.what() << std::endl;
    res.set_header("Retry-After", "1");
    enviarError(res, ErrorServicio(503, "40001", "La base de datos estaba ocupada; inténtalo de nuevo."));
  } catch (const datos::ErrorDeConexion& e) {
    // Nothing was applied: the same request may be sent again once the database is back
    // (the interface treats "conexión" as a lost answer and offers exactly that retry).
    std::cerr << "base de datos inalcanzable: " << e.what() << std::endl;
    res.set_header("Retry-After", "5");
    enviarError(res, ErrorServicio(503, "PGRST000", datos::SIN_CONEXION_CON_LA_BASE));
  } catch (const std::exception& e) {
    std::cerr << "error interno: " << e.what() << std::endl;
    enviarError(res, ErrorServicio(500, "XX000", ""));
  }
}

Json cuerpoJson(const httplib::Request& req) {
  if (req.body.empty()) throw ErrorServicio(400, "PGRST102", "Empty or invalid json");
  try {
    return Json::parse(req.body);
  } catch (const std::exception&) {
    throw ErrorServicio(400, "PGRST102", "Empty or invalid json");
  }
}

}  // namespace nube
