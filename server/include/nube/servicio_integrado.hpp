#pragma once
// The cloud service running inside another program (the desktop host): it listens on
// 127.0.0.1 on a free port, in its own threads, with its data in the given folder.
#include <filesystem>
#include <memory>
#include <string>

namespace nube {

class ServicioIntegrado {
 public:
  virtual ~ServicioIntegrado();  // stops the service
  virtual std::string url() const = 0;  // "http://127.0.0.1:PORT"
  virtual std::string clavePublica() const = 0;
};

// datos: the data folder (the host passes $XDG_DATA_HOME/<app id>/nube). Seeds the demo
// business on first start and prints its two sign-ins on stdout. Throws std::exception
// with a Spanish message when the service cannot start.
std::unique_ptr<ServicioIntegrado> iniciarServicioIntegrado(const std::filesystem::path& datos);

}  // namespace nube
