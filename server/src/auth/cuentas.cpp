/*
 * Creates accounts, changes passwords and ends sessions, each with a single statement on the
 * caller's connection and at the caller's instant. Both password writers hash the text exactly as
 * received, with the cost taken from the settings. Changing a password leaves the sessions alone;
 * ending them takes a separate call to terminarSesiones.
 */
#include "auth/cuentas.hpp"

#include "comun/cripto.hpp"
#include "comun/error.hpp"
#include "comun/texto.hpp"
#include "identidad/acceso.hpp"

namespace nube {

namespace {
CostoDeClave costo(const Ajustes& a) { return {a.argon2_memoria_kib, a.argon2_pasadas}; }
Json opcional(const std::optional<std::string>& t) { return t ? Json(*t) : Json(); }
}  // namespace

std::string crearCuenta(datos::Conexion& db, const Ajustes& a, const NuevaCuenta& c, const std::string& instante) {
  std::string id = uuidNuevo();
  // An account without a password gets a null hash, not the hash of an empty text.
  Json hash = c.contrasena ? Json(hashDeContrasena(*c.contrasena, costo(a))) : Json();
  db.ejecutar(
      "INSERT INTO cuentas (id, correo, tipo, clave_hash, correo_confirmado_en, nombre, creado_en, actualizado_en) "
      "VALUES (?,?,?,?,?,?,?,?)",
      {id, nucleo::minusculas(nucleo::recortar(c.correo)), c.tipo, hash, c.confirmada ? Json(instante) : Json(),
       opcional(c.nombre), instante, instante});
  return id;
}

void fijarContrasena(datos::Conexion& db, const Ajustes& a, const std::string& cuentaId, const std::string& contrasena,
                     const std::string& instante) {
  db.ejecutar("UPDATE cuentas SET clave_hash = ?, actualizado_en = ? WHERE id = ?",
              {hashDeContrasena(contrasena, costo(a)), instante, cuentaId});
}

std::string contrasenaComoLaEnviaElIngreso(const std::string& tecleada) { return nucleo::contrasenaParaServicio(tecleada); }

void terminarSesiones(datos::Conexion& db, const std::string& cuentaId, const std::string& instante,
                      const std::optional<std::string>& excepto) {
  // Sessions that had already ended keep their first terminado_en.
  db.ejecutar("UPDATE sesiones SET terminado_en = ? WHERE cuenta_id = ? AND terminado_en IS NULL AND id <> ?",
              {instante, cuentaId, excepto ? *excepto : std::string()});
}

bool esCorreoDeAcceso(const Ajustes& a, const std::string& correo) {
  std::string c = nucleo::minusculas(nucleo::recortar(correo));
  std::string sufijo = "@" + nucleo::minusculas(a.dominio_acceso);
  return c.size() > sufijo.size() && c.compare(c.size() - sufijo.size(), sufijo.size(), sufijo) == 0;
}

}  // namespace nube
