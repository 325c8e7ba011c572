#pragma once
// How a failed call on a client is worded for the user, and when its answer may have been lost.
#include "comun/json.hpp"

#include <string>

namespace nucleo {

// The error of a call to the service as the client library hands it over.
struct ErrorDeLlamada {
  std::string code;
  std::string message;
};
NUCLEO_REGISTRO(ErrorDeLlamada, code, message)

// The text shown for a failed operation on a client: the two missing-procedure notices, the
// operation's own sentence for an empty, access or transport message, else the service's own
// (already Spanish) message.
std::string traducirErrorCliente(const ErrorDeLlamada& error, const std::string& mensajeOperacion);

// The request may have reached the service and only its answer was lost: the message names
// the connection, a fetch or the network (ignoring case). Such a request is only retried as it
// was, with the same identifier, or the data are read again.
bool respuestaPerdida(const std::string& mensaje);

}  // namespace nucleo
