/*
 * Carries data across the page bridge in both directions: wrapped byte arguments coming from the
 * page are decoded in place into JSON binary, and the script going to the page gets its
 * configuration written in as a literal. Malformed base64 is not an error here: the decoder
 * answers nullopt and the argument stays as it came.
 */
#include "puente/guion_puente.hpp"

#include "identidad.hpp"

#include <array>

namespace tandara {
namespace {

// Empty text is valid and gives an empty list. A length that is not a multiple of four, whitespace
// or a character outside the alphabet gives nullopt.
std::optional<std::vector<std::uint8_t>> deBase64(const std::string& texto) {
  static const auto valores = [] {
    std::array<int, 256> v;
    v.fill(-1);
    const char* alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alfabeto[i])] = i;
    return v;
  }();
  if (texto.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(texto.size() / 4 * 3);
  for (std::size_t i = 0; i < texto.size(); i += 4) {
    int n[4];
    int relleno = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = texto[i + k];
      const bool alFinal = i + 4 == texto.size() && k >= 2;
      // Padding counts only at the very end, and "=" in third place needs another after it: "QQ=A"
      // is refused.
      if (c == '=' && alFinal && (k == 3 || texto[i + 3] == '=')) {
        n[k] = 0;
        ++relleno;
        continue;
      }
      n[k] = valores[static_cast<unsigned char>(c)];
      if (n[k] < 0 || relleno) return std::nullopt;
    }
    // "QQ==" gives 16, 16, 0, 0, so the block is 0x410000; with two pads only its top byte, 65, is
    // kept.
    const unsigned bloque = (n[0] << 18) | (n[1] << 12) | (n[2] << 6) | n[3];
    bytes.push_back(static_cast<std::uint8_t>(bloque >> 16));
    if (relleno < 2) bytes.push_back(static_cast<std::uint8_t>(bloque >> 8));
    if (relleno < 1) bytes.push_back(static_cast<std::uint8_t>(bloque));
  }
  return bytes;
}

}  // namespace

void desempacarBytes(nucleo::Json& argumentos) {
  if (!argumentos.is_object()) return;
  for (auto& [clave, valor] : argumentos.items()) {
    if (!valor.is_object() || valor.size() != 1) continue;
    auto it = valor.find("__bytes_base64__");
    if (it == valor.end() || !it->is_string()) continue;
    if (auto bytes = deBase64(it->get<std::string>())) valor = nucleo::Json::binary(std::move(*bytes));
  }
}

std::string guionDelPuente(const std::string& plataforma, const std::optional<DatosDeLaNube>& nube) {
  nucleo::Json configuracion = {{"plataforma", plataforma}, {"version", VERSION}, {"nube", nullptr}};
  if (nube) configuracion["nube"] = {{"url", nube->url}, {"clave", nube->clave}};
  std::string guion = plantillaDelPuente();
  const std::string marca = "__CONFIGURACION__";
  // JSON is a JavaScript expression; escaping keeps U+2028/2029 and "<" harmless too.
  const std::string valor = configuracion.dump(-1, ' ', true);
  // The template must contain the marker: otherwise find answers npos and replace throws.
  guion.replace(guion.find(marca), marca.size(), valor);
  return guion;
}

}  // namespace tandara
