// tandara-nube: the cloud service as a program.
//   tandara-nube --datos DIR --puerto N [--direccion A] [--interfaz DIR] [--demo]
#include "demo/semilla.hpp"
#include "servicio.hpp"

#include <csignal>
#include <iostream>
#include <map>

namespace {

nube::Servicio* activo = nullptr;

void alTerminar(int) {
  if (activo) activo->detener();
}

void ayuda() {
  std::cout << "Uso: tandara-nube --datos CARPETA [--puerto N] [--direccion IP] [--interfaz CARPETA] [--demo]\n\n"
               "Ajustes (ajustes.json en la carpeta de datos o variables TANDARA_NUBE_<NOMBRE>):\n";
  for (const auto& [n, d] : nube::descripcionDeAjustes()) std::cout << "  " << n << ": " << d << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string datos, interfaz;
  std::map<std::string, std::string> forzados;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto siguiente = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "Falta el valor de " << a << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--datos") datos = siguiente();
    else if (a == "--puerto") forzados["puerto"] = siguiente();
    else if (a == "--direccion") forzados["direccion"] = siguiente();
    else if (a == "--interfaz") interfaz = siguiente();
    else if (a == "--demo") forzados["demo"] = "1";
    else if (a == "--ayuda" || a == "--help" || a == "-h") {
      ayuda();
      return 0;
    } else {
      std::cerr << "Opción desconocida: " << a << "\n";
      ayuda();
      return 2;
    }
  }
  if (datos.empty()) {
    std::cerr << "Falta --datos CARPETA\n";
    return 2;
  }
  try {
    nube::Servicio servicio(nube::cargarAjustes(datos, forzados));
    if (!interfaz.empty()) servicio.servirInterfaz(interfaz);
    int puerto = servicio.enlazar();
    if (servicio.ajustes().demo) nube::imprimirAccesosDemo(servicio, servicio.sembrarDemo());
    activo = &servicio;
    std::signal(SIGINT, alTerminar);
    std::signal(SIGTERM, alTerminar);
    std::cout << "tandara-nube escuchando en http://" << servicio.ajustes().direccion << ":" << puerto << std::endl;
    servicio.atender();
    activo = nullptr;
  } catch (const std::exception& e) {
    std::cerr << "tandara-nube: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
