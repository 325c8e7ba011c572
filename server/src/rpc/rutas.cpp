// POST /rest/v1/rpc/<nombre>: the procedure registry over HTTP.
#include "http/respuestas.hpp"
#include "rpc/cuerpo_grande.hpp"
#include "rpc/registro.hpp"
#include "servicio.hpp"

#include "comun/tiempo.hpp"

namespace nube {

namespace {

// Only the public schema exists.
void comprobarEsquema(const httplib::Request& req, const char* cabecera) {
  auto esquema = req.get_header_value(cabecera);
  if (!esquema.empty() && esquema != "public")
    throw ErrorServicio(406, "PGRST106", "The schema must be one of the following: public");
}

// A device seen through x-equipo is noted for the member screen, at most once per 10 minutes
// per business, user and device. It is information only and never fails the request.
void anotarEquipoVisto(Servicio& s, datos::Conexion& db, const Contexto& ctx, const Json& cuerpo) {
  if (!ctx.equipo || !ctx.usuario || !cuerpo.contains("p_empresa") || !cuerpo["p_empresa"].is_string()) return;
  std::string empresa = cuerpo["p_empresa"].get<std::string>();
  if (!ctx.membresia(empresa)) return;
  const std::string clave = "visto:" + empresa + ":" + ctx.usuario->id + ":" + *ctx.equipo;
  auto desde = s.recientes().segundosDesdeElUltimo(clave);
  if (desde >= 0 && desde < 600) return;
  s.recientes().registrar(clave);
  try {
    db.ejecutar(
        "INSERT INTO equipos_miembro (empresa_id, user_id, equipo_id, visto_en) VALUES (?,?,?,?) "
        "ON CONFLICT (empresa_id, user_id, equipo_id) DO UPDATE SET visto_en = excluded.visto_en",
        {empresa, ctx.usuario->id, *ctx.equipo, ahoraIso()});
  } catch (const std::exception&) {
  }
}

// A large body (a restore's archive) is read on several cores.
Json leerCuerpo(const httplib::Request& req) {
  try {
    return leerJsonGrande(req.body);
  } catch (const std::exception&) {
    throw ErrorServicio(400, "PGRST102", "Empty or invalid json");
  }
}

}  // namespace

void instalarRutasRpc(Servicio& s) {
  s.http().Post(R"(/rest/v1/rpc/([^/]+))", [&s](const httplib::Request& req, httplib::Response& res) {
    conErrores(res, [&] {
      comprobarEsquema(req, "Content-Profile");
      const std::string nombre = req.matches[1];
      const Procedimiento* proc = buscarProcedimiento(nombre);
      std::int64_t limite = proc && proc->limiteCuerpoBytes ? proc->limiteCuerpoBytes : s.ajustes().limite_cuerpo_bytes;
      if (static_cast<std::int64_t>(req.body.size()) > limite)
        throw ErrorServicio(413, "PGRST413", "El envío es demasiado grande.");
      Json cuerpo = req.body.empty() ? Json::object() : leerCuerpo(req);
      auto db = s.base().tomar();
      Contexto ctx = s.contextoRest(*db, req);
      // Only the business is read from the body after the call: its values are moved in.
      Json empresa = cuerpo.is_object() && cuerpo.contains("p_empresa") ? cuerpo["p_empresa"] : Json();
      Respuesta respuesta = responderProcedimiento(*db, ctx, s.ajustes(), nombre, std::move(cuerpo));
      anotarEquipoVisto(s, *db, ctx, Json{{"p_empresa", std::move(empresa)}});
      const bool comoObjeto =
          req.get_header_value("Accept").find("application/vnd.pgrst.object+json") != std::string::npos;
      // An answer the procedure wrote goes out as it is; only a list asked for as one object
      // is read again, to give its single row.
      if (respuesta.texto && !(comoObjeto && respuesta.texto->rfind('[', 0) == 0)) {
        enviarJsonTexto(res, 200, std::move(*respuesta.texto));
        return;
      }
      Json resultado = respuesta.texto ? Json::parse(*respuesta.texto) : std::move(respuesta.valor);
      if (comoObjeto && resultado.is_array()) {
        if (resultado.size() != 1)
          throw ErrorServicio(406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                              "The result contains " + std::to_string(resultado.size()) + " rows");
        enviarJson(res, 200, resultado[0], "application/vnd.pgrst.object+json; charset=utf-8");
        return;
      }
      enviarJson(res, 200, resultado);
    });
  });
  auto soloPost = [](const httplib::Request&, httplib::Response& res) {
    enviarError(res, ErrorServicio(405, "PGRST101", "Only GET and POST verbs are allowed"));
  };
  s.http().Get(R"(/rest/v1/rpc/([^/]+))", soloPost);
  s.http().Put(R"(/rest/v1/rpc/([^/]+))", soloPost);
  s.http().Patch(R"(/rest/v1/rpc/([^/]+))", soloPost);
  s.http().Delete(R"(/rest/v1/rpc/([^/]+))", soloPost);
}

}  // namespace nube
