/*
 * Checks the names and contents of stored objects and keeps their bytes on disk. A path is first
 * parsed against its bucket's pattern, which yields the business and, for documents, the client;
 * size and type rules then apply to the bytes. The files are named by object id, not by path, so
 * the caller has to keep the link between the two. The public folder has its own looser path check
 * and a content type chosen by extension.
 */
#include "almacen/almacen.hpp"

#include "comun/cripto.hpp"
#include "comun/tiempo.hpp"
#include "datos/dialecto.hpp"

#include "comun/plataforma.hpp"
#include "comun/tiempo_civil.hpp"

#include <ctime>
#include <fstream>
#include <regex>

namespace nube {

namespace fs = std::filesystem;

bool esBucketPrivado(const std::string& b) { return b == "logos" || b == "documentos"; }

// Any name other than "logos" gets the limit for documents, so the bucket has to be checked with
// esBucketPrivado first. The limits are 256 KiB for logos and 4 MiB for documents.
const ReglasDeBucket& reglasDeBucket(const std::string& b) {
  static const ReglasDeBucket logos{262144}, documentos{4 * 1024 * 1024};
  return b == "logos" ? logos : documentos;
}

std::optional<RutaDeObjeto> leerRutaDeObjeto(const std::string& bucket, const std::string& ruta) {
  static const std::regex logos(R"(([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})/logo-[0-9]{1,16}\.(webp|png))");
  static const std::regex documentos(
      R"(([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})/clientes/([1-9][0-9]{0,17})/(ine-frente|ine-reverso|aval-ine-frente|aval-ine-reverso)-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.(webp|jpg))");
  if (ruta.size() > 200) return std::nullopt;
  std::smatch m;
  if (bucket == "logos" && std::regex_match(ruta, m, logos)) return RutaDeObjeto{bucket, m[1], std::nullopt};
  // The pattern allows a client number of at most 18 digits, which fits in 64 bits, so stoll
  // cannot overflow here.
  if (bucket == "documentos" && std::regex_match(ruta, m, documentos))
    return RutaDeObjeto{bucket, m[1], std::stoll(m[2])};
  return std::nullopt;
}

bool tipoPermitido(const std::string& bucket, const std::string& tipo, const std::string& d) {
  // A WebP file starts with "RIFF", then four bytes of size, then "WEBP", which is why the second
  // comparison starts at byte 8.
  bool webp = d.size() >= 12 && d.compare(0, 4, "RIFF") == 0 && d.compare(8, 4, "WEBP") == 0;
  bool png = d.size() >= 8 && d.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
  // The casts matter where char is signed: there the byte 0xFF would read as -1 and never equal
  // 0xFF.
  bool jpeg = d.size() >= 3 && static_cast<unsigned char>(d[0]) == 0xFF && static_cast<unsigned char>(d[1]) == 0xD8 &&
              static_cast<unsigned char>(d[2]) == 0xFF;
  if (tipo == "image/webp") return webp;
  if (tipo == "image/jpeg") return jpeg;
  if (tipo == "image/png") return bucket == "logos" && png;
  return false;
}

bool clienteExiste(datos::Conexion& db, const std::string& empresaId, std::int64_t clienteId) {
  if (!datos::dialecto::existeTabla(db, "clientes")) return true;
  return !db.valor("SELECT 1 FROM clientes WHERE empresa_id = ? AND id = ?", {empresaId, clienteId}).is_null();
}

namespace {
fs::path archivoDe(const fs::path& datos, const std::string& id) { return datos / "objetos" / id.substr(0, 2) / id; }
}  // namespace

void escribirObjeto(const fs::path& datos, const std::string& id, const std::string& bytes) {
  auto destino = archivoDe(datos, id);
  fs::create_directories(destino.parent_path());
  auto temporal = destino;
  temporal += ".tmp";
  bool escrito;
  {
    // The inner block closes the file before the rename, which Windows can refuse on an open file.
    // The flush comes before the state is read so that a failed write shows in it.
    std::ofstream out(temporal, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    escrito = static_cast<bool>(out);
  }
  std::error_code e;
  if (escrito) {
    plataforma::soloDelDueno(temporal);
    fs::rename(temporal, destino, e);
  }
  if (!escrito || e) {
    // The error code is reused, so a failure to remove is ignored and the exception below is
    // thrown either way.
    fs::remove(temporal, e);  // a refused write leaves nothing behind
    throw std::runtime_error("no se pudo escribir el objeto");
  }
}

// A file that cannot be opened gives nullopt, while an empty file gives an empty string.
std::optional<std::string> leerObjeto(const fs::path& datos, const std::string& id) {
  std::ifstream in(archivoDe(datos, id), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void borrarArchivoDeObjeto(const fs::path& datos, const std::string& id) {
  std::error_code e;
  fs::remove(archivoDe(datos, id), e);
}

bool esRutaPublicaValida(const std::string& ruta) {
  if (ruta.empty() || ruta.size() > 300) return false;
  std::size_t ini = 0;
  // The loop also runs when ini equals the length, so a trailing slash yields an empty segment and
  // is refused: for "a/" ini becomes 2, the size. Refusing a leading dot rules out "..".
  while (ini <= ruta.size()) {
    auto fin = ruta.find('/', ini);
    if (fin == std::string::npos) fin = ruta.size();
    std::string seg = ruta.substr(ini, fin - ini);
    if (seg.empty() || seg.front() == '.') return false;
    for (char c : seg)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_'))
        return false;
    ini = fin + 1;
  }
  return true;
}

std::string tipoPorExtension(const std::string& ruta) {
  auto termina = [&](const char* e) {
    std::string s = e;
    return ruta.size() >= s.size() && ruta.compare(ruta.size() - s.size(), s.size(), s) == 0;
  };
  if (termina(".json")) return "application/json";
  if (termina(".exe")) return "application/vnd.microsoft.portable-executable";
  if (termina(".apk")) return "application/vnd.android.package-archive";
  if (termina(".deb")) return "application/vnd.debian.binary-package";
  return "application/octet-stream";
}

std::string httpFecha(const std::string& instante) {
  std::time_t t = Reloj::to_time_t(leerInstante(instante));
  const std::tm tm = nucleo::partesUtc(t);
  char texto[64];
  std::strftime(texto, sizeof texto, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return texto;
}

}  // namespace nube
