#pragma once
// The procedures answered at POST /rest/v1/rpc/<nombre>. Each area registers its own from
// its .cpp file with a RegistroDeProcedimiento (see docs/servidor.md):
//
//   static const nube::RegistroDeProcedimiento r{{
//       .nombre = "invitacion_revocar",
//       .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_id", TipoParametro::entero}},
//       .requisito = Requisito::administrador(),
//       .escribe = true,
//       .cuerpo = [](Llamada& ll) -> Json { … },
//   }};
//
// Before the body runs, the registry has matched the parameter names (PGRST202 otherwise),
// checked every value's type (22P02), the caller's session and the requirement against
// p_empresa (403 with a Spanish sentence), opened the transaction and, for idempotent
// procedures, replayed a stored answer for a repeated p_solicitud.
#include "acceso/auditoria.hpp"
#include "acceso/contexto.hpp"
#include "comun/ajustes.hpp"
#include "comun/error.hpp"
#include "datos/base.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nube {

enum class TipoParametro { uuid, texto, entero, numero, booleano, fecha, objeto, lista, json };

struct Parametro {
  std::string nombre;
  TipoParametro tipo = TipoParametro::json;
  bool requerido = true;  // false: may be absent or null (its default is null)
};

struct Requisito {
  enum class Clase { publico, sesion, miembro, administrador, permiso };
  Clase clase = Clase::miembro;
  std::string clave;  // the permission key for Clase::permiso
  static Requisito publico() { return {Clase::publico, {}}; }
  static Requisito sesion() { return {Clase::sesion, {}}; }
  static Requisito miembro() { return {Clase::miembro, {}}; }
  static Requisito administrador() { return {Clase::administrador, {}}; }
  static Requisito permiso(std::string clave) { return {Clase::permiso, std::move(clave)}; }
};

// What a procedure's body receives.
struct Llamada {
  datos::Conexion& db;
  const Contexto& contexto;
  const Ajustes& ajustes;
  const Json& parametros;       // the body, types already checked
  const std::string& nombre;    // the procedure
  const std::string& instante;  // one time stamp for everything this call writes
  const Membresia* membresia;   // the caller's active membership in p_empresa, when required
  // An idempotent body that answers without applying anything (a conflict to resolve)
  // clears it, so the same identifier can still be applied later.
  bool guardarRespuesta = true;

  const std::string& empresa() const;  // p_empresa
  const std::string& userId() const;   // the caller's account id (a session is required)
  bool tiene(const std::string& p) const;  // present and not null
  const Json& p(const std::string& nombre) const;  // null when absent
  std::string texto(const std::string& nombre) const;  // "" when absent
  std::optional<std::string> textoOpcional(const std::string& nombre) const;
  std::int64_t entero(const std::string& nombre) const;
  // Extra checks inside a body, when the needed key depends on the data.
  void exigirPermiso(const std::string& clave) const;
  void exigirAdministrador() const;
  void auditar(const EntradaDeAuditoria& e) const;
};

using Cuerpo = std::function<Json(Llamada&)>;
// A body that writes its answer's JSON text itself, rows straight from a statement
// (rpc/texto_json.hpp): the route sends that text without reading it again.
using CuerpoEnTexto = std::function<std::string(Llamada&)>;
struct RespuestaPrevia;

struct Procedimiento {
  std::string nombre;
  std::vector<Parametro> parametros;
  Requisito requisito = Requisito::miembro();
  bool escribe = false;      // runs in a write transaction (BEGIN IMMEDIATE)
  bool idempotente = false;  // takes p_solicitud: the first answer is stored and replayed
  Cuerpo cuerpo;
  CuerpoEnTexto cuerpoEnTexto;  // instead of cuerpo; never for an idempotent procedure
  // Procedures of one family share the key space of p_solicitud (rpc/idempotencia.hpp).
  std::string familia;
  bool huellaLibre = false;  // a repeat may carry other data (a queued copy of an attempt)
  // How a stored answer of the family is given back by this procedure; as stored by default.
  std::function<Json(const RespuestaPrevia&)> repetir;
  std::int64_t limiteCuerpoBytes = 0;  // 0: the general limit
};

struct RegistroDeProcedimiento {
  explicit RegistroDeProcedimiento(Procedimiento p);
};

// Runs before every read-only procedure of a business, outside its transaction, with the
// call's instant; the ledger registers its period-close catch-up here.
using AntesDeLeer = std::function<void(datos::Conexion&, const std::string& empresa, const std::string& instante)>;
struct RegistroAntesDeLeer {
  explicit RegistroAntesDeLeer(AntesDeLeer f);
};

const Procedimiento* buscarProcedimiento(const std::string& nombre);
std::vector<std::string> nombresDeProcedimientos();

// How a call reaches the registry. Over HTTP every check applies; the demo history and the
// ledger's scenarios run procedures at a given instant and may pass keys a procedure does
// not declare (they are ignored), but always as a member of p_empresa.
struct Invocacion {
  std::optional<std::string> instante;  // the call's instant; now by default
  bool soloDeclarados = true;           // an undeclared key is PGRST202
  bool exigirMembresia = false;         // a member of p_empresa even for public procedures
};

// Runs a named procedure for a caller; throws ErrorServicio with the HTTP status and the
// PostgREST error body.
Json ejecutarProcedimiento(datos::Conexion& db, const Contexto& ctx, const Ajustes& ajustes,
                           const std::string& nombre, const Json& cuerpo, const Invocacion& como = {});
// The same, taking the body's values instead of copying them (the body is left emptied).
Json ejecutarProcedimiento(datos::Conexion& db, const Contexto& ctx, const Ajustes& ajustes,
                           const std::string& nombre, Json&& cuerpo, const Invocacion& como = {});

// What a call answered: a value, or the JSON text a body wrote itself.
struct Respuesta {
  Json valor;
  std::optional<std::string> texto;
};
// The same as ejecutarProcedimiento, keeping a written answer as its text (the HTTP route);
// ejecutarProcedimiento gives such an answer parsed.
Respuesta responderProcedimiento(datos::Conexion& db, const Contexto& ctx, const Ajustes& ajustes,
                                 const std::string& nombre, Json&& cuerpo, const Invocacion& como = {});

inline constexpr const char* SOLICITUD_CON_OTROS_DATOS =
    "Esta solicitud ya se usó con otros datos. Cierra la ventana e inténtalo de nuevo.";

}  // namespace nube
