// /auth/v1: password sign-in, refresh with rotation, e-mail one-time codes, recovery links,
// the user object, password change and sign-out, with the error bodies auth-js reads.
#include "auth/cuentas.hpp"
#include "auth/jwt.hpp"
#include "auth/sesiones.hpp"
#include "comun/cripto.hpp"
#include "comun/sha256.hpp"
#include "comun/texto.hpp"
#include "comun/tiempo.hpp"
#include "correo/correo.hpp"
#include "http/respuestas.hpp"
#include "servicio.hpp"

#include <iostream>
#include <mutex>

namespace nube {

namespace {

constexpr int MINUTOS_CODIGO = 30;
constexpr int MINUTOS_ENLACE = 60;
// The fifth wrong code takes intentos from 4 to 5, which reaches this limit and marks the code
// used; a sixth try, even with the right digits, then finds no open code.
constexpr int INTENTOS_POR_CODIGO = 5;

// An error as auth-js reads it under both of its rules (code or error_code; msg or message).
struct ErrorAuth : std::runtime_error {
  // The base is initialised first and copies mensaje, so moving it into the member afterwards is
  // sound. Fields in extra end up beside the standard ones in the body.
  ErrorAuth(int estado, std::string codigo, std::string mensaje, Json extra = Json::object())
      : std::runtime_error(mensaje), estado(estado), codigo(std::move(codigo)), mensaje(std::move(mensaje)),
        extra(std::move(extra)) {}
  int estado;
  std::string codigo, mensaje;
  Json extra;
};

void responderAuth(httplib::Response& res, int estado, const Json& cuerpo) {
  res.set_header("X-Supabase-Api-Version", "2024-01-01");
  enviarJson(res, estado, cuerpo);
}

// Runs a handler and turns whatever it throws into an answer. ErrorAuth and the connection error
// must be caught before std::exception, which would otherwise take them too and answer 500. The
// handler's transaction has already been unwound here, so a handler that wants to keep its writes
// must confirm before it throws.
void conErroresAuth(httplib::Response& res, const std::function<void()>& cuerpo) {
  try {
    cuerpo();
  } catch (const ErrorAuth& e) {
    // Starting from extra lets the four standard fields win if a key appears in both.
    Json j = e.extra;
    j["code"] = e.codigo;
    j["error_code"] = e.codigo;
    j["msg"] = e.mensaje;
    j["message"] = e.mensaje;
    res.set_header("x-sb-error-code", e.codigo);
    responderAuth(res, e.estado, j);
  } catch (const datos::ErrorDeConexion& e) {
    std::cerr << "base de datos inalcanzable: " << e.what() << std::endl;
    // Asks the client to wait five seconds, since an unreachable database may come back; other
    // unexpected errors give no such hint.
    res.set_header("Retry-After", "5");
    res.set_header("x-sb-error-code", "unexpected_failure");
    responderAuth(res, 503, Json{{"code", "unexpected_failure"}, {"error_code", "unexpected_failure"},
                                 {"msg", datos::SIN_CONEXION_CON_LA_BASE}, {"message", datos::SIN_CONEXION_CON_LA_BASE}});
  } catch (const std::exception& e) {
    // The detail goes to the log only; the client gets an empty message.
    std::cerr << "error interno en auth: " << e.what() << std::endl;
    res.set_header("x-sb-error-code", "unexpected_failure");
    responderAuth(res, 500, Json{{"code", "unexpected_failure"}, {"error_code", "unexpected_failure"}, {"msg", ""}, {"message", ""}});
  }
}

// An empty body counts as an empty object, so the handler reports the missing field itself. Valid
// JSON that is not an object, such as 3 or [], falls through to the same 400 as broken JSON.
Json cuerpoAuth(const httplib::Request& req) {
  if (req.body.empty()) return Json::object();
  try {
    Json j = Json::parse(req.body);
    if (j.is_object()) return j;
  } catch (const std::exception&) {
  }
  throw ErrorAuth(400, "bad_json", "Could not parse request body as JSON");
}

// A missing field and one of the wrong type both give an empty string, so callers need only test
// for empty.
std::string textoDe(const Json& j, const char* clave) {
  auto it = j.find(clave);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool correoConForma(const std::string& c) {
  auto arroba = c.find('@');
  if (arroba == std::string::npos || arroba == 0 || c.find('@', arroba + 1) != std::string::npos) return false;
  auto punto = c.find('.', arroba + 2);
  if (punto == std::string::npos || punto + 1 >= c.size()) return false;
  for (unsigned char ch : c)
    if (ch <= ' ') return false;
  return c.size() <= 254;
}

// The suffix needs something before it: the bare text ".invalid" does not match by this rule.
bool esDominioInvalido(const Ajustes& a, const std::string& correo) {
  std::string sufijo = ".invalid";
  return esCorreoDeAcceso(a, correo) ||
         (correo.size() > sufijo.size() && correo.compare(correo.size() - sufijo.size(), sufijo.size(), sufijo) == 0);
}

// Mixing in the address makes the same six digits hash differently for two mailboxes. pedirCodigo
// and verificar must therefore both pass the address trimmed and in lower case, or a right code
// would not match.
std::string hashDeCodigo(const std::string& correo, const std::string& codigo) {
  return nucleo::sha256Hex(correo + ":" + codigo);
}

// The same work for unknown addresses as for known ones, so timing tells nothing.
const std::string& hashDeRelleno(const Ajustes& a) {
  // Computed on first use with the configured Argon2 costs and then shared by every thread;
  // call_once keeps two first callers from both writing h.
  static std::once_flag una;
  static std::string h;
  std::call_once(una, [&] { h = hashDeContrasena(tokenAleatorio(16), {a.argon2_memoria_kib, a.argon2_pasadas}); });
  return h;
}

// Mail frequency: one per address per interval, an hourly cap per address and per IP.
void comprobarFrecuenciaDeCorreo(Servicio& s, const std::string& correo, const std::string& ip) {
  // Only checks; anotarCorreo does the counting once the mail has been handled. A negative desde
  // means no earlier mail is on record. With an interval of 60 and the last mail 20 seconds ago,
  // the caller is told to wait 40 seconds.
  const auto& a = s.ajustes();
  auto& l = s.limites();
  auto desde = l.segundosDesdeElUltimo("correo-intervalo:" + correo);
  if (desde >= 0 && desde < a.correo_intervalo_segundos)
    throw ErrorAuth(429, "over_email_send_rate_limit",
                    "For security purposes, you can only request this after " +
                        std::to_string(a.correo_intervalo_segundos - desde) + " seconds.");
  if (l.cuenta("correo:" + correo, 3600) >= a.correos_por_hora || l.cuenta("correo-ip:" + ip, 3600) >= a.correos_por_hora_ip)
    throw ErrorAuth(429, "over_email_send_rate_limit", "email rate limit exceeded");
}

// The interval has a key of its own so that verificar can clear it after a good code and leave the
// hourly counts standing.
void anotarCorreo(Servicio& s, const std::string& correo, const std::string& ip) {
  s.limites().registrar("correo:" + correo);
  s.limites().registrar("correo-intervalo:" + correo);
  s.limites().registrar("correo-ip:" + ip);
}

// A failed sending is thrown on to the caller, which then neither confirms its transaction nor
// reaches anotarCorreo, so a mail that never left uses up none of the address's quota.
void entregar(Servicio& s, datos::Conexion& db, const Mensaje& m) {
  try {
    s.correo().enviar(m);
  } catch (const std::exception& e) {
    std::cerr << "no se pudo enviar el correo a " << m.para << ": " << e.what() << std::endl;
    db.ejecutar("INSERT INTO correos_enviados (para, tipo, enviado_en, resultado) VALUES (?,?,?,?)",
                {m.para, m.tipo, ahoraIso(), std::string("falla: ") + e.what()});
    throw;
  }
  db.ejecutar("INSERT INTO correos_enviados (para, tipo, enviado_en, resultado) VALUES (?,?,?,'enviado')",
              {m.para, m.tipo, ahoraIso()});
}

std::string sumarMinutos(const std::string& instante, int minutos) {
  return instanteIso(leerInstante(instante) + std::chrono::minutes(minutos));
}

// ---- POST /token?grant_type=password

void ingresoConContrasena(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const auto& a = s.ajustes();
  Json b = cuerpoAuth(req);
  // Trimmed and put in lower case before it is used as a limit key and in the query, so other
  // spellings of one address share one count and one account.
  std::string correo = nucleo::minusculas(nucleo::recortar(textoDe(b, "email")));
  std::string contrasena = textoDe(b, "password");
  const std::string ip = Servicio::ipDe(req);
  auto& l = s.limites();
  // The attempt is counted before the slow hash, so parallel guesses cannot all slip past.
  if (!l.reservar({{"ingreso:" + correo, a.intentos_ingreso}, {"ingreso-ip:" + ip, a.intentos_ingreso_ip}},
                  a.ventana_ingreso_segundos))
    throw ErrorAuth(429, "over_request_rate_limit", "Request rate limit reached");

  auto db = s.base().tomar();
  auto cuenta = db->una("SELECT id, clave_hash, correo_confirmado_en FROM cuentas WHERE correo = ?", {correo});
  bool valida = false;
  // An unknown address, an account without a password and an unconfirmed one all take the other
  // branch and end in the same error as a wrong password.
  if (cuenta && !cuenta->nulo("clave_hash") && !cuenta->nulo("correo_confirmado_en")) {
    valida = verificarContrasena(cuenta->texto("clave_hash"), contrasena);
  } else {
    // The result is dropped on purpose: the call is made only for the time it takes.
    verificarContrasena(hashDeRelleno(a), contrasena);
  }
  // Leaving here keeps the reserved hits, which is how a failed attempt gets counted.
  if (!valida) throw ErrorAuth(400, "invalid_credentials", "Invalid login credentials");
  // A good sign-in clears the address's count, but for the IP it only gives back the attempt.
  // Forgetting the IP as well would let one account with a known password wipe the count of
  // guesses made against others.
  l.olvidar("ingreso:" + correo);
  l.devolver("ingreso-ip:" + ip);
  // The answer goes out after the confirmation, so a client never receives tokens of a session
  // that was not stored.
  datos::Transaccion t(*db);
  Json sesion = iniciarSesion(*db, a, cuenta->texto("id"), "password", ip, req.get_header_value("User-Agent"));
  t.confirmar();
  responderAuth(res, 200, sesion);
}

// ---- POST /token?grant_type=refresh_token

void renovar(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  // Each refresh token works once and is replaced by a child derived from it. Reading the token,
  // marking it used and storing the child share one transaction, so a failure midway leaves the
  // old token usable.
  const auto& a = s.ajustes();
  Json b = cuerpoAuth(req);
  std::string token = textoDe(b, "refresh_token");
  if (token.empty()) throw ErrorAuth(400, "validation_failed", "Refresh token is required");
  auto db = s.base().tomar();
  datos::Transaccion t(*db);
  auto f = db->una(
      "SELECT r.id, r.sesion_id, r.usado_en, s.terminado_en, s.renovado_en FROM tokens_renovacion r "
      "JOIN sesiones s ON s.id = r.sesion_id WHERE r.token_hash = ?",
      {nucleo::sha256Hex(token)});
  const std::string ahora = ahoraIso();
  auto noEncontrado = [] { return ErrorAuth(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found"); };
  // An ended session answers exactly like an unknown token.
  if (!f || !f->nulo("terminado_en")) throw noEncontrado();
  const std::string sesion = f->texto("sesion_id");
  // Inactivity runs from the last renewal, not from the sign-in: with sesion_inactiva_dias at 30,
  // a session last renewed 31 days ago is over. The ending is confirmed before the throw, which
  // would otherwise undo it.
  if (leerInstante(f->texto("renovado_en")) + std::chrono::hours(24 * a.sesion_inactiva_dias) < Reloj::now()) {
    terminarSesiones(*db, db->valor("SELECT cuenta_id FROM sesiones WHERE id = ?", {sesion}).get<std::string>(), ahora);
    t.confirmar();
    throw noEncontrado();
  }
  // Two racing refreshes, or a lost answer, are forgiven for a few seconds and get the
  // session's current token again (never a second chain); a later reuse means the token
  // leaked, and the whole session ends.
  auto yaUsado = [&](const std::string& usadoEn) {
    // With a grace of 10 seconds, a token used 4 seconds ago goes on to the walk below, and one
    // used 12 seconds ago ends the session. The confirmation must come before the throw, or the
    // session would stay open.
    if (leerInstante(usadoEn) + std::chrono::seconds(a.gracia_renovacion_segundos) < Reloj::now()) {
      db->ejecutar("UPDATE sesiones SET terminado_en = ? WHERE id = ?", {ahora, sesion});
      t.confirmar();
      throw ErrorAuth(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
    }
    // Walks the chain from the presented token to the newest one, deriving each child and looking
    // it up by hash within this session. If A and B are used and C is not, presenting A finds B
    // used, moves on, finds C unused and answers with C. This works only while tokenHijo gives the
    // same child for the same parent and settings.
    std::string actual = token;
    std::int64_t ultimoId = f->entero("id");
    // The bound caps the queries a single request can cause.
    for (int paso = 0; paso < 1000; ++paso) {
      std::string hijo = tokenHijo(a, actual);
      auto h = db->una("SELECT id, usado_en FROM tokens_renovacion WHERE token_hash = ? AND sesion_id = ?",
                       {nucleo::sha256Hex(hijo), sesion});
      if (!h) break;  // a child issued before children were derived: issue the derived one
      if (h->nulo("usado_en")) {
        // The child is still unused, so it is handed out again and stays unused; marking it here
        // would make the client's next refresh look like a reuse.
        Json respuesta = sesionVigente(*db, a, sesion, hijo);
        t.confirmar();
        responderAuth(res, 200, respuesta);
        return;
      }
      actual = hijo;
      ultimoId = h->entero("id");
    }
    // Reached when the next child is not stored. ultimoId and actual advance together in the loop,
    // so the new token is recorded against the very token it derives from.
    Json respuesta = renovarSesion(*db, a, sesion, ultimoId, tokenHijo(a, actual));
    t.confirmar();
    responderAuth(res, 200, respuesta);
  };
  // yaUsado either sends the answer itself or throws, so nothing below may run after it.
  if (!f->nulo("usado_en")) return yaUsado(f->texto("usado_en"));
  // Only one refresh marks the token: one racing it on another instance waits for this row,
  // finds it used and takes the reuse path above.
  if (db->ejecutar("UPDATE tokens_renovacion SET usado_en = ? WHERE id = ? AND usado_en IS NULL",
                   {ahora, f->entero("id")}) == 0)
    return yaUsado(db->valor("SELECT usado_en FROM tokens_renovacion WHERE id = ?", {f->entero("id")}).get<std::string>());
  Json respuesta = renovarSesion(*db, a, sesion, f->entero("id"), tokenHijo(a, token));
  t.confirmar();
  responderAuth(res, 200, respuesta);
}

// ---- POST /otp

void pedirCodigo(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const auto& a = s.ajustes();
  Json b = cuerpoAuth(req);
  std::string correo = nucleo::minusculas(nucleo::recortar(textoDe(b, "email")));
  if (correo.empty()) throw ErrorAuth(400, "validation_failed", "Only an email address or phone number should be provided");
  if (!correoConForma(correo) || esDominioInvalido(a, correo))
    throw ErrorAuth(400, "email_address_invalid", "Email address \"" + correo + "\" is invalid");
  // Only a literal false forbids creating the account; a missing field, null or any other value
  // allows it.
  bool crear = !b.contains("create_user") || b["create_user"] != false;
  const std::string ip = Servicio::ipDe(req);
  comprobarFrecuenciaDeCorreo(s, correo, ip);

  auto db = s.base().tomar();
  datos::Transaccion t(*db);
  const std::string instante = ahoraIso();
  // Limited to accounts of type 'correo'; an address held by another type is caught below and
  // refused, so it never gets a second account.
  auto id = db->valor("SELECT id FROM cuentas WHERE correo = ? AND tipo = 'correo'", {correo});
  std::string cuentaId;
  if (id.is_string()) {
    cuentaId = id.get<std::string>();
  } else {
    if (!crear) throw ErrorAuth(422, "otp_disabled", "Signups not allowed for otp");
    if (!db->valor("SELECT id FROM cuentas WHERE correo = ?", {correo}).is_null())
      throw ErrorAuth(400, "email_address_invalid", "Email address \"" + correo + "\" is invalid");
    // Created inside the open transaction: if the mail cannot be sent, the new account is not
    // confirmed either.
    cuentaId = crearCuenta(*db, a, {.correo = correo, .tipo = "correo"}, instante);
  }
  // The plain code exists only here and in the mail; the table gets its hash.
  std::string codigo = digitosAleatorios(6);
  // Only the latest code is valid.
  db->ejecutar("UPDATE codigos_un_uso SET usado_en = ? WHERE cuenta_id = ? AND tipo = 'correo' AND usado_en IS NULL",
               {instante, cuentaId});
  db->ejecutar("INSERT INTO codigos_un_uso (cuenta_id, tipo, token_hash, creado_en, vence_en) VALUES (?, 'correo', ?, ?, ?)",
               {cuentaId, hashDeCodigo(correo, codigo), instante, sumarMinutos(instante, MINUTOS_CODIGO)});
  // Sent before the confirmation on purpose: if sending throws, the new code is not stored and the
  // earlier one is not retired, so the user keeps a code that was really delivered.
  entregar(s, *db,
           {.para = correo,
            .asunto = "Tu código para crear tu empresa en Tandara Morvik",
            .texto = "Escribe este código en Tandara Morvik para confirmar tu correo y crear tu empresa: " + codigo +
                     ". Vence en 30 minutos. Si no lo pediste, ignora este correo.",
            .tipo = "codigo"});
  t.confirmar();
  anotarCorreo(s, correo, ip);
  responderAuth(res, 200, Json::object());
}

// ---- POST /verify

void verificar(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const auto& a = s.ajustes();
  Json b = cuerpoAuth(req);
  std::string tipo = textoDe(b, "type");
  std::string token = textoDe(b, "token");
  std::string tokenHash = textoDe(b, "token_hash");
  if (token.empty() && tokenHash.empty())
    throw ErrorAuth(400, "validation_failed", "Verify requires either a token or a token hash");
  // One error for every refusal, so the answer does not tell a wrong code from an expired one or
  // an address without an account.
  const ErrorAuth vencido(403, "otp_expired", "Token has expired or is invalid");
  auto db = s.base().tomar();
  datos::Transaccion t(*db);
  const std::string instante = ahoraIso();
  std::string cuentaId, metodo;
  // Despite its name, token_hash carries the plain token from the recovery link; it is hashed here
  // to match the stored value.
  if (tipo == "recovery" && !tokenHash.empty()) {
    auto f = db->una(
        "SELECT id, cuenta_id FROM codigos_un_uso WHERE token_hash = ? AND tipo = 'recuperacion' AND usado_en IS NULL AND vence_en > ?",
        {nucleo::sha256Hex(tokenHash), instante});
    if (!f) throw vencido;
    // Spent in the same transaction that opens the session, so a link is not lost if the session
    // cannot be started.
    db->ejecutar("UPDATE codigos_un_uso SET usado_en = ? WHERE id = ?", {instante, f->entero("id")});
    cuentaId = f->texto("cuenta_id");
    // cambiarUsuario looks for this value to let a password be set without the usual
    // reauthentication limit.
    metodo = "recovery";
  } else if ((tipo == "email" || tipo == "signup" || tipo == "magiclink") && !token.empty()) {
    std::string correo = nucleo::minusculas(nucleo::recortar(textoDe(b, "email")));
    // Takes the newest open code of the address; a code that is used or past its end counts as not
    // found.
    auto f = db->una(
        "SELECT k.id, k.cuenta_id, k.token_hash, k.intentos FROM codigos_un_uso k JOIN cuentas c ON c.id = k.cuenta_id "
        "WHERE c.correo = ? AND k.tipo = 'correo' AND k.usado_en IS NULL AND k.vence_en > ? ORDER BY k.id DESC LIMIT 1",
        {correo, instante});
    if (!f) throw vencido;
    // Drops whatever is not a digit, so a code pasted as "123 456" still matches 123456.
    std::string digitos;
    for (char c : token)
      if (c >= '0' && c <= '9') digitos += c;
    if (!igualesEnTiempoConstante(hashDeCodigo(correo, digitos), f->texto("token_hash"))) {
      // Wrong attempts count, and enough of them burn the code.
      db->ejecutar("UPDATE codigos_un_uso SET intentos = intentos + 1, usado_en = CASE WHEN intentos + 1 >= ? THEN ? END WHERE id = ?",
                   {INTENTOS_POR_CODIGO, instante, f->entero("id")});
      // Confirmed before the throw: otherwise the count would be undone and wrong guesses would
      // cost nothing.
      t.confirmar();
      throw vencido;
    }
    db->ejecutar("UPDATE codigos_un_uso SET usado_en = ? WHERE id = ?", {instante, f->entero("id")});
    cuentaId = f->texto("cuenta_id");
    // The coalesce keeps the date of the first confirmation when a later code is accepted.
    db->ejecutar("UPDATE cuentas SET correo_confirmado_en = coalesce(correo_confirmado_en, ?) WHERE id = ?", {instante, cuentaId});
    metodo = "otp";
    // The code did its job: a new request from this mailbox need not wait out the interval
    // (the hourly cap still counts it).
    s.limites().olvidar("correo-intervalo:" + correo);
  } else {
    // Also reached when the type and the field do not go together, such as recovery with only a
    // token.
    throw vencido;
  }
  Json sesion = iniciarSesion(*db, a, cuentaId, metodo, Servicio::ipDe(req), req.get_header_value("User-Agent"));
  t.confirmar();
  responderAuth(res, 200, sesion);
}

// ---- POST /recover

bool regresoPermitido(const Ajustes& a, const std::string& url) {
  // An empty prefix would match every address, so a blank setting must not count as one.
  auto empieza = [&](const std::string& p) { return !p.empty() && url.compare(0, p.size(), p) == 0; };
  for (const auto& p : a.redirecciones_permitidas)
    if (empieza(p)) return true;
  // The added slash ends the host name; without it a longer host that merely begins with the
  // public one would match.
  if (empieza(a.urlPublica() + "/")) return true;
  for (const char* base : {"http://127.0.0.1:", "http://localhost:", "http://127.0.0.1/", "http://localhost/"}) {
    if (!empieza(base)) continue;
    std::string resto = url.substr(std::string(base).size());
    // Only a port number may follow, then a path: no user info or other host.
    std::size_t i = 0;
    while (i < resto.size() && resto[i] >= '0' && resto[i] <= '9') ++i;
    if (i == resto.size() || resto[i] == '/' || resto[i] == '?') return true;
  }
  return false;
}

std::string codificarUrl(const std::string& t) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : t) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') r += static_cast<char>(c);
    else {
      r += '%';
      r += hex[c >> 4];
      r += hex[c & 15];
    }
  }
  return r;
}

void pedirRecuperacion(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const auto& a = s.ajustes();
  Json b = cuerpoAuth(req);
  std::string correo = nucleo::minusculas(nucleo::recortar(textoDe(b, "email")));
  if (!correoConForma(correo)) throw ErrorAuth(400, "email_address_invalid", "Email address \"" + correo + "\" is invalid");
  const std::string ip = Servicio::ipDe(req);
  comprobarFrecuenciaDeCorreo(s, correo, ip);
  auto db = s.base().tomar();
  datos::Transaccion t(*db);
  // Only a confirmed mail account gets a link, yet every address of valid shape gets the same
  // empty 200, so the body does not tell whether an account exists.
  auto cuenta = db->valor(
      "SELECT id FROM cuentas WHERE correo = ? AND tipo = 'correo' AND correo_confirmado_en IS NOT NULL", {correo});
  if (cuenta.is_string() && !esDominioInvalido(a, correo)) {
    const std::string instante = ahoraIso();
    std::string token = tokenAleatorio(32);
    // Retires earlier links, so only the latest one opens.
    db->ejecutar("UPDATE codigos_un_uso SET usado_en = ? WHERE cuenta_id = ? AND tipo = 'recuperacion' AND usado_en IS NULL",
                 {instante, cuenta});
    db->ejecutar("INSERT INTO codigos_un_uso (cuenta_id, tipo, token_hash, creado_en, vence_en) VALUES (?, 'recuperacion', ?, ?, ?)",
                 {cuenta, nucleo::sha256Hex(token), instante, sumarMinutos(instante, MINUTOS_ENLACE)});
    std::string regreso = req.get_param_value("redirect_to");
    std::string enlace;
    // The link carries a token that opens a session, so it may only point to an allowed return
    // address; any other falls back to the server's own page. An address that already has a query,
    // such as "/x?y=1", gets "&token_hash=" and one without gets "?token_hash=".
    if (regresoPermitido(a, regreso)) {
      enlace = regreso + (regreso.find('?') == std::string::npos ? "?" : "&") + "token_hash=" + token + "&type=recovery";
    } else {
      // A page the mail program can open wherever it is read (the desktop's own origin cannot).
      enlace = a.urlPublica() + "/auth/v1/recuperar?token_hash=" + token;
    }
    entregar(s, *db,
             {.para = correo,
              .asunto = "Cambia tu contraseña de Tandara Morvik",
              .texto = "Abre este enlace en el equipo donde usas Tandara Morvik para poner una contraseña nueva: " + enlace +
                       " . Vence en 60 minutos y sirve una sola vez. Si no lo pediste, ignora este correo.",
              .tipo = "recuperacion"});
  }
  t.confirmar();
  anotarCorreo(s, correo, ip);  // counted whether or not the address has an account
  responderAuth(res, 200, Json::object());
}

// ---- /user and /logout

Usuario usuarioDe(Servicio& s, datos::Conexion& db, const httplib::Request& req) {
  std::string token = Servicio::bearer(req);
  if (token.empty()) throw ErrorAuth(401, "no_authorization", "This endpoint requires a Bearer token");
  FallaDeToken falla;
  auto u = s.usuarioDelToken(db, token, falla);
  // The specific causes are tested before the missing user, which would otherwise hide them behind
  // the general invalid JWT message.
  if (falla == FallaDeToken::anonimo) throw ErrorAuth(403, "bad_jwt", "invalid claim: missing sub claim");
  if (falla == FallaDeToken::sesionTerminada)
    throw ErrorAuth(403, "session_not_found", "Session from session_id claim in JWT does not exist");
  if (!u) throw ErrorAuth(403, "bad_jwt", falla == FallaDeToken::vencido ? "invalid JWT: token is expired" : "invalid JWT");
  return *u;
}

void leerUsuario(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  auto db = s.base().tomar();
  Usuario u = usuarioDe(s, *db, req);
  responderAuth(res, 200, objetoUsuario(*db, u.id));
}

void cambiarUsuario(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const auto& a = s.ajustes();
  Json b = cuerpoAuth(req);
  auto db = s.base().tomar();
  datos::Transaccion t(*db);
  Usuario u = usuarioDe(s, *db, req);
  // A null email or phone counts as not sent, so a client that fills in every field can still
  // change its password.
  if ((b.contains("email") && !b["email"].is_null()) || (b.contains("phone") && !b["phone"].is_null()))
    throw ErrorAuth(422, "validation_failed", "Email change is not allowed");
  const std::string instante = ahoraIso();
  if (b.contains("password") && b["password"].is_string()) {
    std::string nueva = b["password"].get<std::string>();
    // The minimum counts UTF-16 units, as the recovery page's a.length does, so both agree on what
    // is too short. The maximum below counts bytes: 65 letters "ñ" are 130 bytes and are refused.
    if (nucleo::largoUtf16(nueva) < 8)
      throw ErrorAuth(422, "weak_password", "Password should be at least 8 characters.", Json{{"weak_password", {{"reasons", {"length"}}}}});
    if (nueva.size() > 128) throw ErrorAuth(422, "validation_failed", "Password is too long");
    auto hash = db->valor("SELECT clave_hash FROM cuentas WHERE id = ?", {u.id});
    // An account that has no password yet skips this comparison.
    if (hash.is_string() && verificarContrasena(hash.get<std::string>(), nueva))
      throw ErrorAuth(422, "same_password", "New password should be different from the old password.");
    // The age runs from the start of the session, so refreshing tokens does not make it recent. A
    // recovery session has 60 minutes; others have reautenticacion_horas, where 0 turns the limit
    // off. With 24, a session begun 25 hours ago must sign in again.
    auto edad = Reloj::now() - leerInstante(u.sesionCreadaEn);
    bool reciente = u.metodo == "recovery" ? edad <= std::chrono::minutes(60)
                                           : (a.reautenticacion_horas == 0 || edad <= std::chrono::hours(a.reautenticacion_horas));
    if (!reciente) throw ErrorAuth(400, "reauthentication_needed", "Password update requires reauthentication");
    fijarContrasena(*db, a, u.id, nueva, instante);
    // Ends the account's other sessions, so whoever held the old password is signed out, while the
    // one making the change goes on.
    terminarSesiones(*db, u.id, instante, u.sesionId);
  }
  // Independent of the password: one request may change both, and they are confirmed together.
  // Only nombre is read from data.
  if (b.contains("data") && b["data"].is_object() && b["data"].contains("nombre") && b["data"]["nombre"].is_string())
    db->ejecutar("UPDATE cuentas SET nombre = ?, actualizado_en = ? WHERE id = ?", {b["data"]["nombre"], instante, u.id});
  // Read inside the transaction after the updates, so the answer already shows the new name.
  Json usuario = objetoUsuario(*db, u.id);
  t.confirmar();
  responderAuth(res, 200, usuario);
}

void salir(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const auto& a = s.ajustes();
  std::string token = Servicio::bearer(req);
  if (token.empty()) throw ErrorAuth(401, "no_authorization", "This endpoint requires a Bearer token");
  // An expired token still names its session: signing out must work after a long pause.
  auto r = verificarJwt(token, a.secreto_jwt, 0, std::string("authenticated"));
  // On a mutable object the brackets add a missing key as null instead of throwing, so an absent
  // claim simply fails the test.
  if (!r.claims || !(*r.claims)["sub"].is_string() || !(*r.claims)["session_id"].is_string())
    throw ErrorAuth(403, "bad_jwt", "invalid JWT");
  std::string cuenta = (*r.claims)["sub"], sesion = (*r.claims)["session_id"];
  std::string alcance = req.has_param("scope") ? req.get_param_value("scope") : "global";
  auto db = s.base().tomar();
  const std::string instante = ahoraIso();
  // The condition on terminado_en keeps the first ending time if the client signs out twice. An
  // unknown scope takes the last branch and ends all the account's sessions, as global does.
  if (alcance == "local") db->ejecutar("UPDATE sesiones SET terminado_en = ? WHERE id = ? AND terminado_en IS NULL", {instante, sesion});
  else if (alcance == "others") terminarSesiones(*db, cuenta, instante, sesion);
  else terminarSesiones(*db, cuenta, instante);
  // Set by hand because a 204 has no body and so does not go through responderAuth.
  res.set_header("X-Supabase-Api-Version", "2024-01-01");
  res.status = 204;
}

// ---- GET /recuperar: the page a recovery mail opens when the program's own origin cannot.

void paginaDeRecuperacion(Servicio& s, const httplib::Request&, httplib::Response& res) {
  // Opening the page spends nothing: the token is used only when the form is sent, after the
  // length and the repeated password have been checked in the browser. The script then calls
  // verify for a session and user to set the password. Both are relative addresses, so the page
  // must stay directly under /auth/v1/.
  std::string clave = s.ajustes().clave_publica;
  std::string html = R"html(<!doctype html>
<html lang="es"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Contraseña nueva · Tandara Morvik</title>
<style>body{font-family:system-ui,sans-serif;max-width:26rem;margin:3rem auto;padding:0 1rem;color:#1f2933}
label{display:block;margin-top:1rem}input{width:100%;padding:.5rem;font-size:1rem;box-sizing:border-box}
button{margin-top:1.5rem;padding:.6rem 1rem;font-size:1rem}#aviso{margin-top:1rem}</style></head>
<body><h1>Pon tu contraseña nueva</h1>
<form id="f"><label>Contraseña nueva<input id="a" type="password" autocomplete="new-password" required></label>
<label>Repite la contraseña<input id="b" type="password" autocomplete="new-password" required></label>
<button type="submit">Guardar contraseña</button></form><p id="aviso" role="alert"></p>
<script>
const clave = CLAVE;
const hash = new URLSearchParams(location.search).get('token_hash') || '';
const aviso = (t) => { document.getElementById('aviso').textContent = t; };
document.getElementById('f').addEventListener('submit', async (ev) => {
  ev.preventDefault();
  const a = document.getElementById('a').value, b = document.getElementById('b').value;
  if (a.length < 8) return aviso('La contraseña debe tener al menos 8 caracteres.');
  if (a !== b) return aviso('Las dos contraseñas no coinciden.');
  const h = { apikey: clave, 'content-type': 'application/json' };
  const v = await fetch('verify', { method: 'POST', headers: h, body: JSON.stringify({ token_hash: hash, type: 'recovery' }) });
  if (!v.ok) return aviso('El enlace para cambiar la contraseña venció o ya se usó. Pide uno nuevo.');
  const { access_token } = await v.json();
  const u = await fetch('user', { method: 'PUT', headers: { ...h, authorization: 'Bearer ' + access_token }, body: JSON.stringify({ password: a }) });
  if (u.ok) { document.getElementById('f').remove(); return aviso('Listo. Ya puedes entrar con tu contraseña nueva.'); }
  const e = await u.json().catch(() => ({}));
  aviso(e.code === 'same_password' ? 'La contraseña nueva debe ser distinta de la anterior.' : 'No se pudo cambiar la contraseña. Inténtalo de nuevo.');
});
</script></body></html>)html";
  // The search is case-sensitive and finds the placeholder, not the variable clave before it; 5 is
  // its length. Dumping the key as JSON adds the quotes and escapes a script string needs, so ABC
  // becomes "ABC".
  html.replace(html.find("CLAVE"), 5, Json(clave).dump());
  res.set_header("Cache-Control", "no-store");
  // The page's own address holds the token, so the browser is told not to pass it on as a
  // referrer.
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_content(html, "text/html; charset=utf-8");
}

}  // namespace

// The handlers keep a reference to s, which must outlive the HTTP server's use of them.
void instalarRutasAuth(Servicio& s) {
  auto& h = s.http();
  h.Post("/auth/v1/token", [&s](const httplib::Request& req, httplib::Response& res) {
    conErroresAuth(res, [&] {
      // Both grants share one path and differ only in the query; a missing or unknown grant_type
      // answers 400.
      std::string g = req.get_param_value("grant_type");
      if (g == "password") ingresoConContrasena(s, req, res);
      else if (g == "refresh_token") renovar(s, req, res);
      else throw ErrorAuth(400, "validation_failed", "unsupported_grant_type");
    });
  });
  h.Post("/auth/v1/otp", [&s](const httplib::Request& q, httplib::Response& r) { conErroresAuth(r, [&] { pedirCodigo(s, q, r); }); });
  h.Post("/auth/v1/verify", [&s](const httplib::Request& q, httplib::Response& r) { conErroresAuth(r, [&] { verificar(s, q, r); }); });
  h.Post("/auth/v1/recover", [&s](const httplib::Request& q, httplib::Response& r) { conErroresAuth(r, [&] { pedirRecuperacion(s, q, r); }); });
  h.Get("/auth/v1/user", [&s](const httplib::Request& q, httplib::Response& r) { conErroresAuth(r, [&] { leerUsuario(s, q, r); }); });
  h.Put("/auth/v1/user", [&s](const httplib::Request& q, httplib::Response& r) { conErroresAuth(r, [&] { cambiarUsuario(s, q, r); }); });
  h.Post("/auth/v1/logout", [&s](const httplib::Request& q, httplib::Response& r) { conErroresAuth(r, [&] { salir(s, q, r); }); });
  // Not wrapped in conErroresAuth, since this route serves a page to a browser and not JSON to
  // auth-js.
  h.Get("/auth/v1/recuperar", [&s](const httplib::Request& q, httplib::Response& r) { paginaDeRecuperacion(s, q, r); });
}

}  // namespace nube
