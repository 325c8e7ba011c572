// Test helper: starts the desktop program like tandara does, runs one async JavaScript body
// in the loaded page, prints "OK <json>" or "ERROR <message>" and closes the window. With
// TANDARA_SONDA_NUBE_URL and TANDARA_SONDA_NUBE_CLAVE the page talks to that service (one the
// test stops and starts) instead of the embedded one.
#include "arranque.hpp"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: tandara_sonda 'cuerpo de una función async'\n";
    return 2;
  }
  const std::string cuerpo = argv[1];
  tandara::OpcionesDeArranque opciones;
  opciones.alCargar = [cuerpo](tandara::Ventana& ventana) {
    ventana.evaluar(cuerpo, [&ventana](bool ok, std::string json) {
      std::cout << (ok ? "OK " : "ERROR ") << json << std::endl;
      ventana.cerrar();
    });
  };
  const char* url = std::getenv("TANDARA_SONDA_NUBE_URL");
  const char* clave = std::getenv("TANDARA_SONDA_NUBE_CLAVE");
  if (url && clave && *url && *clave) opciones.nube = tandara::DatosDeLaNube{url, clave};
  return tandara::ejecutarPrograma(opciones);
}
