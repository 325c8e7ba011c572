#pragma once
// Sessions: the access token (HS256 JWT bound to a live session), the opaque refresh token
// (stored only as its SHA-256, rotated on every use) and the session and user objects the
// client library expects.
#include "comun/ajustes.hpp"
#include "datos/base.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace nube {

// The user object of GET/PUT /user and of every session answer.
nlohmann::json objetoUsuario(datos::Conexion& db, const std::string& cuentaId);

// Starts a session for an account (metodo: password, otp or recovery) and answers the
// session object.
nlohmann::json iniciarSesion(datos::Conexion& db, const Ajustes& a, const std::string& cuentaId,
                             const std::string& metodo, const std::string& ip, const std::string& agente);

// The session object for an existing session with a new refresh token `refresco`, child of
// `padre` (stored by its hash only).
nlohmann::json renovarSesion(datos::Conexion& db, const Ajustes& a, const std::string& sesionId,
                             std::optional<std::int64_t> padre, const std::string& refresco);
// The session object with a refresh token that already exists.
nlohmann::json sesionVigente(datos::Conexion& db, const Ajustes& a, const std::string& sesionId,
                             const std::string& refresco);
// The child of a refresh token is derived from it with the service's secret, so a retry of
// the same token within the grace gets the same child back, though only hashes are kept.
std::string tokenHijo(const Ajustes& a, const std::string& padre);

std::string tokenDeAcceso(datos::Conexion& db, const Ajustes& a, const std::string& sesionId);

}  // namespace nube
