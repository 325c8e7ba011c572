/*
 * Chooses the sentence shown for a failed client operation and recognises messages that point to a
 * lost connection. Both public functions search through contieneAlguna, each with its own word
 * list.
 */
#include "clientes/errores.hpp"

#include "comun/texto.hpp"

#include <initializer_list>

namespace nucleo {

namespace {

// Only the text is lower-cased, so the words must be passed in lower case or they will not match.
bool contieneAlguna(const std::string& texto, std::initializer_list<const char*> palabras) {
  const std::string t = minusculas(texto);
  for (const char* p : palabras)
    if (t.find(p) != std::string::npos) return true;
  return false;
}

}  // namespace

std::string traducirErrorCliente(const ErrorDeLlamada& error, const std::string& mensajeOperacion) {
  // PostgREST answers PGRST202 when it cannot find the called function; its message names the
  // function, which picks the sentence. Other functions fall through to the general rules below.
  if (error.code == "PGRST202") {
    if (error.message.find("clientes_crear_con_abono") != std::string::npos)
      return "El abono inicial aún no está habilitado en el servidor. No se guardó el cliente ni se registró dinero.";
    if (error.message.find("clientes_disposicion_con_abono") != std::string::npos)
      return "El abono de entrega aún no está habilitado en el servidor. No se guardó el crédito ni se registró dinero.";
  }
  if (recortar(error.message).empty() || contieneAlguna(error.message, {"permission denied", "jwt", "fetch"}))
    return mensajeOperacion;
  return error.message;
}

bool respuestaPerdida(const std::string& mensaje) {
  return contieneAlguna(mensaje, {"conexión", "fetch", "network"});
}

}  // namespace nucleo
