// usuarios_lista and usuarios_guardar: the members of a business with their role,
// permissions, access and devices, and the administrator's changes to them.
#include "administracion/permisos.hpp"
#include "auth/cuentas.hpp"
#include "comun/texto.hpp"
#include "rpc/registro.hpp"

namespace nube::administracion {
namespace {

using Json = nlohmann::json;

// Reads the stored permissions as a list. Anything that is not a JSON array, such as null, becomes
// an empty list, so the listing and the comparison in usuarios_guardar can both count on an array.
Json permisosDe(const datos::Fila& f) {
  Json p = f.json("permisos");
  return p.is_array() ? p : Json::array();
}

const RegistroDeProcedimiento usuariosLista{{
    .nombre = "usuarios_lista",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = Requisito::administrador(),
    .cuerpo =
        [](Llamada& ll) -> Json {
          Json catalogo = Json::array();
          for (const auto& p : nucleo::catalogoPermisos())
            catalogo.push_back({{"clave", p.clave}, {"descripcion", p.etiqueta}, {"cajero_por_defecto", p.cajeroPorDefecto}});
          Json usuarios = Json::array();
          // Each comparison in ORDER BY gives 1 or 0, so DESC puts the matches first: active
          // members, then administrators within each group, then usernames without regard to case.
          // The inner join leaves out a member with no account row.
          for (const auto& f : ll.db.consultar(
                   "SELECT m.user_id, m.usuario, m.nombre_completo, m.rol, m.estado, m.permisos, m.ultimo_acceso, c.tipo "
                   "FROM miembros m JOIN cuentas c ON c.id = m.user_id WHERE m.empresa_id = ? "
                   "ORDER BY m.estado = 'activo' DESC, m.rol = 'administrador' DESC, lower(m.usuario)",
                   {ll.empresa()})) {
            Json versiones = Json::array();
            // Runs once per member. "reportada_en IS NULL" is 0 for a device that has reported its
            // version, so those come first, newest report on top, and visto_en orders the rest.
            for (const auto& e : ll.db.consultar(
                     "SELECT equipo_id, plataforma, version, build, nombre, reportada_en FROM equipos_miembro "
                     "WHERE empresa_id = ? AND user_id = ? ORDER BY reportada_en IS NULL, reportada_en DESC, visto_en DESC",
                     {ll.empresa(), f.texto("user_id")}))
              versiones.push_back({{"equipo_id", e["equipo_id"]}, {"plataforma", e["plataforma"]}, {"version", e["version"]},
                                   {"build", e["build"]}, {"nombre", e["nombre"]}, {"reportada_en", e["reportada_en"]}});
            // "acceso" has two values: an account of type "codigo" keeps that name and every other
            // type is shown as "correo". "soy_yo" marks the row of the caller.
            usuarios.push_back({{"user_id", f["user_id"]},
                                {"usuario", f["usuario"]},
                                {"nombre_completo", f["nombre_completo"]},
                                {"rol", f["rol"]},
                                {"estado", f["estado"]},
                                {"permisos", permisosDe(f)},
                                {"acceso", f.texto("tipo") == "codigo" ? "codigo" : "correo"},
                                {"soy_yo", f.texto("user_id") == ll.userId()},
                                {"ultimo_acceso", f["ultimo_acceso"]},
                                {"versiones_app", versiones}});
          }
          return Json{{"codigo", ll.db.valor("SELECT codigo FROM empresas WHERE id = ?", {ll.empresa()})},
                      {"catalogo", catalogo},
                      {"usuarios", usuarios}};
        },
}};

const RegistroDeProcedimiento usuariosGuardar{{
    .nombre = "usuarios_guardar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_user", TipoParametro::uuid},
                   {"p_nombre", TipoParametro::texto, false},
                   {"p_rol", TipoParametro::texto},
                   {"p_estado", TipoParametro::texto},
                   {"p_permisos", TipoParametro::lista}},
    .requisito = Requisito::administrador(),
    .escribe = true,
    .cuerpo =
        [](Llamada& ll) -> Json {
          const std::string objetivo = ll.texto("p_user");
          // Searched by business and user together, so a member of another business is refused as
          // not belonging. The row keeps the values from before the save, which the checks, the
          // comparison and the audit below all rely on.
          auto m = ll.db.una(
              "SELECT m.usuario, m.nombre_completo, m.rol, m.estado, m.permisos, c.tipo FROM miembros m "
              "JOIN cuentas c ON c.id = m.user_id WHERE m.empresa_id = ? AND m.user_id = ?",
              {ll.empresa(), objetivo});
          if (!m) throw Rechazo("Ese usuario no pertenece a la empresa.");
          const std::string rol = ll.texto("p_rol"), estado = ll.texto("p_estado");
          if (rol != "administrador" && rol != "cajero") throw Rechazo("Rol no válido.");
          if (estado != "activo" && estado != "inactivo") throw Rechazo("Estado no válido.");
          Json permisos = Json::array();
          // One unknown or non-string entry refuses the whole save before anything is written.
          // Repeated keys are dropped and the first position is kept: a, b, a is stored as a, b.
          for (const auto& k : ll.p("p_permisos")) {
            if (!k.is_string() || !nucleo::esPermisoConocido(k.get<std::string>()))
              throw Rechazo("Permiso desconocido: " + (k.is_string() ? k.get<std::string>() : k.dump()) + ".");
            if (std::find(permisos.begin(), permisos.end(), k) == permisos.end()) permisos.push_back(k);
          }
          // A name that is omitted, or blank after trimming, stays null, and the update then
          // clears the stored name. The length is counted in UTF-16 units after trimming, so 150
          // pass, 151 are refused, and a character outside the basic plane counts as two.
          Json nombre = nullptr;
          if (auto n = ll.textoOpcional("p_nombre")) {
            std::string t = nucleo::recortar(*n);
            if (nucleo::largoUtf16(t) > 150) throw Rechazo("El nombre lleva máximo 150 letras.");
            if (!t.empty()) nombre = t;
          }

          // An administrator counts only while active, so a change of role and a deactivation both
          // turn this from true to false and bring in the checks on the last administrator and on
          // the owner. Demoting an administrator who is already inactive triggers neither.
          const bool eraAdministradorActivo = m->texto("rol") == "administrador" && m->texto("estado") == "activo";
          const bool seraAdministradorActivo = rol == "administrador" && estado == "activo";
          // Counted inside this transaction, so two administrators demoting each other at
          // the same time cannot leave the business without one.
          if (eraAdministradorActivo && !seraAdministradorActivo &&
              ll.db.valor("SELECT COUNT(*) FROM miembros WHERE empresa_id = ? AND rol = 'administrador' AND "
                          "estado = 'activo' AND user_id <> ?",
                          {ll.empresa(), objetivo})
                      .get<long long>() == 0)
            throw Rechazo("La empresa debe tener al menos un administrador activo.");
          // Callers may still change their own name and permissions here; just the role and the
          // state are closed to them.
          if (objetivo == ll.userId() && (rol != m->texto("rol") || estado != m->texto("estado")))
            throw Rechazo("No puedes cambiar tu propio rol ni desactivarte.");
          // The owner is compared as a JSON value, so a business whose dueno_cuenta_id is null
          // matches nobody and the change goes on.
          if (eraAdministradorActivo && !seraAdministradorActivo &&
              ll.db.valor("SELECT dueno_cuenta_id FROM empresas WHERE id = ?", {ll.empresa()}) == Json(objetivo))
            throw Rechazo("No se puede quitar el acceso ni el rol al dueño de la empresa.");

          // Both objects receive just the fields that differ, so the audit entry shows what
          // changed and an empty despues means there is nothing to save.
          Json antes = Json::object(), despues = Json::object();
          auto comparar = [&](const char* campo, const Json& viejo, const Json& nuevo) {
            if (viejo == nuevo) return;
            antes[campo] = viejo;
            despues[campo] = nuevo;
          };
          comparar("nombre_completo", m->operator[]("nombre_completo"), nombre);
          comparar("rol", m->texto("rol"), rol);
          comparar("estado", m->texto("estado"), estado);
          // JSON arrays are equal only when their order is equal too, so the same permissions sent
          // in another order count as a change and are saved and audited.
          comparar("permisos", permisosDe(*m), permisos);
          // Saving the same values again succeeds without touching actualizado_en or adding an
          // audit entry.
          if (despues.empty()) return Json{{"ok", true}};

          ll.db.ejecutar("UPDATE miembros SET nombre_completo = ?, rol = ?, estado = ?, permisos = ?, actualizado_en = ? "
                         "WHERE empresa_id = ? AND user_id = ?",
                         {nombre, rol, estado, permisos.dump(), ll.instante, ll.empresa(), objetivo});
          // A collaborator's account serves only this business: switching it off signs it out.
          if (estado == "inactivo" && m->texto("estado") != "inactivo" && m->texto("tipo") == "codigo")
            terminarSesiones(ll.db, objetivo, ll.instante, std::nullopt);
          // Added after the test for an empty despues, because the username is there to identify
          // the member in the audit and must not count as a change by itself.
          despues["usuario"] = m->texto("usuario");
          // A change of state decides the action even when other fields change with it: renaming
          // and switching off in one save is recorded as "desactivar", with both fields in the
          // entry.
          const std::string accion = !despues.contains("estado") ? "editar" : estado == "activo" ? "activar" : "desactivar";
          ll.auditar({.entidad = "usuario", .entidadId = objetivo, .accion = accion, .antes = antes, .despues = despues});
          return Json{{"ok", true}};
        },
}};

}  // namespace
}  // namespace nube::administracion
