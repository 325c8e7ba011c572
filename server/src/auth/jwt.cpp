/*
 * Signs and checks HS256 tokens: three base64url parts joined by dots, the last an HMAC over the
 * first two. The check splits and decodes before it trusts the signature, and reads exp, aud and
 * role only after that has matched. Each refusal leaves claims empty and names its cause in falla,
 * so a caller tests claims first.
 */
#include "auth/jwt.hpp"

#include "comun/cripto.hpp"

namespace nube {

std::string firmarJwt(const nlohmann::json& claims, const std::string& secreto) {
  std::string cabecera = base64Url(R"({"alg":"HS256","typ":"JWT"})");
  std::string cuerpo = base64Url(claims.dump());
  std::string firmado = cabecera + "." + cuerpo;
  return firmado + "." + base64Url(hmacSha256(secreto, firmado));
}

ResultadoJwt verificarJwt(const std::string& token, const std::string& secreto, std::int64_t ahora,
                          const std::optional<std::string>& audiencia, const std::optional<std::string>& rol) {
  ResultadoJwt r;
  auto p1 = token.find('.');
  auto p2 = p1 == std::string::npos ? p1 : token.find('.', p1 + 1);
  // Exactly two dots are required; this and the returns below keep the default falla, malformado.
  if (p1 == std::string::npos || p2 == std::string::npos || token.find('.', p2 + 1) != std::string::npos) return r;
  auto cabecera = deBase64Url(std::string_view(token).substr(0, p1));
  auto cuerpo = deBase64Url(std::string_view(token).substr(p1 + 1, p2 - p1 - 1));
  auto firma = deBase64Url(std::string_view(token).substr(p2 + 1));
  if (!cabecera || !cuerpo || !firma) return r;
  nlohmann::json h, c;
  try {
    h = nlohmann::json::parse(*cabecera);
    c = nlohmann::json::parse(*cuerpo);
  } catch (const std::exception&) {
    return r;
  }
  if (!h.is_object() || !c.is_object()) return r;
  // Fields of the wrong type are a bad token, never an exception.
  auto texto = [](const nlohmann::json& j, const char* clave) {
    auto it = j.find(clave);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (texto(h, "alg") != "HS256") {
    r.falla = FallaJwt::algoritmo;
    return r;
  }
  // The HMAC covers the text as received, not the parsed JSON, whose dump could differ.
  if (!igualesEnTiempoConstante(hmacSha256(secreto, token.substr(0, p2)), *firma)) {
    r.falla = FallaJwt::firma;
    return r;
  }
  // A token ends at its exp: with exp 1000 it passes at 999 and fails at 1000.
  if (!c.contains("exp") || !c["exp"].is_number() || c["exp"].get<double>() <= static_cast<double>(ahora)) {
    r.falla = FallaJwt::vencido;
    return r;
  }
  if (audiencia) {
    // aud may be one string or an array, where one match is enough.
    const auto& a = c.contains("aud") ? c["aud"] : nlohmann::json();
    bool ok = (a.is_string() && a == *audiencia);
    if (a.is_array())
      for (const auto& x : a) ok = ok || (x.is_string() && x == *audiencia);
    if (!ok) {
      r.falla = FallaJwt::audiencia;
      return r;
    }
  }
  if (rol && texto(c, "role") != *rol) {
    r.falla = FallaJwt::rol;
    return r;
  }
  r.claims = std::move(c);
  return r;
}

}  // namespace nube
