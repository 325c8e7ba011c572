#pragma once
// The host commands the interface calls by name with a record of named arguments.
#include "comun/json.hpp"
#include "plataforma/plataforma.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tandara {

struct Respuesta {
  bool ok = false;
  nucleo::Json valor;   // the result when ok
  std::string mensaje;  // the Spanish message otherwise
};

// Runs one command; never throws. Unknown names and bad arguments are refused before running.
Respuesta atenderComando(Plataforma& plataforma, std::string_view comando, const nucleo::Json& argumentos);

// The names atenderComando knows, the link opener included.
const std::vector<std::string>& nombresDeComandos();

inline constexpr const char* COMANDO_ABRIDOR = "plugin:opener|open_url";

// The link opener's rule: only http, https, mailto and tel addresses leave the program.
bool direccionPermitida(std::string_view direccion);

// The commands themselves (each file of comandos/ holds a few); they throw ErrorDeComando.
nucleo::Json equipoInfo(Plataforma&, const nucleo::Json& args);
nucleo::Json guardarArchivo(Plataforma&, const nucleo::Json& args);
nucleo::Json mostrarEnCarpeta(Plataforma&, const nucleo::Json& args);
nucleo::Json listarImpresoras(Plataforma&, const nucleo::Json& args);
nucleo::Json imprimirTicketRaw(Plataforma&, const nucleo::Json& args);
nucleo::Json respaldoLista(Plataforma&, const nucleo::Json& args);
nucleo::Json respaldoGuardar(Plataforma&, const nucleo::Json& args);
nucleo::Json respaldoAbrirCarpeta(Plataforma&, const nucleo::Json& args);
nucleo::Json abrirEnlace(Plataforma&, const nucleo::Json& args);

}  // namespace tandara
