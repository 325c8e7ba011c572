#pragma once
// Sliding-window counters in memory (sign-in failures, mails, join attempts). Losing them
// on restart is acceptable: they only slow down guessing and mail floods.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace nube {

class Limitador {
 public:
  using Reloj = std::chrono::steady_clock;
  // Hits of a key within the last `ventana` seconds.
  std::int64_t cuenta(const std::string& clave, std::int64_t ventana);
  void registrar(const std::string& clave);
  void olvidar(const std::string& clave);
  // Checks and counts in one step: a hit on every key when each has fewer than its maximum
  // within `ventana`, else nothing. Parallel attempts thus cannot all pass a check made
  // before any of them was counted.
  bool reservar(const std::vector<std::pair<std::string, std::int64_t>>& claves, std::int64_t ventana);
  // Takes back the latest hit of a key (an attempt that turned out well).
  void devolver(const std::string& clave);
  // Seconds since the last hit, or -1 without one.
  std::int64_t segundosDesdeElUltimo(const std::string& clave);

 private:
  void podar(std::deque<Reloj::time_point>& v, Reloj::time_point ahora);
  std::int64_t contar(const std::string& clave, std::int64_t ventana, Reloj::time_point ahora);
  void anotar(const std::string& clave, Reloj::time_point ahora);
  std::mutex candado_;
  std::map<std::string, std::deque<Reloj::time_point>> golpes_;
};

}  // namespace nube
