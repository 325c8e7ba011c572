#pragma once
// Stored objects: which paths each bucket accepts, which types, and the files behind them.
#include "datos/base.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace nube {

struct RutaDeObjeto {
  std::string bucket;
  std::string empresaId;               // the first path segment
  std::optional<std::int64_t> clienteId;  // documentos: the client of the third segment
};

struct ReglasDeBucket {
  std::int64_t bytesMaximos;
};

bool esBucketPrivado(const std::string& bucket);  // logos, documentos
const ReglasDeBucket& reglasDeBucket(const std::string& bucket);
// logos: <empresa>/logo-<digits>.<webp|png>;
// documentos: <empresa>/clientes/<id>/<ine-frente|ine-reverso|aval-ine-frente|aval-ine-reverso>-<uuid>.<webp|jpg>.
std::optional<RutaDeObjeto> leerRutaDeObjeto(const std::string& bucket, const std::string& ruta);
// The declared type is one the bucket takes and the first bytes are of that kind.
bool tipoPermitido(const std::string& bucket, const std::string& tipo, const std::string& datos);
// Whether the client exists in the business (true while no area keeps clients yet).
bool clienteExiste(datos::Conexion& db, const std::string& empresaId, std::int64_t clienteId);

// Files under <datos>/objetos/<first two characters>/<id>, written to a temporary name and
// renamed, so a crash never leaves half an object.
void escribirObjeto(const std::filesystem::path& datos, const std::string& id, const std::string& bytes);
std::optional<std::string> leerObjeto(const std::filesystem::path& datos, const std::string& id);
void borrarArchivoDeObjeto(const std::filesystem::path& datos, const std::string& id);

// versiones: segments of letters, digits, '.', '-', '_' that do not start with a dot.
bool esRutaPublicaValida(const std::string& ruta);
std::string tipoPorExtension(const std::string& ruta);
std::string httpFecha(const std::string& instante);

}  // namespace nube
