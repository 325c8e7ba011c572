// Test helper: starts the desktop program like tandara does, runs one async JavaScript body
// in the loaded page, prints "OK <json>" or "ERROR <message>" and closes the window.
#include "arranque.hpp"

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
  return tandara::ejecutarPrograma(opciones);
}
