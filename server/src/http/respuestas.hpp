#pragma once
// Writing answers: JSON bodies, PostgREST errors and the error handling every route shares.
#include "comun/error.hpp"

#include <httplib.h>

#include <functional>

namespace nube {

void enviarJson(httplib::Response& res, int estado, const Json& cuerpo,
                const char* tipo = "application/json; charset=utf-8");
void enviarJsonTexto(httplib::Response& res, int estado, std::string cuerpo,
                     const char* tipo = "application/json; charset=utf-8");
void enviarError(httplib::Response& res, const ErrorServicio& e);

// Runs a route body; an ErrorServicio becomes its PostgREST body, any other exception a
// 500 with an empty message (the interface then shows its own sentence) and the diagnostic
// in details.
void conErrores(httplib::Response& res, const std::function<void()>& cuerpo);

// The body as JSON; PGRST102 when it is not.
Json cuerpoJson(const httplib::Request& req);

}  // namespace nube
