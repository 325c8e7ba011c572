/*
 * Holds the table of procedures and runs a call against it. Registrars fill the table and the list
 * of read hooks; a call is then matched by name, its values checked and normalised in place, the
 * caller's rights verified and the hooks run for reads. Only then does the body run in a
 * transaction, together with the replay or storing of its answer, and the whole attempt is
 * repeated when the engine reports a concurrency conflict. The public entry points differ in
 * whether the body is copied or moved from and whether a written answer stays text.
 */
#include "rpc/registro.hpp"

#include "rpc/idempotencia.hpp"

#include "comun/cripto.hpp"
#include "comun/tiempo.hpp"
#include "datos/candados.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

namespace nube {

namespace {

// Built on first use, so registrars that run during static initialisation in other source files
// find it ready whatever their order. Map nodes do not move, so pointers to entries survive later
// registrations.
std::map<std::string, Procedimiento>& tabla() {
  static std::map<std::string, Procedimiento> t;
  return t;
}

std::vector<AntesDeLeer>& antesDeLeer() {
  static std::vector<AntesDeLeer> v;
  return v;
}

// Llamada::p returns a reference, so an absent parameter needs a null value that outlives the
// call.
const Json& nulo() {
  static const Json n;
  return n;
}

std::string unir(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

// Needs an object, since it reads keys. For a function f and the body {"b":1,"a":2} the message
// names public.f(a, b): the keys are sorted, whatever order they were sent in.
[[noreturn]] void noEncontrado(const std::string& nombre, const Json& cuerpo) {
  std::vector<std::string> claves;
  for (auto it = cuerpo.begin(); it != cuerpo.end(); ++it) claves.push_back(it.key());
  std::sort(claves.begin(), claves.end());
  std::string m, d;
  if (claves.empty()) {
    m = "Could not find the function public." + nombre + " without parameters in the schema cache";
    d = "Searched for the function public." + nombre +
        " without parameters or with a single unnamed json/jsonb parameter, but no matches were found in the schema cache.";
  } else {
    m = "Could not find the function public." + nombre + "(" + unir(claves) + ") in the schema cache";
    d = "Searched for the function public." + nombre + " with parameters " + unir(claves) +
        " or with a single unnamed json/jsonb parameter, but no matches were found in the schema cache.";
  }
  throw ErrorServicio(404, "PGRST202", m, d);
}

const char* nombreDeTipo(TipoParametro t) {
  switch (t) {
    case TipoParametro::uuid: return "uuid";
    case TipoParametro::texto: return "text";
    case TipoParametro::entero: return "bigint";
    case TipoParametro::numero: return "numeric";
    case TipoParametro::booleano: return "boolean";
    case TipoParametro::fecha: return "date";
    case TipoParametro::objeto: return "json";
    case TipoParametro::lista: return "json";
    case TipoParametro::json: return "json";
  }
  return "json";
}

// Checks one value against its declared type; numeric texts pass as numbers, as PostgreSQL
// casts them.
void comprobarTipo(const Parametro& p, Json& v) {
  // Null passes for every type here; ejecutar decides afterwards whether the parameter may be
  // null.
  if (v.is_null()) return;
  auto falla = [&]() { throw valorInvalido(nombreDeTipo(p.tipo), v.is_string() ? v.get<std::string>() : v.dump()); };
  switch (p.tipo) {
    case TipoParametro::uuid:
      if (!v.is_string() || !esUuid(v.get<std::string>())) falla();
      // Normalised before the fingerprint is taken, so the same identifier in capitals counts as
      // the same data.
      v = nucleo::minusculas(v.get<std::string>());
      break;
    case TipoParametro::texto:
      if (!v.is_string()) {
        // A scalar becomes its JSON text: 12 is kept as "12" and true as "true". Objects and
        // arrays are refused.
        if (v.is_number() || v.is_boolean()) v = v.dump();
        else falla();
      }
      break;
    case TipoParametro::entero:
      if (v.is_number_integer()) break;
      if (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<std::int64_t>(v.get<double>()))) {
        v = static_cast<std::int64_t>(v.get<double>());
        break;
      }
      // The whole text must be consumed: "12" gives 12, while "12a" stops after two of three
      // characters and is refused. A text that is no number, or is out of range, throws and falls
      // through to the refusal. t refers into v, so v is assigned only after the last use of t.
      if (v.is_string()) {
        const auto& t = v.get_ref<const std::string&>();
        std::size_t usados = 0;
        try {
          long long n = std::stoll(t, &usados);
          if (usados == t.size()) { v = n; break; }
        } catch (...) {}
      }
      falla();
      break;
    case TipoParametro::numero:
      if (v.is_number()) break;
      if (v.is_string()) {
        const auto& t = v.get_ref<const std::string&>();
        std::size_t usados = 0;
        try {
          double n = std::stod(t, &usados);
          // stod also reads "inf" and "nan", which JSON numbers cannot hold; the finite test
          // refuses them.
          if (usados == t.size() && std::isfinite(n)) { v = n; break; }
        } catch (...) {}
      }
      falla();
      break;
    case TipoParametro::booleano:
      if (v.is_boolean()) break;
      // Comparing a value of another type with a text is simply false, so a number or an object
      // reaches the refusal without throwing here.
      if (v == "true") { v = true; break; }
      if (v == "false") { v = false; break; }
      falla();
      break;
    case TipoParametro::fecha:
      // The length test admits ten-character texts only, such as 2024-01-31, on top of what
      // esFechaValida demands.
      if (!v.is_string() || !nucleo::esFechaValida(v.get<std::string>()) || v.get<std::string>().size() != 10) falla();
      break;
    case TipoParametro::objeto:
      if (!v.is_object()) falla();
      break;
    case TipoParametro::lista:
      if (!v.is_array()) falla();
      break;
    case TipoParametro::json: break;
  }
}

}  // namespace

// Adds a required p_solicitud to an idempotent procedure that does not declare it, so matching and
// type checks cover it like any other parameter. The logic_error, thrown from a registrar at
// namespace scope, stops the program at start-up.
RegistroDeProcedimiento::RegistroDeProcedimiento(Procedimiento p) {
  if (p.idempotente) {
    bool declarado = std::any_of(p.parametros.begin(), p.parametros.end(),
                                 [](const Parametro& x) { return x.nombre == "p_solicitud"; });
    if (!declarado) p.parametros.push_back({"p_solicitud", TipoParametro::uuid, true});
  }
  // A stored answer is a value: an idempotent body answers with one.
  if (p.cuerpoEnTexto && (p.idempotente || p.cuerpo))
    throw std::logic_error("el procedimiento " + p.nombre + " no puede escribir su respuesta como texto");
  std::string nombre = p.nombre;
  // A second registration under the same name replaces the first.
  tabla()[nombre] = std::move(p);
}

const Procedimiento* buscarProcedimiento(const std::string& nombre) {
  auto it = tabla().find(nombre);
  return it == tabla().end() ? nullptr : &it->second;
}

std::vector<std::string> nombresDeProcedimientos() {
  std::vector<std::string> v;
  for (const auto& [n, _] : tabla()) v.push_back(n);
  return v;
}

// The reference points into the call's parameters and lives as long as they do. Absent, null and
// non-text values are refused alike.
const std::string& Llamada::empresa() const {
  const Json& e = p("p_empresa");
  if (!e.is_string()) throw Rechazo("Falta la empresa.");
  return e.get_ref<const std::string&>();
}

const std::string& Llamada::userId() const {
  if (!contexto.usuario) throw ErrorServicio(401, "42501", "permission denied for function " + nombre);
  return contexto.usuario->id;
}

bool Llamada::tiene(const std::string& n) const { return !p(n).is_null(); }

// Absent and null look the same to a body; both give the shared null.
const Json& Llamada::p(const std::string& n) const {
  auto it = parametros.find(n);
  return it == parametros.end() ? nulo() : *it;
}

// A value that is neither text nor null comes back as its JSON text, so 5 gives "5".
std::string Llamada::texto(const std::string& n) const {
  const Json& v = p(n);
  return v.is_string() ? v.get<std::string>() : (v.is_null() ? std::string() : v.dump());
}

std::optional<std::string> Llamada::textoOpcional(const std::string& n) const {
  if (!tiene(n)) return std::nullopt;
  return texto(n);
}

// Absent, null and non-numeric values give 0, so a body that must tell them from a real zero asks
// tiene() first. A fraction is cut towards zero: 2.9 gives 2.
std::int64_t Llamada::entero(const std::string& n) const {
  const Json& v = p(n);
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number()) return static_cast<std::int64_t>(v.get<double>());
  return 0;
}

// The nube:: prefix reaches the free functions; without it the name would resolve to the member
// itself.
void Llamada::exigirPermiso(const std::string& clave) const { nube::exigirPermiso(contexto, empresa(), clave); }
void Llamada::exigirAdministrador() const { nube::exigirAdministrador(contexto, empresa()); }

void Llamada::auditar(const EntradaDeAuditoria& e) const { nube::auditar(db, contexto, empresa(), instante, e); }

RegistroAntesDeLeer::RegistroAntesDeLeer(AntesDeLeer f) { antesDeLeer().push_back(std::move(f)); }

namespace {

// Parameter matching as PostgREST does it: every key declared, every required one present.
// The body is checked whole before any value is taken, so a refusal names all its keys; a
// body given to keep is moved from (a restore's archive is tens of megabytes).
Json emparejar(const Procedimiento& proc, const std::string& nombre, const Json& cuerpo, Json* mover,
               const Invocacion& como) {
  std::set<std::string> declarados;
  for (const auto& prm : proc.parametros) declarados.insert(prm.nombre);
  for (auto it = cuerpo.begin(); it != cuerpo.end(); ++it)
    if (!declarados.count(it.key()) && como.soloDeclarados) noEncontrado(nombre, cuerpo);
  for (const auto& prm : proc.parametros)
    if (prm.requerido && !cuerpo.contains(prm.nombre)) noEncontrado(nombre, cuerpo);
  // Undeclared keys are left out here; with soloDeclarados they have already been refused. When
  // mover is set it is the same object as cuerpo, so cuerpo must not be read after this point.
  Json parametros = Json::object();
  if (mover) {
    for (auto it = mover->begin(); it != mover->end(); ++it)
      if (declarados.count(it.key())) parametros[it.key()] = std::move(it.value());
  } else {
    for (auto it = cuerpo.begin(); it != cuerpo.end(); ++it)
      if (declarados.count(it.key())) parametros[it.key()] = it.value();
  }
  return parametros;
}

// One attempt of a call in its own transaction: the replay of a stored answer, or the body
// and the storing of its answer.
Respuesta ejecutarUnaVez(datos::Conexion& db, const Contexto& ctx, const Ajustes& ajustes, const Procedimiento& proc,
                         const Json& parametros, const std::string& empresa, const Membresia* membresia,
                         const std::string& instante) {
  // An idempotent procedure takes a write transaction even if its body only reads, because its
  // answer is stored as a row.
  datos::Transaccion t(db, proc.escribe || proc.idempotente);
  if (proc.cuerpoEnTexto) {
    Llamada ll{db, ctx, ajustes, parametros, proc.nombre, instante, membresia};
    Respuesta r{Json(), proc.cuerpoEnTexto(ll)};
    t.confirmar();
    return r;
  }

  std::string solicitud;
  // Null for an anonymous caller, both when compared with a stored row and when saved in one.
  const Json usuario = ctx.usuario ? Json(ctx.usuario->id) : Json();
  // A body allowed past the general limit is fingerprinted beside the call's body.
  HuellaEnCurso huella(parametros, proc.idempotente && proc.limiteCuerpoBytes > 0);
  if (proc.idempotente) {
    solicitud = parametros.value("p_solicitud", "");
    // A replay sent to another instance while the first attempt still runs waits here for
    // its answer instead of running beside it.
    db.bloquear(datos::candadoDeSolicitud(empresa, solicitud));
    // A replay leaves without confirmar: the body has not run and no answer has been inserted.
    if (auto previa = respuestaPrevia(db, proc, empresa, solicitud, huella, usuario))
      return {proc.repetir ? proc.repetir(*previa) : previa->resultado, std::nullopt};
  }

  // Not const, because the body may clear guardarRespuesta, which is read after it returns.
  Llamada ll{db, ctx, ajustes, parametros, proc.nombre, instante, membresia};
  Json resultado = proc.cuerpo(ll);

  if (proc.idempotente && ll.guardarRespuesta)
    guardarRespuesta(db, empresa, solicitud, proc.nombre, huella.valor(), usuario, resultado, instante);
  // The body's writes and the stored answer are confirmed together, so an identifier is never kept
  // for work that was undone.
  t.confirmar();
  return {std::move(resultado), std::nullopt};
}

// Checks run from cheap to costly and outside the transaction: the form of the body, names,
// session, types, then rights. A wrong key is therefore reported as 404 even to an anonymous
// caller.
Respuesta ejecutar(datos::Conexion& db, const Contexto& ctx, const Ajustes& ajustes, const std::string& nombre,
                   const Json& cuerpoOriginal, Json* mover, const Invocacion& como) {
  const Procedimiento* proc = buscarProcedimiento(nombre);
  // Tested before noEncontrado and emparejar, which both walk the body's keys.
  if (!cuerpoOriginal.is_object()) throw ErrorServicio(400, "PGRST102", "Empty or invalid json");
  if (!proc) noEncontrado(nombre, cuerpoOriginal);
  Json parametros = emparejar(*proc, nombre, cuerpoOriginal, mover, como);

  if (proc->requisito.clase != Requisito::Clase::publico && ctx.anonimo())
    throw ErrorServicio(401, "42501", "permission denied for function " + nombre);

  for (const auto& prm : proc->parametros) {
    if (!parametros.contains(prm.nombre)) continue;
    // Rewrites the value in place, so the fingerprint and the body see the normalised form: "7"
    // and 7 for an entero are the same request. A null in a required parameter is then refused,
    // except for type json, where null is itself a value.
    comprobarTipo(prm, parametros[prm.nombre]);
    if (prm.requerido && parametros[prm.nombre].is_null() && prm.tipo != TipoParametro::json)
      throw Rechazo("Falta el dato " + prm.nombre + ".");
  }

  const Membresia* membresia = nullptr;
  // Stays empty when the procedure has no p_empresa or it came as null; the membership checks
  // below receive it as it is.
  std::string empresa = parametros.contains("p_empresa") && parametros["p_empresa"].is_string()
                            ? parametros["p_empresa"].get<std::string>()
                            : std::string();
  // Applies before the procedure's own requirement, so public and session procedures keep this
  // membership while the stricter cases overwrite it with their own result.
  if (como.exigirMembresia) membresia = &exigirMiembro(ctx, empresa);
  switch (proc->requisito.clase) {
    case Requisito::Clase::publico:
    case Requisito::Clase::sesion: break;
    case Requisito::Clase::miembro: membresia = &exigirMiembro(ctx, empresa); break;
    case Requisito::Clase::administrador: membresia = &exigirAdministrador(ctx, empresa); break;
    case Requisito::Clase::permiso: membresia = &exigirPermiso(ctx, empresa, proc->requisito.clave); break;
  }

  // Fixed once, outside the loop, so the hooks and every repeated attempt share the same time
  // stamp.
  const std::string instante = como.instante.value_or(ahoraIso());
  // The hooks run once, ahead of the loop: a repeated attempt does not run them again, and a
  // conflict raised inside one is not caught here.
  if (!proc->escribe && !proc->idempotente && membresia)
    for (const auto& f : antesDeLeer()) f(db, empresa, instante);
  // Writers of different accounts run side by side on a server engine; when two of them
  // meet in an order the engine cannot serialise (a deadlock), it undoes one, and that call
  // runs again from the start. Only the outermost transaction can be run again.
  const bool repetible = !db.enTransaccion();
  for (int intento = 1;; ++intento) {
    try {
      // The parameters are passed as const and stay whole for a further attempt; they are moved
      // away only after one succeeds. By then the attempt's HuellaEnCurso has been destroyed,
      // which waited for its thread, so nothing still reads them.
      Respuesta resultado = ejecutarUnaVez(db, ctx, ajustes, *proc, parametros, empresa, membresia, instante);
      // A body allowed past the general limit (a restore's archive, millions of values) is
      // freed on a thread of its own: the answer does not wait for it.
      if (proc->limiteCuerpoBytes > 0) std::thread([suelto = std::move(parametros)] {}).detach();
      return resultado;
    } catch (const datos::ErrorDeConcurrencia&) {
      // Five attempts at most: the fifth conflict goes to the caller. Inside an outer transaction
      // the first one does, since the outer work would have to be repeated as well.
      if (!repetible || intento >= 5) throw;
    }
  }
}

// In-process callers get a written answer read back as a value.
Json comoValor(Respuesta r) { return r.texto ? Json::parse(*r.texto) : std::move(r.valor); }

}  // namespace

// The body is const here, so emparejar copies the declared values and the caller's object stays
// intact.
Json ejecutarProcedimiento(datos::Conexion& db, const Contexto& ctx, const Ajustes& ajustes, const std::string& nombre,
                           const Json& cuerpo, const Invocacion& como) {
  return comoValor(ejecutar(db, ctx, ajustes, nombre, cuerpo, nullptr, como));
}

Json ejecutarProcedimiento(datos::Conexion& db, const Contexto& ctx, const Ajustes& ajustes, const std::string& nombre,
                           Json&& cuerpo, const Invocacion& como) {
  // The same object goes in twice: as the body to check and as the one to move from once the names
  // are accepted.
  return comoValor(ejecutar(db, ctx, ajustes, nombre, cuerpo, &cuerpo, como));
}

Respuesta responderProcedimiento(datos::Conexion& db, const Contexto& ctx, const Ajustes& ajustes,
                                 const std::string& nombre, Json&& cuerpo, const Invocacion& como) {
  // Nothing is parsed here: when texto is set, it is the answer and valor is null.
  return ejecutar(db, ctx, ajustes, nombre, cuerpo, &cuerpo, como);
}

}  // namespace nube
