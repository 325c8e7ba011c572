#pragma once
// Randomness, encodings, HMAC and password hashes (libsodium).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nube {

void iniciarCripto();  // once per process, before anything else here

std::string bytesAleatorios(std::size_t n);
std::string uuidNuevo();  // version 4, lower case
bool esUuid(std::string_view texto);
std::string tokenAleatorio(std::size_t bytes = 32);  // base64url without padding
std::string digitosAleatorios(std::size_t n);
// A text of n symbols drawn uniformly from an alphabet.
std::string simbolosAleatorios(std::string_view alfabeto, std::size_t n);

std::string base64Url(std::string_view bytes);
std::optional<std::string> deBase64Url(std::string_view texto);
std::string base64(std::string_view bytes);
std::optional<std::string> deBase64(std::string_view texto);

std::string hmacSha256(std::string_view clave, std::string_view datos);
bool igualesEnTiempoConstante(std::string_view a, std::string_view b);

// Argon2id; the cost is a setting (memory in KiB and passes).
struct CostoDeClave {
  std::uint64_t memoriaKib = 65536;
  std::uint64_t pasadas = 3;
};
std::string hashDeContrasena(std::string_view contrasena, const CostoDeClave& costo);
bool verificarContrasena(const std::string& hash, std::string_view contrasena);

}  // namespace nube
