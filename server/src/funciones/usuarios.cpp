// POST /functions/v1/usuarios: creating a business, joining with an invitation, and the
// administrator's "new user" and "new password" actions. Failures answer {"error": "…"},
// which the interface shows unchanged; internal failures answer without it.
#include "acceso/auditoria.hpp"
#include "acceso/empresas.hpp"
#include "acceso/invitaciones.hpp"
#include "acceso/permisos.hpp"
#include "auth/cuentas.hpp"
#include "comun/cripto.hpp"
#include "comun/texto.hpp"
#include "comun/tiempo.hpp"
#include "datos/candados.hpp"
#include "http/respuestas.hpp"
#include "identidad/acceso.hpp"
#include "servicio.hpp"

#include <iostream>

namespace nube {

namespace {

// A refusal meant for the caller: estado becomes the HTTP status and the message is sent as
// "error", so it must be text a user can read. It derives from runtime_error, so its handler has
// to stand before the one for std::exception.
struct FalloDeFuncion : std::runtime_error {
  FalloDeFuncion(int estado, std::string mensaje) : std::runtime_error(mensaje), estado(estado) {}
  int estado;
};

constexpr const char* NOMBRE_CORTO = "Escribe tu nombre (al menos 2 letras).";
constexpr const char* NOMBRE_LARGO = "El nombre lleva máximo 150 letras.";
constexpr const char* CONTRASENA_CORTA = "La contraseña debe tener al menos 8 caracteres.";
constexpr const char* USUARIO_TOMADO = "Ese usuario ya existe en la empresa. Elige otro.";

// A missing key and a value of another type both give an empty string, so {"usuario": 5} meets the
// same checks as an absent user.
std::string texto(const Json& b, const char* k) {
  auto it = b.find(k);
  return it != b.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Trims first, then measures in UTF-16 units, and returns the trimmed name. With puedeFaltar an
// empty name passes, but a single letter is still refused with siCorto.
std::string nombreValido(const std::string& crudo, const char* siCorto, bool puedeFaltar = false) {
  std::string n = nucleo::recortar(crudo);
  if (n.empty() && puedeFaltar) return n;
  if (nucleo::largoUtf16(n) < 2) throw FalloDeFuncion(400, siCorto);
  if (nucleo::largoUtf16(n) > 150) throw FalloDeFuncion(400, NOMBRE_LARGO);
  return n;
}

// Nothing is trimmed here, so spaces at either end are part of the password and count towards its
// length.
void contrasenaValida(const std::string& c) {
  if (nucleo::largoUtf16(c) < 8) throw FalloDeFuncion(400, CONTRASENA_CORTA);
  if (c.size() > 128) throw FalloDeFuncion(400, "La contraseña lleva máximo 128 caracteres.");
}

// Validates the text as typed and returns the normalized form. Callers must go on with the
// returned value, since it is what they compare with lower(usuario) and build the access address
// from.
std::string usuarioValido(const std::string& crudo) {
  if (auto error = nucleo::validarUsuario(crudo)) throw FalloDeFuncion(400, *error);
  return nucleo::normalizarUsuario(crudo);
}

// Memberships are read at the moment of the call, so a context for a new member has to be built
// after crearMiembro. A device id that is not a UUID is dropped without an error; a valid one is
// stored in lower case.
Contexto contextoDeCuenta(datos::Conexion& db, const std::string& cuentaId, std::optional<std::string> equipo) {
  Contexto c;
  Usuario u;
  u.id = cuentaId;
  c.usuario = u;
  c.membresias = Servicio::membresiasDe(db, cuentaId);
  if (equipo && esUuid(*equipo)) c.equipo = nucleo::minusculas(*equipo);
  return c;
}

// The reason in falla is not passed on: whatever is wrong with the token, the caller gets a 401
// with the wording its action supplies.
Usuario sesionRequerida(Servicio& s, datos::Conexion& db, const httplib::Request& req, const char* mensaje) {
  FallaDeToken falla;
  auto u = s.usuarioDelToken(db, Servicio::bearer(req), falla);
  if (!u) throw FalloDeFuncion(401, mensaje);
  return *u;
}

// ---- crear_empresa

Json crearEmpresa(Servicio& s, const httplib::Request& req, const Json& b) {
  const auto& a = s.ajustes();
  // One text serves for no session, a session of another kind and one that is too old, as the
  // remedy is the same: ask for a new code.
  const char* vencida = "La confirmación del correo venció. Pide otro código.";
  auto db = s.base().tomar();
  Usuario u = sesionRequerida(s, *db, req, vencida);
  // Only a session started by an e-mail code in the last 30 minutes proves the mailbox.
  if (u.metodo != "otp" || leerInstante(u.sesionCreadaEn) + std::chrono::minutes(30) < Reloj::now())
    throw FalloDeFuncion(401, vencida);
  if (u.tipo != "correo" || esCorreoDeAcceso(a, u.correo)) throw FalloDeFuncion(403, "Esta cuenta no puede crear empresas.");
  // The fields are checked before the transaction opens, so a bad name or password costs no write.
  std::string dueno = nombreValido(texto(b, "nombre_dueno"), NOMBRE_CORTO);
  std::string empresa = nombreValido(texto(b, "nombre_empresa"), "Escribe el nombre de tu empresa (al menos 2 letras).");
  std::string contrasena = texto(b, "contrasena");
  contrasenaValida(contrasena);

  datos::Transaccion t(*db);
  const std::string instante = ahoraIso();
  // A retry after a lost answer (same owner, same name, minutes later) gets the same business.
  auto previa = db->una(
      "SELECT e.id, e.codigo, m.usuario FROM empresas e JOIN miembros m ON m.empresa_id = e.id AND m.user_id = e.dueno_cuenta_id "
      "WHERE e.dueno_cuenta_id = ? AND lower(e.nombre) = lower(?) AND e.creado_en > ? ORDER BY e.creado_en DESC LIMIT 1",
      {u.id, empresa, instanteIso(Reloj::now() - std::chrono::minutes(10))});
  // The retry sets the password again, so the one just sent is the one that works, and skips
  // creation and auditing. For a business created at 12:00, a repeat at 12:09 lands here, while
  // one at 12:11 goes on to create another.
  if (previa) {
    fijarContrasena(*db, a, u.id, contrasenaComoLaEnviaElIngreso(contrasena), instante);
    t.confirmar();
    return Json{{"correo", u.correo}, {"empresa_id", previa->texto("id")}, {"empresa_codigo", previa->texto("codigo")},
                {"usuario", previa->texto("usuario")}};
  }
  // Passwords go through contrasenaComoLaEnviaElIngreso both when stored and when verified.
  // Leaving it out in one place would make the stored hash and the later check disagree.
  fijarContrasena(*db, a, u.id, contrasenaComoLaEnviaElIngreso(contrasena), instante);
  // Passes the current session's id along so it can be told apart from the account's other
  // sessions; nuevaContrasena has no such session to name.
  terminarSesiones(*db, u.id, instante, u.sesionId);
  db->ejecutar("UPDATE cuentas SET nombre = ?, actualizado_en = ? WHERE id = ?", {dueno, instante, u.id});
  std::string codigo = codigoLibre(*db, empresa);
  // The nube:: prefix is needed: the function of the same name in the unnamed namespace hides the
  // outer one from ordinary lookup.
  std::string empresaId = nube::crearEmpresa(*db, a, {.nombre = empresa, .codigo = codigo, .duenoId = u.id}, instante);
  std::string usuario = usuarioDeCorreo(u.correo);
  crearMiembro(*db, {.empresaId = empresaId, .userId = u.id, .usuario = usuario, .nombreCompleto = dueno, .rol = "administrador"},
               instante);
  // Built after crearMiembro so that the audit entry is written with the owner's new membership in
  // the context.
  Contexto ctx = contextoDeCuenta(*db, u.id, std::nullopt);
  auditar(*db, ctx, empresaId, instante,
          {.entidad = "empresa", .entidadId = empresaId, .accion = "crear", .despues = Json{{"nombre", empresa}, {"codigo", codigo}}});
  // The answer is returned after the commit, so a commit that fails is never reported as a created
  // business.
  t.confirmar();
  return Json{{"correo", u.correo}, {"empresa_id", empresaId}, {"empresa_codigo", codigo}, {"usuario", usuario}};
}

// ---- unirse

Json unirse(Servicio& s, const httplib::Request& req, const Json& b) {
  const auto& a = s.ajustes();
  const std::string ip = Servicio::ipDe(req);
  const std::string clave = "unirse-ip:" + ip;
  // The count covers failed codes from this address, recorded further down. With ten of them the
  // next attempt is refused before the fields are checked or a connection is taken. Errors such as
  // a short name or a taken user are not recorded.
  if (s.limites().cuenta(clave, 900) >= 10) throw FalloDeFuncion(429, "Demasiados intentos. Espera unos minutos e inténtalo de nuevo.");
  std::string codigo = normalizarCodigoDeInvitacion(texto(b, "codigo"));
  std::string nombre = nombreValido(texto(b, "nombre"), NOMBRE_CORTO);
  std::string usuario = usuarioValido(texto(b, "usuario"));
  std::string contrasena = texto(b, "contrasena");
  contrasenaValida(contrasena);

  auto db = s.base().tomar();
  datos::Transaccion t(*db);
  // Two people joining with one code on two instances: the second waits, then finds it used.
  db->bloquear(datos::candadoDeInvitacion(codigo));
  // Read after the lock, which may have made this call wait, so the expiry test below uses the
  // time at which the code is really handled.
  const std::string instante = ahoraIso();
  // Several rows may carry the same code. The ordering prefers one neither used nor revoked, then
  // the highest id: with 5 used and 3 still open, 3 is chosen.
  auto inv = db->una(
      "SELECT i.id, i.empresa_id, i.rol, i.vence_en, i.usado_en, i.usado_por, i.revocado_en, e.codigo AS empresa_codigo, "
      "e.estado AS estado_empresa FROM invitaciones i JOIN empresas e ON e.id = i.empresa_id WHERE i.codigo = ? "
      "ORDER BY (i.usado_en IS NULL AND i.revocado_en IS NULL) DESC, i.id DESC LIMIT 1",
      {codigo});
  // Records the failed attempt and hands back the exception for the caller to throw. Unknown,
  // revoked and expired codes share this text, so the answer does not tell which it was.
  auto invalida = [&] {
    s.limites().registrar(clave);
    return FalloDeFuncion(400, "El código de invitación no es válido o ya venció. Pide uno nuevo al administrador.");
  };
  // The test of inv must stay ahead of its use, as an unknown code gives no row.
  if (codigo.size() != 8 || !inv || !inv->nulo("revocado_en")) throw invalida();
  const std::string empresaId = inv->texto("empresa_id"), empresaCodigo = inv->texto("empresa_codigo");
  // Prepared before the branches because a first join and a retry return the same answer.
  Json respuesta{{"empresa_codigo", empresaCodigo}, {"usuario", usuario}, {"empresa_id", empresaId}};
  if (!inv->nulo("usado_en")) {
    // The same person retrying after a lost answer: same user name and password.
    auto cuenta = db->una("SELECT c.clave_hash, m.usuario FROM cuentas c JOIN miembros m ON m.user_id = c.id AND m.empresa_id = ? WHERE c.id = ?",
                          {empresaId, inv->texto("usado_por")});
    // The join above also demands that the account is still a member of the business. A match
    // returns without writing, and since this comes before the expiry test, a retry works even if
    // the invitation has expired meanwhile. A different user name or password counts as a failed
    // attempt.
    if (cuenta && cuenta->texto("usuario") == usuario &&
        verificarContrasena(cuenta->texto("clave_hash"), contrasenaComoLaEnviaElIngreso(contrasena)))
      return respuesta;
    s.limites().registrar(clave);
    throw FalloDeFuncion(400, "Ese código ya se usó. Pide uno nuevo al administrador.");
  }
  // A comparison of texts, which follows time order as long as both instants share one fixed ISO
  // format. An invitation expiring at this very instant is already expired.
  if (inv->texto("vence_en") <= instante) throw invalida();
  if (inv->texto("estado_empresa") != "activa") throw FalloDeFuncion(400, "Esa empresa no está activa.");
  if (db->valor("SELECT count(*) FROM miembros WHERE empresa_id = ? AND lower(usuario) = ?", {empresaId, usuario}).get<std::int64_t>())
    throw FalloDeFuncion(409, USUARIO_TOMADO);
  // Checked separately from the members because the address belongs to cuentas: an account can
  // hold it without a matching row in miembros.
  std::string correo = nucleo::correoDeAcceso(empresaCodigo, usuario);
  if (!db->valor("SELECT id FROM cuentas WHERE correo = ?", {correo}).is_null()) throw FalloDeFuncion(409, USUARIO_TOMADO);
  std::string cuentaId = crearCuenta(*db, a,
                                     {.correo = correo, .tipo = "codigo", .contrasena = contrasenaComoLaEnviaElIngreso(contrasena),
                                      .nombre = nombre, .confirmada = true},
                                     instante);
  // The role comes from the invitation, not from the request. A cajero starts with the default
  // permissions; for other roles the list stays unset and is audited as null.
  std::string rol = inv->texto("rol");
  std::optional<std::vector<std::string>> permisos;
  if (rol == "cajero") permisos = permisosDeCajeroPorDefecto();
  crearMiembro(*db, {.empresaId = empresaId, .userId = cuentaId, .usuario = usuario, .nombreCompleto = nombre, .rol = rol,
                     .permisos = permisos, .creadoPor = cuentaId},
               instante);
  // Belongs to the same transaction as the account, so a failure before the commit does not spend
  // the invitation. The retry branch above finds the account through usado_por.
  db->ejecutar("UPDATE invitaciones SET usado_en = ?, usado_por = ? WHERE id = ?", {instante, cuentaId, inv->entero("id")});
  Contexto ctx = contextoDeCuenta(*db, cuentaId, std::nullopt);
  // The context is that of the new account, so the person joining is the author of their own
  // entry, just as creadoPor names them above.
  auditar(*db, ctx, empresaId, instante,
          {.entidad = "usuario", .entidadId = cuentaId, .accion = "crear",
           .despues = Json{{"usuario", usuario}, {"nombre_completo", nombre}, {"rol", rol},
                           {"permisos", permisos ? Json(*permisos) : Json()}, {"estado", "activo"}},
           .detalle = Json{{"via", "invitacion"}, {"invitacion_id", inv->entero("id")}}});
  t.confirmar();
  return respuesta;
}

// ---- crear (administrator)

Json crearUsuario(Servicio& s, const httplib::Request& req, const Json& b) {
  const auto& a = s.ajustes();
  auto db = s.base().tomar();
  Usuario u = sesionRequerida(s, *db, req, "Tu sesión venció. Vuelve a entrar.");
  std::string empresaId = nucleo::minusculas(texto(b, "empresa_id"));
  // contains has to come first: on a const JSON object, operator[] with an absent key is undefined
  // behaviour.
  Contexto ctx = contextoDeCuenta(*db, u.id, b.contains("equipo") && b["equipo"].is_string() ? std::optional(b["equipo"].get<std::string>()) : std::nullopt);
  // No membership and a membership without administrator rights get the same 403. An absent
  // empresa_id ends here too, as an empty id matches no business.
  const Membresia* m = ctx.membresia(empresaId);
  if (!m || !m->esAdministrador()) throw FalloDeFuncion(403, "Solo el administrador del negocio puede dar de alta usuarios.");
  std::string usuario = usuarioValido(texto(b, "usuario"));
  // The name is optional here, unlike in unirse; an empty one becomes nullopt further down and is
  // audited as null.
  std::string nombre = nombreValido(texto(b, "nombre"), NOMBRE_CORTO, true);
  std::string rol = texto(b, "rol");
  if (rol != "cajero" && rol != "administrador") throw FalloDeFuncion(400, "Rol no válido.");
  std::string contrasena = texto(b, "contrasena");
  contrasenaValida(contrasena);
  std::optional<std::vector<std::string>> permisos;
  // Here a cajero starts from an empty list, not from the defaults that unirse gives, so leaving
  // out "permisos" grants none. For an administrador the field is ignored and the list stays
  // unset.
  if (rol == "cajero") {
    permisos = std::vector<std::string>{};
    if (b.contains("permisos") && b["permisos"].is_array())
      for (const auto& p : b["permisos"]) {
        // The type is tested before the text is taken. A number such as 7 is refused as "Permiso
        // desconocido: 7."
        if (!p.is_string() || !esPermisoConocido(p.get<std::string>()))
          throw FalloDeFuncion(400, "Permiso desconocido: " + (p.is_string() ? p.get<std::string>() : p.dump()) + ".");
        // Repeated permissions are kept once, at their first position.
        if (std::find(permisos->begin(), permisos->end(), p.get<std::string>()) == permisos->end()) permisos->push_back(p);
      }
  }

  datos::Transaccion t(*db);
  const std::string instante = ahoraIso();
  std::string empresaCodigo = db->valor("SELECT codigo FROM empresas WHERE id = ?", {empresaId}).get<std::string>();
  auto existente = db->una(
      "SELECT m.user_id, m.creado_por, m.creado_en, c.clave_hash FROM miembros m JOIN cuentas c ON c.id = m.user_id "
      "WHERE m.empresa_id = ? AND lower(m.usuario) = ?",
      {empresaId, usuario});
  Json respuesta{{"usuario", usuario}, {"empresa_codigo", empresaCodigo}};
  if (existente) {
    // Tells a repeated request from a name clash: same administrator, created under ten minutes
    // ago, same password. A user made at 10:00 is answered again at 10:09, but at 10:11 gives a
    // 409. The retry returns the existing id and writes nothing, so it needs no commit.
    bool reintento = existente->texto("creado_por") == u.id &&
                     leerInstante(existente->texto("creado_en")) + std::chrono::minutes(10) > Reloj::now() &&
                     verificarContrasena(existente->texto("clave_hash"), contrasenaComoLaEnviaElIngreso(contrasena));
    if (!reintento) throw FalloDeFuncion(409, USUARIO_TOMADO);
    respuesta["user_id"] = existente->texto("user_id");
    return respuesta;
  }
  std::string correo = nucleo::correoDeAcceso(empresaCodigo, usuario);
  if (!db->valor("SELECT id FROM cuentas WHERE correo = ?", {correo}).is_null()) throw FalloDeFuncion(409, USUARIO_TOMADO);
  std::optional<std::string> nombreCompleto = nombre.empty() ? std::nullopt : std::optional(nombre);
  std::string cuentaId = crearCuenta(*db, a,
                                     {.correo = correo, .tipo = "codigo", .contrasena = contrasenaComoLaEnviaElIngreso(contrasena),
                                      .nombre = nombreCompleto, .confirmada = true},
                                     instante);
  crearMiembro(*db, {.empresaId = empresaId, .userId = cuentaId, .usuario = usuario, .nombreCompleto = nombreCompleto,
                     .rol = rol, .permisos = permisos, .creadoPor = u.id},
               instante);
  // Here the context is the administrator's, whereas in unirse it is the new account's; "via" in
  // the detail keeps the two ways of joining apart.
  auditar(*db, ctx, empresaId, instante,
          {.entidad = "usuario", .entidadId = cuentaId, .accion = "crear",
           .despues = Json{{"usuario", usuario}, {"nombre_completo", nombreCompleto ? Json(*nombreCompleto) : Json()},
                           {"rol", rol}, {"permisos", permisos ? Json(*permisos) : Json()}, {"estado", "activo"}},
           .detalle = Json{{"via", "administrador"}}},
          b.contains("equipo") && b["equipo"].is_string() ? std::optional(b["equipo"].get<std::string>()) : std::nullopt);
  t.confirmar();
  respuesta["user_id"] = cuentaId;
  return respuesta;
}

// ---- contrasena (administrator)

Json nuevaContrasena(Servicio& s, const httplib::Request& req, const Json& b) {
  const auto& a = s.ajustes();
  auto db = s.base().tomar();
  Usuario u = sesionRequerida(s, *db, req, "Tu sesión venció. Vuelve a entrar.");
  std::string empresaId = nucleo::minusculas(texto(b, "empresa_id"));
  // Both ids are compared as text, so without lower case an upper-case copy of the caller's own id
  // would get past the test below.
  std::string objetivo = nucleo::minusculas(texto(b, "user_id"));
  Contexto ctx = contextoDeCuenta(*db, u.id, std::nullopt);
  const Membresia* m = ctx.membresia(empresaId);
  if (!m || !m->esAdministrador()) throw FalloDeFuncion(403, "Solo el administrador del negocio puede cambiar contraseñas.");
  if (objetivo == u.id) throw FalloDeFuncion(400, "Para cambiar tu propia contraseña usa «Cambiar contraseña» en tu menú.");
  // Ties the target to this business: being administrator here gives no say over accounts that are
  // not members of it.
  auto miembro = db->una("SELECT m.usuario, c.correo FROM miembros m JOIN cuentas c ON c.id = m.user_id WHERE m.empresa_id = ? AND m.user_id = ?",
                         {empresaId, objetivo});
  if (!miembro) throw FalloDeFuncion(400, "Ese usuario no pertenece a la empresa.");
  if (!esCorreoDeAcceso(a, miembro->texto("correo")))
    throw FalloDeFuncion(400, "Ese usuario entra con su correo; puede recuperar su contraseña desde «¿Olvidaste tu contraseña?».");
  std::string contrasena = texto(b, "contrasena");
  contrasenaValida(contrasena);
  datos::Transaccion t(*db);
  const std::string instante = ahoraIso();
  // New password, ended sessions and audit entry share one transaction, so a failure in one does
  // not leave the others in force.
  fijarContrasena(*db, a, objetivo, contrasenaComoLaEnviaElIngreso(contrasena), instante);
  terminarSesiones(*db, objetivo, instante);
  // The entry names the user but does not carry the new password.
  auditar(*db, ctx, empresaId, instante,
          {.entidad = "usuario", .entidadId = objetivo, .accion = "contrasena_nueva", .despues = Json{{"usuario", miembro->texto("usuario")}}},
          b.contains("equipo") && b["equipo"].is_string() ? std::optional(b["equipo"].get<std::string>()) : std::nullopt);
  t.confirmar();
  return Json{{"ok", true}};
}

}  // namespace

// The handler keeps a reference to s, so the service must outlive the HTTP server's use of this
// route. Actions report success by returning JSON and refusals by throwing, and the status is
// chosen here alone.
void instalarRutasFunciones(Servicio& s) {
  s.http().Post("/functions/v1/usuarios", [&s](const httplib::Request& req, httplib::Response& res) {
    try {
      Json b;
      // The inner try turns a parse error into a 400; without it the last handler would answer
      // 500.
      try {
        b = Json::parse(req.body);
      } catch (const std::exception&) {
        throw FalloDeFuncion(400, "El envío no es JSON válido.");
      }
      // Valid JSON such as [] or 5 is refused as well, because the actions read their fields by
      // key.
      if (!b.is_object()) throw FalloDeFuncion(400, "El envío no es JSON válido.");
      std::string accion = texto(b, "accion");
      Json r;
      if (accion == "crear_empresa") r = crearEmpresa(s, req, b);
      else if (accion == "unirse") r = unirse(s, req, b);
      else if (accion == "crear") r = crearUsuario(s, req, b);
      else if (accion == "contrasena") r = nuevaContrasena(s, req, b);
      else throw FalloDeFuncion(400, "Acción desconocida.");
      enviarJson(res, 200, r, "application/json");
    } catch (const FalloDeFuncion& f) {
      enviarJson(res, f.estado, Json{{"error", f.what()}}, "application/json");
    } catch (const datos::ErrorDeConexion& e) {
      // This handler must precede the general one, or an unreachable database would be answered as
      // a 500. Retry-After tells the client to wait 5 seconds.
      std::cerr << "base de datos inalcanzable: " << e.what() << std::endl;
      res.set_header("Retry-After", "5");
      enviarJson(res, 503, Json{{"error", datos::SIN_CONEXION_CON_LA_BASE}}, "application/json");
    } catch (const std::exception& e) {
      // The cause goes to the log alone; the client gets a body without "error".
      std::cerr << "error interno en usuarios: " << e.what() << std::endl;
      enviarJson(res, 500, Json{{"mensaje", ""}}, "application/json");
    }
  });
}

}  // namespace nube
