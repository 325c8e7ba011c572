#include "comun/limitador.hpp"

namespace nube {

namespace {
constexpr auto GUARDAR = std::chrono::hours(2);  // longer than any use asks about
}

void Limitador::registrar(const std::string& clave) {
  std::lock_guard l(candado_);
  auto ahora = Reloj::now();
  ultimos_[clave] = ahora;
  if (ultimos_.size() > 100000) {  // bounded memory under a flood of distinct keys
    for (auto it = ultimos_.begin(); it != ultimos_.end();)
      it = ahora - it->second > GUARDAR ? ultimos_.erase(it) : std::next(it);
  }
}

std::int64_t Limitador::segundosDesdeElUltimo(const std::string& clave) {
  std::lock_guard l(candado_);
  auto it = ultimos_.find(clave);
  if (it == ultimos_.end()) return -1;
  return std::chrono::duration_cast<std::chrono::seconds>(Reloj::now() - it->second).count();
}

}  // namespace nube
