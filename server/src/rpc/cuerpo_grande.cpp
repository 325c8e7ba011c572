#include "rpc/cuerpo_grande.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace nube {

using Json = nlohmann::json;

namespace {

struct Arreglo {
  std::size_t inicio, fin;         // the positions of its '[' and its ']'
  std::vector<std::size_t> comas;  // of its own elements
};

// The arrays of at least `minimo` bytes that hold more than one element, outermost first;
// false when strings or brackets do not close (the plain parse then gives the error).
bool buscarArreglos(std::string_view t, std::size_t minimo, std::vector<Arreglo>& grandes) {
  struct Marco {
    bool arreglo;
    std::size_t inicio;
    std::vector<std::size_t> comas;
  };
  std::vector<Marco> pila;
  std::size_t hondo = 0;  // frames in use; the others keep their vectors for reuse
  const char* p = t.data();
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    switch (p[i]) {
      case '"':
        // To the closing quote: the next quote not preceded by an odd run of backslashes.
        for (std::size_t desde = i + 1;;) {
          const void* q = std::memchr(p + desde, '"', n - desde);
          if (!q) return false;
          const std::size_t j = static_cast<const char*>(q) - p;
          std::size_t barras = 0;
          while (j - barras > i + 1 && p[j - barras - 1] == '\\') ++barras;
          desde = j + 1;
          if (barras % 2 == 0) {
            i = j;
            break;
          }
        }
        break;
      case '[':
      case '{':
        if (hondo == pila.size()) pila.emplace_back();
        pila[hondo].arreglo = p[i] == '[';
        pila[hondo].inicio = i;
        pila[hondo].comas.clear();
        ++hondo;
        break;
      case ']':
      case '}': {
        if (hondo == 0) return false;
        Marco& m = pila[--hondo];
        if (m.arreglo != (p[i] == ']')) return false;
        if (m.arreglo && i + 1 - m.inicio >= minimo && !m.comas.empty()) {
          grandes.push_back({m.inicio, i, std::move(m.comas)});
          m.comas = {};
        }
        break;
      }
      case ',':
        if (hondo && pila[hondo - 1].arreglo) pila[hondo - 1].comas.push_back(i);
        break;
      default: break;
    }
  }
  if (hondo != 0) return false;
  // An inner array closes before the one holding it: keep only the outermost.
  std::sort(grandes.begin(), grandes.end(), [](const Arreglo& a, const Arreglo& b) { return a.inicio < b.inicio; });
  std::vector<Arreglo> externos;
  for (auto& a : grandes)
    if (externos.empty() || a.inicio > externos.back().fin) externos.push_back(std::move(a));
  grandes = std::move(externos);
  return true;
}

struct Pieza {
  std::size_t arreglo, desde, hasta;  // the text of some consecutive elements, without the commas around
};

std::optional<Json> leerEnPartes(std::string_view t, std::size_t desde) {
  std::vector<Arreglo> arreglos;
  if (!buscarArreglos(t, desde, arreglos) || arreglos.empty()) return std::nullopt;

  const unsigned hilos = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::size_t total = 0;
  for (const auto& a : arreglos) total += a.fin - a.inicio;
  const std::size_t objetivo = std::max<std::size_t>(total / (hilos * 4), desde / 16);
  std::vector<Pieza> piezas;
  for (std::size_t k = 0; k < arreglos.size(); ++k) {
    const auto& a = arreglos[k];
    std::size_t inicio = a.inicio + 1;
    for (std::size_t c : a.comas)
      if (c - inicio >= objetivo) {
        piezas.push_back({k, inicio, c});
        inicio = c + 1;
      }
    piezas.push_back({k, inicio, a.fin});
  }

  // The rest of the text, each long array replaced by a marker string no text can hold by
  // chance (a NUL character, a random number and the array's place).
  std::random_device azar;
  const std::string prefijo = "tandara-" + std::to_string(azar()) + "-" + std::to_string(azar()) + "-";
  std::string esqueleto;
  std::size_t desdeTexto = 0;
  for (std::size_t k = 0; k < arreglos.size(); ++k) {
    esqueleto.append(t.substr(desdeTexto, arreglos[k].inicio - desdeTexto));
    esqueleto += "\"\\u0000" + prefijo + std::to_string(k) + "\"";
    desdeTexto = arreglos[k].fin + 1;
  }
  esqueleto.append(t.substr(desdeTexto));

  std::vector<Json> partes(piezas.size());
  std::atomic<std::size_t> siguiente{0};
  std::atomic<bool> fallo{false};
  auto trabajar = [&] {
    for (std::size_t k; !fallo && (k = siguiente++) < piezas.size();) {
      const auto& z = piezas[k];
      std::string texto;
      texto.reserve(z.hasta - z.desde + 2);
      texto += '[';
      texto.append(t.substr(z.desde, z.hasta - z.desde));
      texto += ']';
      try {
        partes[k] = Json::parse(texto);
      } catch (const std::exception&) {
        fallo = true;
      }
    }
  };
  std::vector<std::thread> obreros;
  for (unsigned i = 1; i < hilos && i < piezas.size(); ++i) obreros.emplace_back(trabajar);
  Json raiz;
  try {
    raiz = Json::parse(esqueleto);
  } catch (const std::exception&) {
    fallo = true;
  }
  trabajar();
  for (auto& o : obreros) o.join();
  if (fallo) return std::nullopt;

  // Each array whole again; an empty piece would have read as no element, so the elements
  // must be one more than the commas.
  std::vector<Json> completos(arreglos.size());
  for (auto& c : completos) c = Json::array();
  for (std::size_t k = 0; k < piezas.size(); ++k) {
    auto& destino = completos[piezas[k].arreglo].get_ref<Json::array_t&>();
    auto& origen = partes[k].get_ref<Json::array_t&>();
    if (destino.empty()) destino.reserve(arreglos[piezas[k].arreglo].comas.size() + 1);
    std::move(origen.begin(), origen.end(), std::back_inserter(destino));
  }
  for (std::size_t k = 0; k < arreglos.size(); ++k)
    if (completos[k].size() != arreglos[k].comas.size() + 1) return std::nullopt;

  // The arrays where their markers are, each marker found once as a value.
  std::vector<bool> puesto(arreglos.size(), false);
  std::size_t puestos = 0;
  std::vector<Json*> pendientes = {&raiz};
  while (!pendientes.empty()) {
    Json* v = pendientes.back();
    pendientes.pop_back();
    if (v->is_string()) {
      const auto& s = v->get_ref<const std::string&>();
      if (s.empty() || s[0] != '\0' || s.compare(1, prefijo.size(), prefijo) != 0) continue;
      const std::string lugar = s.substr(1 + prefijo.size());
      std::size_t k = 0;
      try {
        k = std::stoul(lugar);
      } catch (const std::exception&) {
        return std::nullopt;
      }
      if (k >= arreglos.size() || puesto[k] || std::to_string(k) != lugar) return std::nullopt;
      puesto[k] = true;
      ++puestos;
      *v = std::move(completos[k]);
    } else if (v->is_structured()) {
      for (auto& hijo : *v) pendientes.push_back(&hijo);
    }
  }
  if (puestos != arreglos.size()) return std::nullopt;
  return raiz;
}

}  // namespace

Json leerJsonGrande(std::string_view texto, std::size_t desde) {
  if (texto.size() >= desde)
    if (auto leido = leerEnPartes(texto, desde)) return std::move(*leido);
  return Json::parse(texto);
}

}  // namespace nube
