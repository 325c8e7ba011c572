/*
 * Builds the session, token and user JSON that clients receive, and writes the rows behind it in
 * sesiones, tokens_renovacion and cuentas. A sign-in goes from iniciarSesion to renovarSesion,
 * which stores the hash of the refresh token and lets objetoSesion read the rows back and sign an
 * access token. The session row therefore has to exist before the other steps run. sesionVigente
 * takes only the last step and writes nothing.
 */
#include "auth/sesiones.hpp"

#include "auth/jwt.hpp"
#include "comun/cripto.hpp"
#include "comun/error.hpp"
#include "comun/tiempo.hpp"

#include "comun/sha256.hpp"

namespace nube {

Json objetoUsuario(datos::Conexion& db, const std::string& cuentaId) {
  auto f = db.una("SELECT id, correo, nombre, correo_confirmado_en, ultimo_ingreso_en, creado_en, actualizado_en "
                  "FROM cuentas WHERE id = ?",
                  {cuentaId});
  if (!f) throw std::runtime_error("cuenta inexistente");
  // Starts as an object because a default Json is null: an account without a name then answers {}
  // as its metadata.
  Json meta = Json::object();
  if (!f->nulo("nombre")) meta["nombre"] = f->texto("nombre");
  return Json{{"id", f->texto("id")},
              {"aud", "authenticated"},
              {"role", "authenticated"},
              {"email", f->texto("correo")},
              {"email_confirmed_at", (*f)["correo_confirmado_en"]},
              {"confirmed_at", (*f)["correo_confirmado_en"]},
              {"phone", ""},
              {"last_sign_in_at", (*f)["ultimo_ingreso_en"]},
              {"app_metadata", {{"provider", "email"}, {"providers", Json::array({"email"})}}},
              {"user_metadata", meta},
              {"identities", Json::array()},
              {"created_at", f->texto("creado_en")},
              {"updated_at", f->texto("actualizado_en")},
              {"is_anonymous", false}};
}

// Email and name are read from the account at each signing, so a change to them shows up in the
// next token, not in those already issued. Throws when the session, or the account it joins to, is
// gone.
std::string tokenDeAcceso(datos::Conexion& db, const Ajustes& a, const std::string& sesionId) {
  auto s = db.una("SELECT s.cuenta_id, s.metodo, s.creado_en, c.correo, c.nombre FROM sesiones s "
                  "JOIN cuentas c ON c.id = s.cuenta_id WHERE s.id = ?",
                  {sesionId});
  if (!s) throw std::runtime_error("sesión inexistente");
  std::int64_t ahora = segundosUnix();
  Json meta = Json::object();
  if (!s->nulo("nombre")) meta["nombre"] = s->texto("nombre");
  // iat and exp come from one clock reading: at 1000 with a life of 3600 they are 1000 and 4600.
  // The amr timestamp is the session's creation instead, so it stays the same however often the
  // token is renewed.
  Json claims{{"iss", a.urlPublica() + "/auth/v1"},
              {"sub", s->texto("cuenta_id")},
              {"aud", "authenticated"},
              {"exp", ahora + a.vida_token_segundos},
              {"iat", ahora},
              {"email", s->texto("correo")},
              {"phone", ""},
              {"app_metadata", {{"provider", "email"}, {"providers", Json::array({"email"})}}},
              {"user_metadata", meta},
              {"role", "authenticated"},
              {"aal", "aal1"},
              {"amr", Json::array({{{"method", s->texto("metodo")}, {"timestamp", segundosUnix(leerInstante(s->texto("creado_en")))}}})},
              {"session_id", sesionId},
              {"is_anonymous", false}};
  return firmarJwt(claims, a.secreto_jwt);
}

namespace {

Json objetoSesion(datos::Conexion& db, const Ajustes& a, const std::string& sesionId, const std::string& refresco) {
  auto cuenta = db.valor("SELECT cuenta_id FROM sesiones WHERE id = ?", {sesionId}).get<std::string>();
  std::int64_t ahora = segundosUnix();
  return Json{{"access_token", tokenDeAcceso(db, a, sesionId)},
              {"token_type", "bearer"},
              {"expires_in", a.vida_token_segundos},
              {"expires_at", ahora + a.vida_token_segundos},
              {"refresh_token", refresco},
              {"user", objetoUsuario(db, cuenta)}};
}

}  // namespace

// Deterministic on purpose: the same parent and secret give the same child. The JWT key is used
// here too, so changing it also changes the child computed for an existing parent.
std::string tokenHijo(const Ajustes& a, const std::string& padre) {
  return base64Url(hmacSha256(a.secreto_jwt, "renovacion:" + padre));
}

// Without a `padre` the row stores null, which marks the first token of a session. The plain token
// leaves only in the answer.
Json renovarSesion(datos::Conexion& db, const Ajustes& a, const std::string& sesionId, std::optional<std::int64_t> padre,
                   const std::string& refresco) {
  const std::string instante = ahoraIso();
  db.ejecutar("INSERT INTO tokens_renovacion (sesion_id, token_hash, padre_id, creado_en) VALUES (?,?,?,?)",
              {sesionId, nucleo::sha256Hex(refresco), padre ? Json(*padre) : Json(), instante});
  db.ejecutar("UPDATE sesiones SET renovado_en = ? WHERE id = ?", {instante, sesionId});
  return objetoSesion(db, a, sesionId, refresco);
}

Json sesionVigente(datos::Conexion& db, const Ajustes& a, const std::string& sesionId, const std::string& refresco) {
  return objetoSesion(db, a, sesionId, refresco);
}

Json iniciarSesion(datos::Conexion& db, const Ajustes& a, const std::string& cuentaId, const std::string& metodo,
                   const std::string& ip, const std::string& agente) {
  const std::string instante = ahoraIso();
  std::string id = uuidNuevo();
  db.ejecutar("INSERT INTO sesiones (id, cuenta_id, metodo, creado_en, renovado_en, ip, agente) VALUES (?,?,?,?,?,?,?)",
              {id, cuentaId, metodo, instante, instante, ip, agente.substr(0, 300)});
  // Must come before renovarSesion, which reads the account again: the user object in the answer
  // then already shows this sign-in.
  db.ejecutar("UPDATE cuentas SET ultimo_ingreso_en = ? WHERE id = ?", {instante, cuentaId});
  return renovarSesion(db, a, id, std::nullopt, tokenAleatorio(32));
}

}  // namespace nube
