#include "cobranza/lista.hpp"

#include "comun/texto.hpp"

#include <algorithm>

namespace nucleo {

namespace {
// Base letters of the Latin-1 and Latin Extended-A letters that decompose into a letter
// and combining marks; 0 keeps the letter (ø, æ, ß, đ, ł…).
constexpr char kLatin1[] = "aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
constexpr char kExtendidoA[] =
    "aaaaaaccccccccdd\0\0eeeeeeeeeegggggggghh\0\0iiiiiiiii\0\0\0jjkk\0llllll\0\0\0\0nnnnnn\0\0\0oooooo\0\0rrrrrrssssssss"
    "tttt\0\0uuuuuuuuuuuuwwyyyzzzzzz\0";

char32_t sinDiacritico(char32_t c) {
  if (c >= 0xC0 && c <= 0xFF && kLatin1[c - 0xC0]) return static_cast<char32_t>(kLatin1[c - 0xC0]);
  if (c >= 0x100 && c <= 0x17F && kExtendidoA[c - 0x100]) return static_cast<char32_t>(kExtendidoA[c - 0x100]);
  return c;
}

bool esMarcaCombinante(char32_t c) { return c >= 0x300 && c <= 0x36F; }

bool esBlanco(char32_t c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x202F || c == 0xFEFF; }

// Primary weights: white space < punctuation and symbols < digits < letters < the rest.
std::vector<unsigned> clave(const std::string& nombre) {
  std::vector<unsigned> k;
  for (char32_t c : puntosDeCodigo(minusculas(nombre))) {
    if (esMarcaCombinante(c)) continue;
    if (c == U'ñ') {
      k.push_back(0x40000 + ('n' - 'a') * 2 + 1);
      continue;
    }
    c = sinDiacritico(c);
    if (esBlanco(c)) k.push_back(0x10000);
    else if (c >= 'a' && c <= 'z') k.push_back(0x40000 + (c - 'a') * 2);
    else if (c >= '0' && c <= '9') k.push_back(0x30000 + (c - '0'));
    else if (c < 0x80) k.push_back(0x20000 + c);
    else k.push_back(0x50000 + c);
  }
  return k;
}
}  // namespace

std::string normalizarBusqueda(std::string texto) {
  std::vector<char32_t> r;
  for (char32_t c : puntosDeCodigo(minusculas(recortar(texto))))
    if (!esMarcaCombinante(c)) r.push_back(sinDiacritico(c));
  return aUtf8(r);
}

int compararNombres(std::string a, std::string b) {
  auto ka = clave(a), kb = clave(b);
  return ka < kb ? -1 : kb < ka ? 1 : 0;
}

std::vector<ClienteResumen> ordenarClientesPorNombre(std::vector<ClienteResumen> clientes) {
  std::vector<std::pair<std::vector<unsigned>, std::size_t>> claves;
  claves.reserve(clientes.size());
  for (std::size_t i = 0; i < clientes.size(); ++i) claves.emplace_back(clave(clientes[i].nombre), i);
  std::stable_sort(claves.begin(), claves.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<ClienteResumen> r;
  r.reserve(clientes.size());
  for (const auto& [_, i] : claves) r.push_back(std::move(clientes[i]));
  return r;
}

std::vector<ClienteResumen> filtrarClientesCobranza(const std::vector<ClienteResumen>& clientes, std::string busqueda) {
  const std::string b = normalizarBusqueda(busqueda);
  if (b.empty()) return clientes;
  std::vector<ClienteResumen> r;
  for (const auto& c : clientes)
    if (std::to_string(c.id) == b || normalizarBusqueda(c.nombre).find(b) != std::string::npos) r.push_back(c);
  return r;
}

namespace {
std::ptrdiff_t posicion(const std::vector<ClienteResumen>& v, std::optional<long long> id) {
  if (!id) return -1;
  auto it = std::find_if(v.begin(), v.end(), [&](const ClienteResumen& c) { return c.id == *id; });
  return it == v.end() ? -1 : it - v.begin();
}
}  // namespace

std::optional<long long> clienteElegido(const std::vector<ClienteResumen>& filtrados, std::optional<long long> idRuta,
                                        std::optional<long long> idRecordado) {
  const auto buscado = idRuta ? idRuta : idRecordado;
  if (posicion(filtrados, buscado) >= 0) return buscado;
  if (filtrados.empty()) return std::nullopt;
  return filtrados.front().id;
}

std::optional<long long> clienteVecino(const std::vector<ClienteResumen>& filtrados, std::optional<long long> idActual,
                                       int paso) {
  if (filtrados.empty()) return std::nullopt;
  const auto actual = posicion(filtrados, idActual);
  const std::ptrdiff_t ultimo = static_cast<std::ptrdiff_t>(filtrados.size()) - 1;
  const std::ptrdiff_t destino = actual < 0 ? 0 : std::clamp<std::ptrdiff_t>(actual + paso, 0, ultimo);
  return filtrados[destino].id;
}

}  // namespace nucleo
