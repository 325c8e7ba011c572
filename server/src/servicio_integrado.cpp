/*
 * Runs the whole service inside the calling process, on loopback with a port picked at start,
 * while a thread of its own does the serving.
 */
#include "nube/servicio_integrado.hpp"

#include "demo/semilla.hpp"
#include "servicio.hpp"

#include <thread>

namespace nube {

ServicioIntegrado::~ServicioIntegrado() = default;

namespace {

class Integrado final : public ServicioIntegrado {
 public:
  // Returns only once the server is running, so a caller can use url() at once.
  explicit Integrado(const std::filesystem::path& datos)
      : servicio_(cargarAjustes(datos, {{"direccion", "127.0.0.1"}, {"puerto", "0"}, {"demo", "1"},
                                        {"url_publica", ""}, {"hilos", "8"}})) {
    // Binding comes first because it stores the picked port in the settings, where url() reads it.
    servicio_.enlazar();
    imprimirAccesosDemo(servicio_, servicio_.sembrarDemo());
    hilo_ = std::thread([this] { servicio_.atender(); });
    while (!servicio_.http().is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~Integrado() override {
    // Stopping makes atender() return; without it the join would wait forever.
    servicio_.detener();
    if (hilo_.joinable()) hilo_.join();
  }
  std::string url() const override { return "http://127.0.0.1:" + std::to_string(servicio_.ajustes().puerto); }
  std::string clavePublica() const override { return servicio_.ajustes().clave_publica; }

 private:
  Servicio servicio_;
  std::thread hilo_;
};

}  // namespace

std::unique_ptr<ServicioIntegrado> iniciarServicioIntegrado(const std::filesystem::path& datos) {
  return std::make_unique<Integrado>(datos);
}

}  // namespace nube
