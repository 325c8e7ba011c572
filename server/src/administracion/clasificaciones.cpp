// clasificaciones_lista, clasificacion_guardar and clasificacion_borrar: the client groups
// of the "Clasific." tab. Clients of a deleted classification count as "General" again.
#include "comun/texto.hpp"
#include "libro/cuenta.hpp"
#include "lenguaje/normalizar.hpp"
#include "rpc/registro.hpp"

#include <algorithm>

namespace nube::administracion {
namespace {

using Json = nlohmann::json;

// Trimmed, with every run of blanks inside made one space.
std::string nombreLimpio(const std::string& t) {
  // A blank is only remembered, and is written as one space when the next visible character
  // arrives. "Ruta \t Norte" becomes "Ruta Norte".
  std::string r;
  bool blanco = false;
  for (char c : nucleo::recortar(t)) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blanco = true;
      continue;
    }
    if (blanco && !r.empty()) r += ' ';
    blanco = false;
    r += c;
  }
  return r;
}

const RegistroDeProcedimiento clasificacionesLista{{
    .nombre = "clasificaciones_lista",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = Requisito::miembro(),
    .cuerpo =
        [](Llamada& ll) -> Json {
          // The sort key travels beside the JSON so that it is computed once per row and does not
          // reach the answer.
          struct Fila {
            std::string clave;
            Json j;
          };
          std::vector<Fila> filas;
          // Counting in a subquery keeps classifications without clients in the list, with 0.
          for (const auto& f : ll.db.consultar(
                   "SELECT k.id, k.nombre, (SELECT COUNT(*) FROM clientes c WHERE c.empresa_id = k.empresa_id AND "
                   "c.clasificacion_id = k.id) AS clientes FROM clasificaciones k WHERE k.empresa_id = ?",
                   {ll.empresa()}))
            filas.push_back({nucleo::simplificarTexto(f.texto("nombre")),
                             {{"id", f.entero("id")}, {"nombre", f.texto("nombre")}, {"clientes", f.entero("clientes")}}});
          // By name as a reader sorts it: case and accents aside.
          std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
            // Names with the same key fall back to their exact spelling, so the order does not
            // depend on how the rows were read.
            return a.clave != b.clave ? a.clave < b.clave : a.j["nombre"] < b.j["nombre"];
          });
          Json r = Json::array();
          for (auto& f : filas) r.push_back(std::move(f.j));
          return r;
        },
}};

const RegistroDeProcedimiento clasificacionGuardar{{
    .nombre = "clasificacion_guardar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_id", TipoParametro::entero, false}, {"p_nombre", TipoParametro::texto}},
    .requisito = Requisito::administrador(),
    .escribe = true,
    .cuerpo =
        [](Llamada& ll) -> Json {
          // Cleaned before the checks, so a name of blanks is refused as empty and the length
          // limit applies to what will be stored.
          const std::string nombre = nombreLimpio(ll.texto("p_nombre"));
          if (nombre.empty()) throw Rechazo("Escribe el nombre de la clasificación.");
          // Length is counted in UTF-16 units, not bytes: "ñ" counts as one although it takes two
          // bytes in UTF-8, while most emoji count as two.
          if (nucleo::largoUtf16(nombre) > 60) throw Rechazo("El nombre de la clasificación lleva máximo 60 letras.");
          std::optional<std::string> anterior;
          // An id means a rename and its absence a new classification. From here on, anterior is
          // set exactly when an existing row is being renamed.
          if (ll.tiene("p_id")) {
            auto f = ll.db.una("SELECT nombre FROM clasificaciones WHERE empresa_id = ? AND id = ?", {ll.empresa(), ll.entero("p_id")});
            if (!f) throw Rechazo("Esa clasificación ya no existe.");
            anterior = f->texto("nombre");
            // Saving the same name again answers with the id and leaves both the row and the
            // activity log alone.
            if (*anterior == nombre) return Json{{"id", ll.entero("p_id")}};
          }
          const std::string clave = nucleo::simplificarTexto(nombre);
          // Compared in code because the match is on the simplified key, which the table does not
          // supply: "Zona Sur" and "zona sur" clash. The row being renamed is left out, so
          // changing just the capitals of its own name is allowed.
          for (const auto& f : ll.db.consultar("SELECT id, nombre FROM clasificaciones WHERE empresa_id = ?", {ll.empresa()}))
            if ((!ll.tiene("p_id") || f.entero("id") != ll.entero("p_id")) && nucleo::simplificarTexto(f.texto("nombre")) == clave)
              throw Rechazo("Ya existe una clasificación con ese nombre.");
          if (anterior) {
            const long long id = ll.entero("p_id");
            // The id is paired with the business in each of these statements, since ids are handed
            // out per business and are not enough alone to pick a row.
            ll.db.ejecutar("UPDATE clasificaciones SET nombre = ? WHERE empresa_id = ? AND id = ?", {nombre, ll.empresa(), id});
            ll.auditar({.entidad = "clasificacion", .entidadId = id, .accion = "renombrar", .antes = {{"nombre", *anterior}},
                        .despues = {{"nombre", nombre}}});
            return Json{{"id", id}};
          }
          // Unlike invitations, the id is obtained before the insert and written explicitly, so
          // the same value serves the row, the log entry and the answer.
          const long long id = libro::siguienteId(ll.db, ll.empresa(), "clasificaciones");
          ll.db.ejecutar("INSERT INTO clasificaciones (empresa_id, id, nombre) VALUES (?, ?, ?)", {ll.empresa(), id, nombre});
          ll.auditar({.entidad = "clasificacion", .entidadId = id, .accion = "crear", .despues = {{"nombre", nombre}}});
          return Json{{"id", id}};
        },
}};

const RegistroDeProcedimiento clasificacionBorrar{{
    .nombre = "clasificacion_borrar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_id", TipoParametro::entero}},
    .requisito = Requisito::administrador(),
    .escribe = true,
    .cuerpo =
        [](Llamada& ll) -> Json {
          const long long id = ll.entero("p_id");
          auto f = ll.db.una("SELECT nombre FROM clasificaciones WHERE empresa_id = ? AND id = ?", {ll.empresa(), id});
          // Already gone: a retry after a lost answer succeeds without a change.
          if (!f) return Json{{"ok", true}};
          // Clients are released before the row is deleted, so none is left pointing at a
          // classification that is gone. The number of rows changed is kept for the log.
          const long long clientes = ll.db.ejecutar(
              "UPDATE clientes SET clasificacion_id = NULL, actualizado_en = ? WHERE empresa_id = ? AND clasificacion_id = ?",
              {ll.instante, ll.empresa(), id});
          ll.db.ejecutar("DELETE FROM clasificaciones WHERE empresa_id = ? AND id = ?", {ll.empresa(), id});
          // The log keeps the name and how many clients were released, because neither can be read
          // from the tables afterwards.
          ll.auditar({.entidad = "clasificacion", .entidadId = id, .accion = "borrar",
                      .antes = {{"nombre", f->texto("nombre")}, {"clientes", clientes}}});
          return Json{{"ok", true}};
        },
}};

}  // namespace
}  // namespace nube::administracion
