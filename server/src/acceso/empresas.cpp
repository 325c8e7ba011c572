/*
 * Creates businesses and their members, and derives the readable codes and user names they need
 * from free text. Both derivations share one folding step that leaves lowercase ASCII letters,
 * digits and single separators. Finding a free code only reads; the code is taken when the
 * business row is inserted.
 */
#include "acceso/empresas.hpp"

#include "comun/cripto.hpp"
#include "comun/error.hpp"
#include "comun/texto.hpp"

namespace nube {

namespace {

// Latin letters with marks become their base letter; other characters stay as they are.
char32_t sinMarca(char32_t c) {
  // The two strings are parallel: the position in con picks the letter in sin, so an addition must
  // go at the same place in both.
  static const std::u32string con = U"ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÑñÇçÝýÿ";
  static const std::string sin = "AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuNnCcYyy";
  auto p = con.find(c);
  return p == std::u32string::npos ? c : static_cast<char32_t>(sin[p]);
}

std::string plegar(const std::string& texto, char separador, std::size_t maximo) {
  std::string r;
  bool pendiente = false;
  for (char32_t c : nucleo::puntosDeCodigo(texto)) {
    c = sinMarca(c);
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    bool valido = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!valido) {
      // A separator is only noted here and written before the next valid character, so runs
      // collapse and none leads or trails: "¡Café  Ñandú!" with '-' gives "cafe-nandu".
      pendiente = !r.empty();
      continue;
    }
    if (pendiente) r += separador;
    pendiente = false;
    r += static_cast<char>(c);
  }
  // The cut can leave a separator at the end, hence the trim after it. The text is plain ASCII by
  // now, so no character is split.
  if (r.size() > maximo) r.resize(maximo);
  while (!r.empty() && r.back() == separador) r.pop_back();
  return r;
}

Json opcional(const std::optional<std::string>& t) { return t ? Json(*t) : Json(); }

}  // namespace

bool esCodigoReservado(const std::string& c) {
  for (const char* r : {"demo", "admin", "administrador", "soporte", "sistema", "prueba", "test", "api", "www"})
    if (c == r) return true;
  return false;
}

std::string codigoParaNombre(const std::string& nombre) {
  std::string c = plegar(nombre, '-', 24);
  return c.size() < 3 ? "negocio" : c;
}

std::string codigoLibre(datos::Conexion& db, const std::string& nombre) {
  const std::string base = codigoParaNombre(nombre);
  // "Demo" folds to a reserved code, so the first candidate is "demo-2". The suffix comes on top
  // of the 24-character limit.
  for (int n = 1;; ++n) {
    std::string c = n == 1 ? base : base + "-" + std::to_string(n);
    if (esCodigoReservado(c)) continue;
    if (db.valor("SELECT count(*) FROM empresas WHERE codigo = ?", {c}).get<std::int64_t>() == 0) return c;
  }
}

std::string usuarioDeCorreo(const std::string& correo) {
  // Without an '@' the whole text is used, because substr accepts npos as a length.
  std::string local = correo.substr(0, correo.find('@'));
  std::string u = plegar(local, '.', 40);
  return u.size() < 2 ? "admin" : u;
}

std::string crearEmpresa(datos::Conexion& db, const Ajustes& a, const NuevaEmpresa& e, const std::string& instante) {
  std::string id = uuidNuevo();
  db.ejecutar(
      "INSERT INTO empresas (id, codigo, nombre, zona_horaria, es_demo, dueno_cuenta_id, creado_en, actualizado_en) "
      "VALUES (?,?,?,?,?,?,?,?)",
      {id, e.codigo, e.nombre, a.zona_horaria_por_omision, e.esDemo ? 1 : 0, e.duenoId, instante, instante});
  // The first ten characters of the instant are its date. The caller's transaction must cover both
  // inserts, or a failure here would leave a business without a period.
  db.ejecutar("INSERT INTO empresa_periodos (empresa_id, desde, periodo_inicio, cierre_hora) VALUES (?, ?, 4, '21:00')",
              {id, instante.substr(0, 10)});
  return id;
}

void crearMiembro(datos::Conexion& db, const NuevoMiembro& m, const std::string& instante) {
  // The inner dump makes the list JSON text and the outer Json passes it as a string. No list
  // gives NULL, while an empty one is stored as "[]".
  Json permisos = m.permisos ? Json(Json(*m.permisos).dump()) : Json();
  db.ejecutar(
      "INSERT INTO miembros (empresa_id, user_id, usuario, nombre_completo, rol, estado, permisos, creado_por, creado_en, "
      "actualizado_en) VALUES (?,?,?,?,?,'activo',?,?,?,?)",
      {m.empresaId, m.userId, m.usuario, opcional(m.nombreCompleto), m.rol, permisos, opcional(m.creadoPor), instante,
       instante});
}

}  // namespace nube
