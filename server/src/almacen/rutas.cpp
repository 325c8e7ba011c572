// /storage/v1: private buckets logos and documentos (upload, signed links, download through
// them, removal) and the public bucket versiones (a folder the operator fills). Object paths
// must match their bucket's pattern exactly, so no request can name a file outside it.
#include "almacen/almacen.hpp"
#include "auth/jwt.hpp"
#include "comun/cripto.hpp"
#include "comun/sha256.hpp"
#include "comun/tiempo.hpp"
#include "http/respuestas.hpp"
#include "servicio.hpp"


#include <fstream>
#include <iostream>

namespace nube {

namespace {

namespace fs = std::filesystem;

// Carries a refusal from any depth of a handler up to conErroresAlmacen, which turns it into the
// answer. The HTTP status and the statusCode in the body are separate because they can differ: a
// duplicate upload answers 400 with "409" in the body.
struct ErrorAlmacen : std::runtime_error {
  ErrorAlmacen(int http, std::string estado, std::string codigo, std::string error, std::string mensaje)
      : std::runtime_error(mensaje), http(http), estado(std::move(estado)), codigo(std::move(codigo)),
        error(std::move(error)), mensaje(std::move(mensaje)) {}
  int http;
  std::string estado, codigo, error, mensaje;
};

ErrorAlmacen sinObjeto() { return ErrorAlmacen(404, "404", "NoSuchKey", "not_found", "Object not found"); }
// Used for a missing membership, role, permission or client alike, so the answer does not tell
// which check refused.
ErrorAlmacen sinPermiso() {
  return ErrorAlmacen(403, "403", "AccessDenied", "Unauthorized", "new row violates row-level security policy");
}
ErrorAlmacen jwtInvalido(const std::string& m) { return ErrorAlmacen(400, "400", "InvalidJWT", "InvalidJWT", m); }

// Runs a handler and turns what it throws into a JSON answer. The specific types are caught before
// std::exception, which would otherwise take them all and answer 500. Details of connection and
// internal errors go to the log and not to the caller.
void conErroresAlmacen(httplib::Response& res, const std::function<void()>& cuerpo) {
  try {
    cuerpo();
  } catch (const ErrorAlmacen& e) {
    Json j{{"statusCode", e.estado}, {"error", e.error}, {"message", e.mensaje}};
    // The key is left out when there is no code, as in the errors of the public bucket.
    if (!e.codigo.empty()) j["code"] = e.codigo;
    enviarJson(res, e.http, j, "application/json");
  } catch (const datos::ErrorDeConexion& e) {
    std::cerr << "base de datos inalcanzable: " << e.what() << std::endl;
    res.set_header("Retry-After", "5");
    enviarJson(res, 503, Json{{"statusCode", "503"}, {"error", "unavailable"}, {"message", datos::SIN_CONEXION_CON_LA_BASE}},
               "application/json");
  } catch (const std::exception& e) {
    std::cerr << "error interno en el almacén: " << e.what() << std::endl;
    enviarJson(res, 500, Json{{"statusCode", "500"}, {"error", "internal"}, {"message", ""}}, "application/json");
  }
}

// The caller of a storage request: a signed-in account with its memberships.
Contexto llamante(Servicio& s, datos::Conexion& db, const httplib::Request& req) {
  FallaDeToken falla;
  auto u = s.usuarioDelToken(db, Servicio::bearer(req), falla);
  // Expiry is tested first, so a caller with an old token is told so and not that the signature is
  // invalid.
  if (falla == FallaDeToken::vencido) throw jwtInvalido("jwt expired");
  // With no account, an anonymous token gets 403 and any other failure gets 400.
  if (!u) throw falla == FallaDeToken::anonimo ? sinPermiso() : jwtInvalido("invalid signature");
  Contexto c;
  // The memberships are read before the account is moved into the context, because u must not be
  // used after the move.
  c.membresias = Servicio::membresiasDe(db, u->id);
  c.usuario = std::move(u);
  return c;
}

// Membership is the only thing asked of a caller who signs a single link: firmar calls this and
// checks no role or permission.
const Membresia& miembroDe(const Contexto& c, const RutaDeObjeto& r) {
  const Membresia* m = c.membresia(r.empresaId);
  if (!m) throw sinPermiso();
  return *m;
}

// A logo needs an administrator. A document needs the "clientes_editar" permission and a client
// that exists in that business. The client number can be read directly because leerRutaDeObjeto
// fills it for every path of documentos.
void exigirSubida(datos::Conexion& db, const Contexto& c, const RutaDeObjeto& r) {
  const Membresia& m = miembroDe(c, r);
  if (r.bucket == "logos") {
    if (!m.esAdministrador()) throw sinPermiso();
    return;
  }
  if (!m.tienePermiso("clientes_editar")) throw sinPermiso();
  if (!clienteExiste(db, r.empresaId, *r.clienteId)) throw sinPermiso();
}

// Removing a document takes either of two permissions, and the client is not looked up, so files
// can still be removed once their client is gone.
void exigirBorrado(const Contexto& c, const RutaDeObjeto& r) {
  const Membresia* m = c.membresia(r.empresaId);
  if (!m) throw sinPermiso();
  bool puede = r.bucket == "logos" ? m->esAdministrador() : (m->tienePermiso("clientes_editar") || m->tienePermiso("cliente_eliminar"));
  if (!puede) throw sinPermiso();
}

// An unknown bucket is 404 and a path that does not fit the pattern is 400. The bucket has to be
// tested first, since leerRutaDeObjeto gives nullopt for both.
RutaDeObjeto rutaOFalla(const std::string& bucket, const std::string& ruta) {
  if (!esBucketPrivado(bucket)) throw ErrorAlmacen(404, "404", "NoSuchBucket", "Bucket not found", "Bucket not found");
  auto r = leerRutaDeObjeto(bucket, ruta);
  if (!r) throw ErrorAlmacen(400, "400", "InvalidKey", "InvalidKey", "Invalid key: " + ruta);
  return *r;
}

// ---- upload

void subir(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const std::string bucket = req.matches[1], ruta = req.matches[2];
  // The path is checked before a connection is taken, and the caller's right to upload before the
  // body is examined.
  RutaDeObjeto r = rutaOFalla(bucket, ruta);
  auto db = s.base().tomar();
  Contexto c = llamante(s, *db, req);
  exigirSubida(*db, c, r);

  std::string datos, tipo, cache = "3600";
  if (req.is_multipart_form_data()) {
    bool hallado = false;
    // The file is the first part that has a filename or an empty field name; later ones are
    // ignored. "cacheControl" is recognised by its field name, and "metadata" is passed over so
    // that it cannot be taken for the file.
    for (const auto& [nombre, parte] : req.files) {
      if (nombre == "cacheControl") {
        cache = parte.content;
      } else if (nombre == "metadata") {
        continue;
      } else if (!hallado && (!parte.filename.empty() || nombre.empty())) {
        datos = parte.content;
        tipo = parte.content_type;
        hallado = true;
      }
    }
    if (!hallado) throw ErrorAlmacen(400, "400", "InvalidRequest", "invalid_request", "No file in the request");
  } else {
    datos = req.body;
    tipo = req.get_header_value("Content-Type");
    std::string cc = req.get_header_value("Cache-Control");
    // "max-age=600" gives "600"; a header in another form leaves the default of 3600.
    if (cc.rfind("max-age=", 0) == 0) cache = cc.substr(8);
  }
  // Parameters are cut off because tipoPermitido compares the whole type: "image/png; x=1" becomes
  // "image/png".
  if (auto p = tipo.find(';'); p != std::string::npos) tipo = tipo.substr(0, p);
  const auto& reglas = reglasDeBucket(bucket);
  if (static_cast<std::int64_t>(datos.size()) > reglas.bytesMaximos)
    throw ErrorAlmacen(413, "413", "EntityTooLarge", "Payload too large", "The object exceeded the maximum allowed size");
  if (!tipoPermitido(bucket, tipo, datos))
    throw ErrorAlmacen(415, "415", "InvalidMimeType", "invalid_mime_type", "mime type " + tipo + " is not supported");
  // At most nine digits are kept, so leerFirmado can later convert the stored value without
  // overflow. Anything else, such as "600, public", becomes 3600.
  if (cache.empty() || cache.size() > 9 || cache.find_first_not_of("0123456789") != std::string::npos) cache = "3600";
  // PUT replaces an existing object; POST does so only when the x-upsert header is exactly "true".
  bool reemplazar = req.method == "PUT" || req.get_header_value("x-upsert") == "true";

  datos::Transaccion t(*db);
  const std::string instante = ahoraIso();
  auto previo = db->una("SELECT id FROM objetos WHERE bucket = ? AND ruta = ?", {bucket, ruta});
  if (previo && !reemplazar)
    throw ErrorAlmacen(400, "409", "KeyAlreadyExists", "Duplicate", "The resource already exists");
  // A replacement also gets a new id, so its bytes go to another file and the old object stays
  // whole until the new row is committed.
  std::string id = uuidNuevo();
  // The file is written before its row, so a committed row does not point to bytes that were never
  // stored.
  escribirObjeto(s.ajustes().datos, id, datos);
  // When the row cannot be written (a full disk), the file just written goes too.
  struct SinFila {
    const std::filesystem::path& datos;
    const std::string& id;
    bool confirmado = false;
    // Runs on every way out of the function, including an exception from the insert or the commit.
    ~SinFila() {
      if (!confirmado) borrarArchivoDeObjeto(datos, id);
    }
  } sinFila{s.ajustes().datos, id};
  if (previo) {
    db->ejecutar("DELETE FROM objetos WHERE id = ?", {previo->texto("id")});
  }
  db->ejecutar(
      "INSERT INTO objetos (id, bucket, ruta, tipo, bytes, sha256, cache_control, dueno, creado_en, actualizado_en) "
      "VALUES (?,?,?,?,?,?,?,?,?,?)",
      {id, bucket, ruta, tipo, static_cast<std::int64_t>(datos.size()), nucleo::sha256Hex(datos), cache, c.usuario->id, instante,
       instante});
  t.confirmar();
  // Set only after the commit has returned, so a failed commit still removes the new file.
  sinFila.confirmado = true;
  // The old file goes last, because a rollback before this point would bring back the row that
  // needs it.
  if (previo) borrarArchivoDeObjeto(s.ajustes().datos, previo->texto("id"));
  enviarJson(res, 200, Json{{"Key", bucket + "/" + ruta}, {"Id", id}, {"id", id}}, "application/json");
}

// ---- signed links

std::string enlaceFirmado(Servicio& s, const std::string& bucket, const std::string& ruta, std::int64_t segundos) {
  // The token signs the bucket and path together with the expiry, and leerFirmado compares them
  // with the requested ones, so a token opens one object only. The link leaves out the
  // "/storage/v1" prefix of the routes.
  std::int64_t ahora = segundosUnix();
  std::string token = firmarJwt(Json{{"url", bucket + "/" + ruta}, {"iat", ahora}, {"exp", ahora + segundos}},
                                s.ajustes().secreto_almacen);
  return "/object/sign/" + bucket + "/" + ruta + "?token=" + token;
}

// Without expiresIn, or with null, a link lasts 3600 seconds. The result lies between 1 and
// 604800, seven days: 0 is refused and 1000000 is cut to 604800.
std::int64_t vidaPedida(const Json& b) {
  std::int64_t segundos = 3600;
  auto it = b.find("expiresIn");
  if (it != b.end() && !it->is_null()) {
    // Whole seconds only: "abc" or 1.5 is refused, not read as the default or cut down.
    if (!it->is_number_integer())
      throw ErrorAlmacen(400, "400", "InvalidRequest", "invalid_request", "expiresIn must be a whole number of seconds");
    // A huge unsigned number would turn negative as a signed one and be refused as below 1. It is
    // brought down to 1000000000 first, and the cap below then makes it seven days.
    segundos = it->is_number_unsigned() && it->get<std::uint64_t>() > 1'000'000'000ULL ? 1'000'000'000LL : it->get<std::int64_t>();
  }
  if (segundos < 1) throw ErrorAlmacen(400, "400", "InvalidRequest", "invalid_request", "expiresIn must be at least 1");
  return std::min<std::int64_t>(segundos, 7 * 24 * 3600);
}

void firmar(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const std::string bucket = req.matches[1], ruta = req.matches[2];
  RutaDeObjeto r = rutaOFalla(bucket, ruta);
  Json b = Json::object();
  // An empty or unreadable body leaves b as an empty object, so the link gets the default
  // lifetime. firmarVarios refuses such a body, because its paths come from there.
  try {
    if (!req.body.empty()) b = Json::parse(req.body);
  } catch (const std::exception&) {
  }
  const std::int64_t vida = vidaPedida(b);
  auto db = s.base().tomar();
  Contexto c = llamante(s, *db, req);
  miembroDe(c, r);
  // Only the row is looked up here; leerFirmado finds out whether the file can be read.
  if (db->valor("SELECT id FROM objetos WHERE bucket = ? AND ruta = ?", {bucket, ruta}).is_null()) throw sinObjeto();
  enviarJson(res, 200, Json{{"signedURL", enlaceFirmado(s, bucket, ruta, vida)}}, "application/json");
}

// Answers with one entry per requested path, in the same order, so a bad path does not spoil the
// others. A bad token or lifetime does fail the whole request.
void firmarVarios(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const std::string bucket = req.matches[1];
  Json b;
  try {
    b = Json::parse(req.body);
  } catch (const std::exception&) {
    throw ErrorAlmacen(400, "400", "InvalidRequest", "invalid_request", "Invalid body");
  }
  auto db = s.base().tomar();
  Contexto c = llamante(s, *db, req);
  std::int64_t vida = vidaPedida(b);
  Json lista = Json::array();
  if (b.contains("paths") && b["paths"].is_array())
    for (const auto& p : b["paths"]) {
      std::string ruta = p.is_string() ? p.get<std::string>() : "";
      auto r = esBucketPrivado(bucket) ? leerRutaDeObjeto(bucket, ruta) : std::nullopt;
      // A path that does not fit the pattern, a business the caller is not in and an object
      // without a row all end in the same error text, so the caller cannot tell them apart.
      bool ok = r && c.membresia(r->empresaId) &&
                !db->valor("SELECT id FROM objetos WHERE bucket = ? AND ruta = ?", {bucket, ruta}).is_null();
      lista.push_back(ok ? Json{{"path", ruta}, {"signedURL", enlaceFirmado(s, bucket, ruta, vida)}, {"error", nullptr}}
                         : Json{{"path", ruta}, {"signedURL", nullptr}, {"error", "Either the object does not exist or you do not have access to it"}});
    }
  enviarJson(res, 200, lista, "application/json");
}

// Quotes, line breaks and other characters that could end the quoted header value are dropped: "mi
// foto.jpg" becomes "mifoto.jpg". A name with nothing left becomes "archivo".
std::string nombreDeDescarga(const std::string& n) {
  std::string r;
  for (char c : n)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_') r += c;
  return r.empty() ? "archivo" : r;
}

// The signed token is the whole authorization: no account or membership is looked up, so the link
// works for whoever holds it until it expires.
void leerFirmado(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const std::string bucket = req.matches[1], ruta = req.matches[2];
  std::string token = req.get_param_value("token");
  if (token.empty()) throw jwtInvalido("jwt malformed");
  auto v = verificarJwt(token, s.ajustes().secreto_almacen, segundosUnix());
  if (!v.claims) throw jwtInvalido(v.falla == FallaJwt::vencido ? "jwt expired" : "invalid signature");
  // The signature alone is not enough, since a valid token for one object could otherwise be put
  // on the path of another.
  if ((*v.claims).value("url", "") != bucket + "/" + ruta)
    throw ErrorAlmacen(400, "400", "", "InvalidSignature", "The url do not match the signature");
  auto db = s.base().tomar();
  auto f = db->una("SELECT id, tipo, bytes, sha256, cache_control, actualizado_en FROM objetos WHERE bucket = ? AND ruta = ?",
                   {bucket, ruta});
  if (!f) throw sinObjeto();
  auto datos = leerObjeto(s.ajustes().datos, f->texto("id"));
  // A row whose file cannot be read answers like a missing object.
  if (!datos) throw sinObjeto();
  std::int64_t restante = (*v.claims)["exp"].get<std::int64_t>() - segundosUnix();
  // A cached copy must not outlast the link: with 600 seconds left and a stored value of 3600,
  // max-age is 600. The lower bound of 0 covers a link that runs out while the request is being
  // served.
  std::int64_t cache = std::min<std::int64_t>(std::max<std::int64_t>(restante, 0), std::stoll(f->texto("cache_control").empty() ? "3600" : f->texto("cache_control")));
  res.set_header("Cache-Control", "max-age=" + std::to_string(cache));
  // The tag comes from the content, so uploading the same bytes again keeps it although the
  // object's id changes.
  res.set_header("ETag", "\"" + f->texto("sha256") + "\"");
  res.set_header("Last-Modified", httpFecha(f->texto("actualizado_en")));
  if (req.has_param("download"))
    res.set_header("Content-Disposition", "attachment; filename=\"" + nombreDeDescarga(req.get_param_value("download")) + "\"");
  res.status = 200;
  res.set_content(std::move(*datos), f->texto("tipo"));
}

// ---- removal

void borrar(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  const std::string bucket = req.matches[1];
  if (!esBucketPrivado(bucket)) throw ErrorAlmacen(404, "404", "NoSuchBucket", "Bucket not found", "Bucket not found");
  Json b;
  try {
    b = Json::parse(req.body);
  } catch (const std::exception&) {
    throw ErrorAlmacen(400, "400", "InvalidRequest", "invalid_request", "Invalid body");
  }
  if (!b.contains("prefixes") || !b["prefixes"].is_array() || b["prefixes"].size() > 1000)
    throw ErrorAlmacen(400, "400", "InvalidRequest", "invalid_request", "prefixes must be a list of at most 1000 paths");
  auto db = s.base().tomar();
  Contexto c = llamante(s, *db, req);
  Json borrados = Json::array();
  std::vector<std::string> archivos;
  datos::Transaccion t(*db);
  // Entries that are not strings, do not fit the pattern, are not permitted or have no row are
  // left out of the answer and do not stop the rest. The caller learns what was removed from the
  // list returned.
  for (const auto& p : b["prefixes"]) {
    if (!p.is_string()) continue;
    std::string ruta = p.get<std::string>();
    auto r = leerRutaDeObjeto(bucket, ruta);
    if (!r) continue;
    try {
      exigirBorrado(c, *r);
    } catch (const ErrorAlmacen&) {
      continue;  // skipped silently, as the platform does
    }
    auto f = db->una("SELECT id, tipo, bytes, sha256, cache_control, dueno, creado_en, actualizado_en FROM objetos WHERE bucket = ? AND ruta = ?",
                     {bucket, ruta});
    if (!f) continue;
    db->ejecutar("DELETE FROM objetos WHERE id = ?", {f->texto("id")});
    // Ids are only collected here. The files are deleted after the commit, so a rollback finds the
    // bytes of every restored row still in place.
    archivos.push_back(f->texto("id"));
    // The owner is passed on as the raw value, so a null stays null. The last access repeats the
    // update time.
    borrados.push_back(Json{{"name", ruta}, {"id", f->texto("id")}, {"bucket_id", bucket}, {"owner", (*f)["dueno"]},
                            {"created_at", f->texto("creado_en")}, {"updated_at", f->texto("actualizado_en")},
                            {"last_accessed_at", f->texto("actualizado_en")},
                            {"metadata", {{"size", f->entero("bytes")}, {"mimetype", f->texto("tipo")},
                                          {"cacheControl", "max-age=" + f->texto("cache_control")}, {"eTag", "\"" + f->texto("sha256") + "\""},
                                          {"lastModified", f->texto("actualizado_en")}}}});
  }
  t.confirmar();
  for (const auto& id : archivos) borrarArchivoDeObjeto(s.ajustes().datos, id);
  enviarJson(res, 200, borrados, "application/json");
}

// ---- the public bucket

void leerPublico(Servicio& s, const httplib::Request& req, httplib::Response& res) {
  // No token is asked for. The path check refuses ".." and empty segments before the name is
  // joined to the folder, and failures answer HTTP 400 with "404" in the body.
  const std::string bucket = req.matches[1], ruta = req.matches[2];
  if (bucket != "versiones" || !esRutaPublicaValida(ruta))
    throw ErrorAlmacen(400, "404", "", "not_found", "Object not found");
  fs::path archivo = s.ajustes().datos / "versiones" / ruta;
  std::error_code e;
  // With the error code, a file system error counts as not found and does not throw. A folder is
  // refused as well.
  if (!fs::is_regular_file(archivo, e)) throw ErrorAlmacen(400, "404", "", "not_found", "Object not found");
  std::ifstream in(archivo, std::ios::binary);
  std::string datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // "no-cache" lets a client store the file but makes it ask again before using it, so a file
  // replaced under the same name is noticed.
  res.set_header("Cache-Control", "no-cache");
  if (req.has_param("download"))
    res.set_header("Content-Disposition", "attachment; filename=\"" + nombreDeDescarga(req.get_param_value("download")) + "\"");
  res.status = 200;
  res.set_content(std::move(datos), tipoPorExtension(ruta));
}

}  // namespace

void instalarRutasAlmacen(Servicio& s) {
  auto& h = s.http();
  // Wraps a handler so that its exceptions become answers. The lambdas keep a reference to s,
  // which therefore has to outlive the routes.
  auto envolver = [&s](void (*f)(Servicio&, const httplib::Request&, httplib::Response&)) {
    return [&s, f](const httplib::Request& req, httplib::Response& res) { conErroresAlmacen(res, [&] { f(s, req, res); }); };
  };
  // The server tries routes in the order they are added. The signing routes must come before the
  // upload route, whose pattern also fits them: a POST to "/storage/v1/object/sign/logos" would be
  // read there as bucket "sign" with path "logos" and answer 404.
  h.Post(R"(/storage/v1/object/sign/([a-z]+)/(.+))", envolver(firmar));
  h.Post(R"(/storage/v1/object/sign/([a-z]+))", envolver(firmarVarios));
  h.Get(R"(/storage/v1/object/sign/([a-z]+)/(.+))", envolver(leerFirmado));
  h.Get(R"(/storage/v1/object/public/([a-z]+)/(.+))", envolver(leerPublico));
  h.Post(R"(/storage/v1/object/([a-z]+)/(.+))", envolver(subir));
  h.Put(R"(/storage/v1/object/([a-z]+)/(.+))", envolver(subir));
  h.Delete(R"(/storage/v1/object/([a-z]+))", envolver(borrar));
}

}  // namespace nube
