#pragma once
// Sliding-window counters in memory (sign-in failures, mails, join attempts). Losing them
// on restart is acceptable: they only slow down guessing and mail floods.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace nube {

class Limitador {
 public:
  using Reloj = std::chrono::steady_clock;
  // Hits of a key within the last `ventana` seconds.
  std::int64_t cuenta(const std::string& clave, std::int64_t ventana);
  void registrar(const std::string& clave);
  void olvidar(const std::string& clave);
  // Seconds since the last hit, or -1 without one.
  std::int64_t segundosDesdeElUltimo(const std::string& clave);

 private:
  void podar(std::deque<Reloj::time_point>& v, Reloj::time_point ahora);
  std::mutex candado_;
  std::map<std::string, std::deque<Reloj::time_point>> golpes_;
};

}  // namespace nube
