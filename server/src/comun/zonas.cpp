#include "comun/zonas.hpp"

#include "calendario/zona.hpp"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace nube {

namespace {

// Each zone's file is read once (the core's TZif reader) and kept.
std::shared_ptr<const nucleo::TransicionesDeZona> zona(const std::string& nombre) {
  static std::mutex candado;
  static std::map<std::string, std::shared_ptr<const nucleo::TransicionesDeZona>> cache;
  // Only plain zone names reach the file system.
  if (!nucleo::nombreDeZonaSeguro(nombre)) return nullptr;
  std::lock_guard l(candado);
  auto it = cache.find(nombre);
  if (it != cache.end()) return it->second;
  std::shared_ptr<const nucleo::TransicionesDeZona> z;
  if (std::ifstream in{"/usr/share/zoneinfo/" + nombre, std::ios::binary}) {
    std::string datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto t = nucleo::leerTzif(datos)) z = std::make_shared<const nucleo::TransicionesDeZona>(std::move(*t));
  }
  if (cache.size() < 1000) cache[nombre] = z;
  return z;
}

// The core's rules ask the zone database through this lookup: the same files as the service.
[[maybe_unused]] const bool consultaInstalada = [] {
  nucleo::fijarConsultaDeDesfase(&desfaseDeZona);
  return true;
}();

}  // namespace

bool zonaValida(const std::string& nombre) { return zona(nombre) != nullptr; }

std::optional<std::int64_t> desfaseDeZona(const std::string& nombre, std::int64_t unix) {
  auto z = zona(nombre);
  if (!z) return std::nullopt;
  return nucleo::desfaseEn(*z, unix);
}

}  // namespace nube
