/*
 * Orders, searches and steps through the client list. Sorting and searching read names
 * differently: clave turns a name into numeric weights that keep ñ apart from n, while
 * normalizarBusqueda reduces both to n so that a search typed without accents still matches. The
 * selection functions work on the filtered list and identify clients by id, so a selection
 * survives a new order or filter as long as the client is still listed.
 */
#include "cobranza/lista.hpp"

#include "comun/texto.hpp"

#include <algorithm>
#include <string_view>

namespace nucleo {

namespace {
// Base letters of the Latin-1 and Latin Extended-A letters that decompose into a letter
// and combining marks; 0 keeps the letter (ø, æ, ß, đ, ł…).
constexpr char kLatin1[] = "aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
constexpr char kExtendidoA[] =
    "aaaaaaccccccccdd\0\0eeeeeeeeeegggggggghh\0\0iiiiiiiii\0\0\0jjkk\0llllll\0\0\0\0nnnnnn\0\0\0oooooo\0\0rrrrrrssssssss"
    "tttt\0\0uuuuuuuuuuuuwwyyyzzzzzz\0";

char32_t sinDiacritico(char32_t c) {
  // The table is indexed from U+00C0: é is U+00E9, index 41, which holds e. A zero entry fails the
  // test and the character is returned unchanged.
  if (c >= 0xC0 && c <= 0xFF && kLatin1[c - 0xC0]) return static_cast<char32_t>(kLatin1[c - 0xC0]);
  if (c >= 0x100 && c <= 0x17F && kExtendidoA[c - 0x100]) return static_cast<char32_t>(kExtendidoA[c - 0x100]);
  return c;
}

bool esMarcaCombinante(char32_t c) { return c >= 0x300 && c <= 0x36F; }

bool esBlanco(char32_t c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x202F || c == 0xFEFF; }

// Punctuation and symbols in the order of the Unicode collation for Spanish.
constexpr std::u32string_view kSignos =
    U"_-\u2013\u2014,;:!\u00A1?\u00BF.\u2026\u00B7'\u2018\u2019\"\u201C\u201D\u00AB\u00BB()[]{}\u00A7\u00B6@*/\\&#%`"
    U"\u00B4^\u00A8\u00B0\u00A9\u00AE+\u00B1\u00F7\u00D7<=>\u00AC|~\u00A2$\u00A3\u20AC";

constexpr unsigned LETRAS = 0x40000;
// Each letter owns eight consecutive weights, leaving room for letters that follow it: n is LETRAS
// + 104, ñ is 105 and o is 112.
constexpr unsigned letra(char c, unsigned despues = 0) { return LETRAS + static_cast<unsigned>(c - 'a') * 8 + despues; }

// Primary weights (case and accents ignored): white space < punctuation and symbols < digits
// < letters (ñ its own letter after n) < everything else.
std::vector<unsigned> clave(const std::string& nombre) {
  std::vector<unsigned> k;
  for (char32_t c : puntosDeCodigo(minusculas(nombre))) {
    // Combining marks and invisible format characters (soft hyphen, zero-width) weigh nothing.
    if (esMarcaCombinante(c) || c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2060) continue;
    // Here continue moves on to the next character with its weight already stored, while break
    // goes on to the tests below with c replaced. ñ has to be caught before the default case,
    // where sinDiacritico would turn it into n.
    switch (c) {  // letters that are their own, or stand for two
      case U'ñ': k.push_back(letra('n', 1)); continue;
      case U'ŋ': k.push_back(letra('n', 2)); continue;
      case U'ĸ': k.push_back(letra('q', 1)); continue;
      case U'ŧ': k.push_back(letra('t', 1)); continue;
      case U'ı': k.push_back(letra('i', 1)); continue;
      case U'þ': k.push_back(letra('z', 1)); continue;
      case U'æ': k.insert(k.end(), {letra('a'), letra('e')}); continue;
      case U'œ': k.insert(k.end(), {letra('o'), letra('e')}); continue;
      case U'ß': k.insert(k.end(), {letra('s'), letra('s')}); continue;
      case U'ĳ': k.insert(k.end(), {letra('i'), letra('j')}); continue;
      case U'ª': c = U'a'; break;
      case U'º': case U'ø': c = U'o'; break;
      case U'ð': case U'đ': c = U'd'; break;
      case U'ħ': c = U'h'; break;
      case U'ł': case U'ŀ': c = U'l'; break;
      case U'ſ': c = U's'; break;
      default: c = sinDiacritico(c);
    }
    if (c >= U'a' && c <= U'z') k.push_back(letra(static_cast<char>(c)));
    else if (c >= U'0' && c <= U'9') k.push_back(0x30000 + (c - U'0'));
    else if (c >= U'\t' && c <= U'\r') k.push_back(0x10000 + (c - U'\t'));
    else if (esBlanco(c)) k.push_back(0x10010);
    else if (auto i = kSignos.find(c); i != std::u32string_view::npos) k.push_back(0x20000 + static_cast<unsigned>(i));
    else k.push_back(0x50000 + c);
  }
  return k;
}
}  // namespace

std::string normalizarBusqueda(std::string texto) {
  std::vector<char32_t> r;
  // Both ways of writing é end as e: the single character through the table, and e plus a
  // combining mark by dropping the mark.
  for (char32_t c : puntosDeCodigo(minusculas(recortar(texto))))
    if (!esMarcaCombinante(c)) r.push_back(sinDiacritico(c));
  return aUtf8(r);
}

int compararNombres(std::string a, std::string b) {
  auto ka = clave(a), kb = clave(b);
  // Zero means equal weights, not equal text: "José" and "JOSE" compare as 0.
  return ka < kb ? -1 : kb < ka ? 1 : 0;
}

std::vector<ClienteResumen> ordenarClientesPorNombre(std::vector<ClienteResumen> clientes) {
  // Each key is built once and paired with the client's index, so the sort neither recomputes keys
  // nor moves whole clients.
  std::vector<std::pair<std::vector<unsigned>, std::size_t>> claves;
  claves.reserve(clientes.size());
  for (std::size_t i = 0; i < clientes.size(); ++i) claves.emplace_back(clave(clientes[i].nombre), i);
  std::stable_sort(claves.begin(), claves.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<ClienteResumen> r;
  r.reserve(clientes.size());
  // Each index appears exactly once, so no client is read after being moved from.
  for (const auto& [_, i] : claves) r.push_back(std::move(clientes[i]));
  return r;
}

std::vector<ClienteResumen> filtrarClientesCobranza(const std::vector<ClienteResumen>& clientes, std::string busqueda) {
  const std::string b = normalizarBusqueda(busqueda);
  if (b.empty()) return clientes;
  std::vector<ClienteResumen> r;
  for (const auto& c : clientes)
    if (coincideConBusqueda(c.id, normalizarBusqueda(c.nombre), b)) r.push_back(c);
  return r;
}

bool coincideConBusqueda(long long id, const std::string& nombreNormalizado, const std::string& busquedaNormalizada) {
  // The id must match whole: "12" finds client 12 but not 120, unless the name of the latter
  // contains "12".
  return std::to_string(id) == busquedaNormalizada || nombreNormalizado.find(busquedaNormalizada) != std::string::npos;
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
  // Only one id is looked up. When the route's client is filtered out, the remembered one is not
  // tried and the first client is chosen.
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
  // From index 1 a step of -3 stops at 0. A selection that is not in the list goes to the first
  // client, whatever the step.
  const std::ptrdiff_t destino = actual < 0 ? 0 : std::clamp<std::ptrdiff_t>(actual + paso, 0, ultimo);
  return filtrados[destino].id;
}

}  // namespace nucleo
