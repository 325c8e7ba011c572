#pragma once
// Recent events in this instance's memory only (a device seen lately), for work an instance
// may skip when it did it a moment ago. Losing them on restart, or each instance keeping its
// own, only repeats that work. Limits on callers live in the database (auth/frecuencias.hpp).
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace nube {

class Limitador {
 public:
  using Reloj = std::chrono::steady_clock;
  void registrar(const std::string& clave);
  // Seconds since the last hit, or -1 without one.
  std::int64_t segundosDesdeElUltimo(const std::string& clave);

 private:
  std::mutex candado_;
  std::map<std::string, Reloj::time_point> ultimos_;
};

}  // namespace nube
