#include "comun/zonas.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace nube {

namespace {

struct Zona {
  std::vector<std::int64_t> transiciones;
  std::vector<std::uint8_t> tipoDeTransicion;
  std::vector<std::int32_t> desfases;  // one per local time type
  std::int32_t desfaseInicial = 0;
};

std::int64_t leerEntero(const std::string& datos, std::size_t pos, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(datos[pos + i]);
  if (bytes == 4) return static_cast<std::int32_t>(v);
  return static_cast<std::int64_t>(v);
}

// Only plain zone names reach the file system: letters, digits, '_', '-', '+' and '/'
// between parts, never "." or "..".
bool nombreSeguro(const std::string& zona) {
  if (zona.empty() || zona.size() > 64 || zona.front() == '/' || zona.back() == '/') return false;
  for (char c : zona) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '+' || c == '/';
    if (!ok) return false;
  }
  return zona.find("//") == std::string::npos;
}

std::shared_ptr<Zona> cargar(const std::string& zona) {
  std::ifstream in("/usr/share/zoneinfo/" + zona, std::ios::binary);
  if (!in) return nullptr;
  std::string datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (datos.size() < 44 || datos.compare(0, 4, "TZif") != 0) return nullptr;
  auto contar = [&](std::size_t base, int i) { return static_cast<std::size_t>(leerEntero(datos, base + 20 + 4 * i, 4)); };
  std::size_t base = 0;
  int anchoTiempo = 4;
  // Version 2 and later repeat the data with 64-bit times after the first block.
  if (datos[4] >= '2') {
    std::size_t largo1 = 44 + contar(0, 3) * 5 + contar(0, 4) * 6 + contar(0, 5) + contar(0, 2) * 8 +
                         contar(0, 1) + contar(0, 0);
    if (datos.size() < largo1 + 44 || datos.compare(largo1, 4, "TZif") != 0) return nullptr;
    base = largo1;
    anchoTiempo = 8;
  }
  std::size_t nTrans = contar(base, 3), nTipos = contar(base, 4);
  std::size_t p = base + 44;
  if (nTipos == 0 || datos.size() < p + nTrans * (anchoTiempo + 1) + nTipos * 6) return nullptr;
  auto z = std::make_shared<Zona>();
  for (std::size_t i = 0; i < nTrans; ++i) z->transiciones.push_back(leerEntero(datos, p + i * anchoTiempo, anchoTiempo));
  p += nTrans * anchoTiempo;
  for (std::size_t i = 0; i < nTrans; ++i) z->tipoDeTransicion.push_back(static_cast<std::uint8_t>(datos[p + i]));
  p += nTrans;
  for (std::size_t i = 0; i < nTipos; ++i) z->desfases.push_back(static_cast<std::int32_t>(leerEntero(datos, p + i * 6, 4)));
  z->desfaseInicial = z->desfases[0];
  for (auto t : z->tipoDeTransicion)
    if (t >= nTipos) return nullptr;
  return z;
}

std::shared_ptr<Zona> zona(const std::string& nombre) {
  static std::mutex candado;
  static std::map<std::string, std::shared_ptr<Zona>> cache;
  if (!nombreSeguro(nombre)) return nullptr;
  std::lock_guard l(candado);
  auto it = cache.find(nombre);
  if (it != cache.end()) return it->second;
  auto z = cargar(nombre);
  if (cache.size() < 1000) cache[nombre] = z;
  return z;
}

}  // namespace

bool zonaValida(const std::string& nombre) { return zona(nombre) != nullptr; }

std::optional<std::int64_t> desfaseDeZona(const std::string& nombre, std::int64_t unix) {
  auto z = zona(nombre);
  if (!z) return std::nullopt;
  auto it = std::upper_bound(z->transiciones.begin(), z->transiciones.end(), unix);
  if (it == z->transiciones.begin()) return z->desfaseInicial;
  return z->desfases[z->tipoDeTransicion[static_cast<std::size_t>(it - z->transiciones.begin()) - 1]];
}

}  // namespace nube
