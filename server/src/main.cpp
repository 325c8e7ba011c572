// tandara-nube: the cloud service as a program.
//   tandara-nube --datos DIR --puerto N [--direccion A] [--interfaz DIR] [--demo]
//   tandara-nube --procedimientos   (the procedure registry as JSON, for the interface's build)
#include "comun/plataforma.hpp"
#include "demo/semilla.hpp"
#include "rpc/exportar.hpp"
#include "servicio.hpp"

#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>

namespace {

void ayuda() {
  std::cout << "Uso: tandara-nube --datos CARPETA [--puerto N] [--direccion IP] [--interfaz CARPETA] [--demo]\n"
               "                    [--base postgresql://usuario@servidor/base]\n"
               "     tandara-nube --procedimientos\n\n"
               "Ajustes (ajustes.json en la carpeta de datos o variables TANDARA_NUBE_<NOMBRE>):\n";
  for (const auto& [n, d] : nube::descripcionDeAjustes()) std::cout << "  " << n << ": " << d << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The request to end is taken by a thread of its own (below): stopping the scheduler and the
  // listener is not safe inside a signal handler, and a request that came before the listener
  // ran would be lost. Prepared here, before any thread exists.
  nube::plataforma::prepararAvisoDeFin();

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
    else if (a == "--base") forzados["base"] = siguiente();
    else if (a == "--interfaz") interfaz = siguiente();
    else if (a == "--demo") forzados["demo"] = "1";
    else if (a == "--procedimientos") {
      std::cout << nube::descripcionDeProcedimientos().dump(1) << std::endl;
      return 0;
    }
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
    std::atomic<bool> terminado{false};
    std::thread vigia([&] {
      bool pedido = false;
      while (!terminado) {
        if (!pedido) {
          pedido = nube::plataforma::esperarAvisoDeFin(std::chrono::milliseconds(100));
        } else if (servicio.atendiendo()) {
          // Stopped once only: a second stop while it winds down is not allowed.
          servicio.detener();
          return;
        } else {
          // Asked to end before the listener started: wait for it to start, then stop it.
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
    });
    std::cout << "tandara-nube escuchando en http://" << servicio.ajustes().direccion << ":" << puerto << std::endl;
    servicio.atender();
    terminado = true;
    vigia.join();
    nube::plataforma::finTerminado();
  } catch (const std::exception& e) {
    std::cerr << "tandara-nube: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
