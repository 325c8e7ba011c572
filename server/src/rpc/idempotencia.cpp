/*
 * Recognises a repeated request and gives back its first answer. The parameters are serialised
 * straight into a SHA-256 digest, at once or on a second thread, and HuellaEnCurso hands out the
 * result. The look-up compares account, procedure and digest with the stored row and returns the
 * answer, nothing, or a refusal; the last function stores the row that later look-ups read.
 */
#include "rpc/idempotencia.hpp"

#include "comun/error.hpp"
#include "rpc/registro.hpp"

#include <sodium.h>

#include <cstring>
#include <memory>

namespace nube {

namespace {

// The serializer's output goes straight into the digest, 64 KiB at a time: the text of a
// restore's archive (a hundred megabytes) is never held whole.
class SalidaAHuella : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  SalidaAHuella() { crypto_hash_sha256_init(&estado_); }
  void write_character(char c) override {
    if (lleno_ == sizeof(bufer_)) vaciar();
    bufer_[lleno_++] = c;
  }
  // The digest depends on byte order, so whatever is buffered goes in before a long run that
  // bypasses the buffer. A run shorter than the buffer always fits once the buffer has been
  // emptied.
  void write_characters(const char* s, std::size_t n) override {
    if (n >= sizeof(bufer_)) {
      vaciar();
      crypto_hash_sha256_update(&estado_, reinterpret_cast<const unsigned char*>(s), n);
      return;
    }
    if (lleno_ + n > sizeof(bufer_)) vaciar();
    std::memcpy(bufer_ + lleno_, s, n);
    lleno_ += n;
  }
  // Finalising ends the digest state, so this is called once, after the last write.
  std::string hex() {
    vaciar();
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&estado_, h);
    static const char* digitos = "0123456789abcdef";
    std::string r;
    for (unsigned char b : h) {
      r += digitos[b >> 4];
      r += digitos[b & 15];
    }
    return r;
  }

 private:
  void vaciar() {
    if (lleno_) crypto_hash_sha256_update(&estado_, reinterpret_cast<const unsigned char*>(bufer_), lleno_);
    lleno_ = 0;
  }
  crypto_hash_sha256_state estado_;
  char bufer_[65536];
  std::size_t lleno_ = 0;
};

}  // namespace

std::string huellaDeSolicitud(const nlohmann::json& parametros) {
  // The text dump() gives for the parameters without p_solicitud (keys sorted), written
  // member by member into the digest: nothing of the parameters is copied.
  auto salida = std::make_shared<SalidaAHuella>();
  nlohmann::detail::serializer<nlohmann::json> escritor(salida, ' ');
  if (!parametros.is_object()) {
    escritor.dump(parametros, false, false, 0);
    return salida->hex();
  }
  salida->write_character('{');
  // Tracks whether a member has been written, not the position in the object, since the skipped
  // key may come first. {"p_a":1,"p_solicitud":"x","p_z":2} is hashed as {"p_a":1,"p_z":2}.
  bool primero = true;
  for (auto it = parametros.begin(); it != parametros.end(); ++it) {
    if (it.key() == "p_solicitud") continue;
    if (!primero) salida->write_character(',');
    primero = false;
    escritor.dump(nlohmann::json(it.key()), false, false, 0);
    salida->write_character(':');
    escritor.dump(it.value(), false, false, 0);
  }
  salida->write_character('}');
  return salida->hex();
}

HuellaEnCurso::HuellaEnCurso(const nlohmann::json& parametros, bool aparte) : parametros_(parametros) {
  if (aparte) enCurso_ = std::async(std::launch::async, [&parametros] { return huellaDeSolicitud(parametros); });
}

const std::string& HuellaEnCurso::valor() {
  // A future can be read only once, so the text is kept in valor_ for the second use: comparing
  // and storing may both ask for it.
  if (!valor_) valor_ = enCurso_.valid() ? enCurso_.get() : huellaDeSolicitud(parametros_);
  return *valor_;
}

std::optional<RespuestaPrevia> respuestaPrevia(datos::Conexion& db, const Procedimiento& p, const std::string& empresa,
                                               const std::string& solicitud, HuellaEnCurso& huella,
                                               const nlohmann::json& userId) {
  auto f = db.una("SELECT procedimiento, huella, user_id, resultado FROM solicitudes WHERE empresa_id = ? AND id = ?",
                  {empresa, solicitud});
  if (!f) return std::nullopt;
  const std::string previo = f->texto("procedimiento");
  // A row without an account becomes JSON null, which equals the null userId of an anonymous call.
  const nlohmann::json dueno = f->nulo("user_id") ? nlohmann::json() : nlohmann::json(f->texto("user_id"));
  bool aceptable = dueno == userId;
  if (aceptable) {
    if (previo == p.nombre) {
      // With huellaLibre the fingerprint is not asked for here, so no comparison waits on it.
      aceptable = p.huellaLibre || f->texto("huella") == huella.valor();
    } else {
      const Procedimiento* otro = buscarProcedimiento(previo);
      // Two procedures without a family both hold an empty text; the empty test keeps them from
      // counting as relatives. A stored name that is no longer registered is refused too.
      aceptable = !p.familia.empty() && otro && otro->familia == p.familia;
    }
  }
  if (!aceptable) throw Rechazo(SOLICITUD_CON_OTROS_DATOS);
  return RespuestaPrevia{previo, f->json("resultado")};
}

void guardarRespuesta(datos::Conexion& db, const std::string& empresa, const std::string& solicitud,
                      const std::string& procedimiento, const std::string& huella, const nlohmann::json& userId,
                      const nlohmann::json& resultado, const std::string& instante) {
  db.ejecutar(
      "INSERT INTO solicitudes (empresa_id, id, procedimiento, user_id, huella, resultado, creado_en) "
      "VALUES (?,?,?,?,?,?,?)",
      {empresa, solicitud, procedimiento, userId, huella, resultado.dump(), instante});
}

}  // namespace nube
