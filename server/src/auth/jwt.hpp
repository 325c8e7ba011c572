#pragma once
// HS256 JSON Web Tokens. Only HS256 is accepted: a token naming any other algorithm
// ("none" included) is refused before its signature is looked at.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace nube {

std::string firmarJwt(const nlohmann::json& claims, const std::string& secreto);

enum class FallaJwt { malformado, algoritmo, firma, vencido, audiencia, rol };
struct ResultadoJwt {
  std::optional<nlohmann::json> claims;
  FallaJwt falla = FallaJwt::malformado;
};
// Checks form, algorithm, signature and exp; then aud and role when given.
ResultadoJwt verificarJwt(const std::string& token, const std::string& secreto, std::int64_t ahoraUnix,
                          const std::optional<std::string>& audiencia = std::nullopt,
                          const std::optional<std::string>& rol = std::nullopt);

}  // namespace nube
