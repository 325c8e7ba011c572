// GET /rest/v1/<tabla>: reads in the PostgREST query language. Writes go through procedures.
// Pages come as offset and limit (what supabase-js sends for .range()); a Range header in
// rows is not read, because the HTTP library answers any Range other than bytes with 416.
#include "http/respuestas.hpp"
#include "servicio.hpp"
#include "tablas/sql.hpp"

namespace nube {

namespace {

// PostgreSQL writes its JSON with spaces after ':' and ',' (and a newline between array
// items); the rows go out as SQLite writes them, without whitespace outside strings.
std::string compacto(const std::string& t) {
  std::string r;
  r.reserve(t.size());
  // Whitespace is dropped only outside strings, so {"a": "b c"} becomes {"a":"b c"}.
  bool enTexto = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (enTexto) {
      r += c;
      // Copies an escape as a pair; taken alone, the quote in \" would look like the end of the
      // string.
      if (c == '\\' && i + 1 < t.size()) r += t[++i];
      else if (c == '"') enTexto = false;
    } else if (c == '"') {
      enTexto = true;
      r += c;
    } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
      r += c;
    }
  }
  return r;
}

bool contiene(const std::string& t, const char* p) { return t.find(p) != std::string::npos; }

// Answers one read. The query is parsed before a connection is taken, so a malformed one costs
// none. An unregistered table is refused before the check for anonymous callers, so 404 wins over
// 401.
void leer(Servicio& s, const httplib::Request& req, httplib::Response& res, bool soloCabeceras) {
  auto esquema = req.get_header_value("Accept-Profile");
  if (!esquema.empty() && esquema != "public")
    throw ErrorServicio(406, "PGRST106", "The schema must be one of the following: public");
  const std::string tabla = req.matches[1];
  std::vector<std::pair<std::string, std::string>> parametros(req.params.begin(), req.params.end());
  Plan plan = leerConsulta(tabla, parametros);
  auto db = s.base().tomar();
  Contexto ctx = s.contextoRest(*db, req);
  if (!tablaExpuesta(tabla))
    throw ErrorServicio(404, "PGRST205", "Could not find the table 'public." + tabla + "' in the schema cache");
  if (ctx.anonimo()) throw ErrorServicio(401, "42501", "permission denied for table " + tabla);
  // Must come before the transaction opens, so that the snapshot includes what this step changes.
  if (const auto& antes = tablaExpuesta(tabla)->antesDeLeer) antes(*db, ctx);

  datos::Transaccion t(*db, false);  // rows and count from one snapshot
  SqlConsulta consulta = sqlDeLectura(plan, ctx, db->motor());
  auto filas = db->consultar(consulta.sql, consulta.parametros);
  std::string cuerpo = "[";
  for (std::size_t i = 0; i < filas.size(); ++i) {
    if (i) cuerpo += ",";
    if (db->motor() == datos::Motor::postgres) cuerpo += compacto(filas[i].texto("fila"));
    else cuerpo += filas[i].texto("fila");
  }
  cuerpo += "]";
  std::string total = "*";
  // A count= of whatever kind gets an exact count, since the value after the sign is not read.
  // Without one, total stays *.
  if (contiene(req.get_header_value("Prefer"), "count=")) {
    SqlConsulta conteo = sqlDeConteo(plan, ctx, db->motor());
    total = std::to_string(db->valor(conteo.sql, conteo.parametros).get<std::int64_t>());
  }
  t.confirmar();

  // Both ends are inclusive: offset 20 with 10 rows gives 20-29.
  std::string rango = filas.empty() ? "*" : std::to_string(plan.desplazamiento) + "-" +
                                                std::to_string(plan.desplazamiento + static_cast<std::int64_t>(filas.size()) - 1);
  res.set_header("Content-Range", rango + "/" + total);
  const std::string accept = req.get_header_value("Accept");
  bool quitarNulos = contiene(accept, "nulls=stripped");
  if (contiene(accept, "application/vnd.pgrst.object+json")) {
    // The single-object form needs exactly one row; none and several both give 406.
    if (filas.size() != 1)
      throw ErrorServicio(406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                          "The result contains " + std::to_string(filas.size()) + " rows");
    std::string uno = filas[0].texto("fila");
    if (quitarNulos) {
      auto j = Json::parse(uno);
      // erase returns the element after the removed one, so the iterator moves on by itself only
      // when nothing was erased. Only the row's own keys are looked at; nulls inside embedded
      // values stay.
      for (auto it = j.begin(); it != j.end();) it = it->is_null() ? j.erase(it) : std::next(it);
      uno = j.dump();
    }
    enviarJsonTexto(res, 200, soloCabeceras ? "" : uno, "application/vnd.pgrst.object+json; charset=utf-8");
    return;
  }
  if (quitarNulos) {
    auto j = JsonOrdenado::parse(cuerpo);
    for (auto& fila : j)
      for (auto it = fila.begin(); it != fila.end();) it = it->is_null() ? fila.erase(it) : std::next(it);
    cuerpo = j.dump();
  }
  enviarJsonTexto(res, 200, soloCabeceras ? "" : std::move(cuerpo));
}

}  // namespace

// Sets up one route per method over the same path. The pattern lets through a single segment,
// which the handlers read as matches[1].
void instalarRutasTablas(Servicio& s) {
  const std::string ruta = R"(/rest/v1/([A-Za-z0-9_]+))";
  // The HTTP library sends HEAD requests to the GET handler too, hence the test of the method; for
  // HEAD leer does the same work and leaves the body out.
  s.http().Get(ruta, [&s](const httplib::Request& req, httplib::Response& res) {
    conErrores(res, [&] { leer(s, req, res, req.method == "HEAD"); });
  });
  // Shared by the four writing methods, and ends in an error on either path: 401 for an anonymous
  // caller, 403 for others.
  auto escritura = [&s](const httplib::Request& req, httplib::Response& res) {
    conErrores(res, [&] {
      const std::string tabla = req.matches[1];
      auto db = s.base().tomar();
      Contexto ctx = s.contextoRest(*db, req);
      if (ctx.anonimo()) throw ErrorServicio(401, "42501", "permission denied for table " + tabla);
      throw ErrorServicio(403, "42501", "permission denied for table " + tabla);
    });
  };
  s.http().Post(ruta, escritura);
  s.http().Patch(ruta, escritura);
  s.http().Put(ruta, escritura);
  s.http().Delete(ruta, escritura);
}

}  // namespace nube
