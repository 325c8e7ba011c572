#include "comun/limitador.hpp"

namespace nube {

namespace {
constexpr auto GUARDAR = std::chrono::hours(2);  // the longest window any rule uses
}

void Limitador::podar(std::deque<Reloj::time_point>& v, Reloj::time_point ahora) {
  while (!v.empty() && ahora - v.front() > GUARDAR) v.pop_front();
}

std::int64_t Limitador::cuenta(const std::string& clave, std::int64_t ventana) {
  std::lock_guard l(candado_);
  return contar(clave, ventana, Reloj::now());
}

std::int64_t Limitador::contar(const std::string& clave, std::int64_t ventana, Reloj::time_point ahora) {
  auto it = golpes_.find(clave);
  if (it == golpes_.end()) return 0;
  podar(it->second, ahora);
  std::int64_t n = 0;
  for (auto t : it->second)
    if (ahora - t <= std::chrono::seconds(ventana)) ++n;
  return n;
}

void Limitador::registrar(const std::string& clave) {
  std::lock_guard l(candado_);
  anotar(clave, Reloj::now());
}

bool Limitador::reservar(const std::vector<std::pair<std::string, std::int64_t>>& claves, std::int64_t ventana) {
  std::lock_guard l(candado_);
  auto ahora = Reloj::now();
  for (const auto& [clave, maximo] : claves)
    if (contar(clave, ventana, ahora) >= maximo) return false;
  for (const auto& c : claves) anotar(c.first, ahora);
  return true;
}

void Limitador::devolver(const std::string& clave) {
  std::lock_guard l(candado_);
  auto it = golpes_.find(clave);
  if (it != golpes_.end() && !it->second.empty()) it->second.pop_back();
}

void Limitador::anotar(const std::string& clave, Reloj::time_point ahora) {
  auto& v = golpes_[clave];
  podar(v, ahora);
  v.push_back(ahora);
  if (golpes_.size() > 100000) {  // bounded memory under a flood of distinct keys
    for (auto it = golpes_.begin(); it != golpes_.end();) {
      podar(it->second, ahora);
      it = it->second.empty() ? golpes_.erase(it) : std::next(it);
    }
  }
}

void Limitador::olvidar(const std::string& clave) {
  std::lock_guard l(candado_);
  golpes_.erase(clave);
}

std::int64_t Limitador::segundosDesdeElUltimo(const std::string& clave) {
  std::lock_guard l(candado_);
  auto it = golpes_.find(clave);
  if (it == golpes_.end() || it->second.empty()) return -1;
  return std::chrono::duration_cast<std::chrono::seconds>(Reloj::now() - it->second.back()).count();
}

}  // namespace nube
