/*
 * Wraps libsodium behind functions that take and return strings: random values, UUIDs, base64,
 * HMAC-SHA256 and password hashing. Raw bytes travel in std::string and may contain zeros, so they
 * must be handled by size and not as C strings. iniciarCripto has to run before the rest, as
 * libsodium requires.
 */
#include "comun/cripto.hpp"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace nube {

// sodium_init returns 1 when the library is already initialised, so calling this again is
// harmless.
void iniciarCripto() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium no pudo iniciar");
}

std::string bytesAleatorios(std::size_t n) {
  std::string b(n, '\0');
  randombytes_buf(b.data(), n);
  return b;
}

std::string uuidNuevo() {
  std::string b = bytesAleatorios(16);
  // Sets the version 4 and variant bits over the random ones: 0xAB in byte 6 becomes 0x4B, and
  // 0xFF in byte 8 becomes 0xBF.
  b[6] = static_cast<char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<char>((b[8] & 0x3F) | 0x80);
  static const char* hex = "0123456789abcdef";
  std::string u;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) u += '-';
    u += hex[(static_cast<unsigned char>(b[i]) >> 4) & 0xF];
    u += hex[static_cast<unsigned char>(b[i]) & 0xF];
  }
  return u;
}

// Checks the form only: 36 characters, hyphens in place, hexadecimal digits in either case. Any
// version or variant passes.
bool esUuid(std::string_view t) {
  if (t.size() != 36) return false;
  for (std::size_t i = 0; i < 36; ++i) {
    char c = t[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::string tokenAleatorio(std::size_t bytes) { return base64Url(bytesAleatorios(bytes)); }

std::string simbolosAleatorios(std::string_view alfabeto, std::size_t n) {
  std::string s;
  // randombytes_uniform picks each symbol without the bias a plain modulo would give. The alphabet
  // must not be empty when n is above 0.
  for (std::size_t i = 0; i < n; ++i)
    s += alfabeto[randombytes_uniform(static_cast<std::uint32_t>(alfabeto.size()))];
  return s;
}

std::string digitosAleatorios(std::size_t n) { return simbolosAleatorios("0123456789", n); }

namespace {
std::string codificar(std::string_view bytes, int variante) {
  // The length libsodium reports includes the final zero, which the return below relies on to find
  // the end of the text.
  std::vector<char> salida(sodium_base64_encoded_len(bytes.size(), variante));
  sodium_bin2base64(salida.data(), salida.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variante);
  return std::string(salida.data());
}
std::optional<std::string> decodificar(std::string_view texto, int variante) {
  // Decoded data is never longer than its base64 text, so this size suffices until largo is known.
  std::string salida(texto.size(), '\0');
  std::size_t largo = 0;
  // With no characters to ignore and no end pointer, a space or trailing text makes the whole
  // decoding fail.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(salida.data()), salida.size(), texto.data(),
                        texto.size(), nullptr, &largo, nullptr, variante) != 0)
    return std::nullopt;
  salida.resize(largo);
  return salida;
}
}  // namespace

std::string base64Url(std::string_view b) { return codificar(b, sodium_base64_VARIANT_URLSAFE_NO_PADDING); }
std::optional<std::string> deBase64Url(std::string_view t) {
  return decodificar(t, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}
std::string base64(std::string_view b) { return codificar(b, sodium_base64_VARIANT_ORIGINAL); }
std::optional<std::string> deBase64(std::string_view t) { return decodificar(t, sodium_base64_VARIANT_ORIGINAL); }

std::string hmacSha256(std::string_view clave, std::string_view datos) {
  unsigned char salida[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state estado;
  // The init, update and final form accepts a key of any length. The result is 32 raw bytes, not
  // hexadecimal.
  crypto_auth_hmacsha256_init(&estado, reinterpret_cast<const unsigned char*>(clave.data()), clave.size());
  crypto_auth_hmacsha256_update(&estado, reinterpret_cast<const unsigned char*>(datos.data()), datos.size());
  crypto_auth_hmacsha256_final(&estado, salida);
  return std::string(reinterpret_cast<char*>(salida), sizeof salida);
}

bool igualesEnTiempoConstante(std::string_view a, std::string_view b) {
  // sodium_memcmp reads the same count from both sides, so unequal sizes must be settled first.
  if (a.size() != b.size()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hashDeContrasena(std::string_view contrasena, const CostoDeClave& costo) {
  char hash[crypto_pwhash_STRBYTES];
  // The memory cost goes from KiB to bytes: 65536 becomes 67108864. The resulting text carries its
  // own salt and costs, so older hashes still verify after the settings change.
  if (crypto_pwhash_str_alg(hash, contrasena.data(), contrasena.size(), costo.pasadas,
                            static_cast<std::size_t>(costo.memoriaKib) * 1024,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("sin memoria para el hash de la contraseña");
  return hash;
}

bool verificarContrasena(const std::string& hash, std::string_view contrasena) {
  // An empty hash matches no password.
  if (hash.empty()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), contrasena.data(), contrasena.size()) == 0;
}

}  // namespace nube
