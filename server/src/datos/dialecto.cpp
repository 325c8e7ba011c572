#include "datos/dialecto.hpp"

namespace nube::datos::dialecto {

std::string lista(Motor m, Elementos tipo) {
  if (m == Motor::sqlite) return "json_each(?)";
  if (tipo == Elementos::enteros) return "enteros_de(CAST(? AS json))";  // made by the first migration
  return "json_array_elements_text(CAST(? AS json))";
}

std::string arregloAgregado(Motor m, std::string_view expr) {
  if (m == Motor::sqlite) return "json_group_array(" + std::string(expr) + ")";
  return "COALESCE(json_agg(" + std::string(expr) + "), CAST('[]' AS json))";
}

std::string arreglo(Motor m, std::string_view elementos) {
  return (m == Motor::sqlite ? "json_array(" : "json_build_array(") + std::string(elementos) + ")";
}

std::string objeto(Motor m, std::string_view pares) {
  return (m == Motor::sqlite ? "json_object(" : "json_build_object(") + std::string(pares) + ")";
}

std::string comoJson(Motor m, std::string_view expr) {
  if (m == Motor::sqlite) return "json(" + std::string(expr) + ")";
  return "CAST(" + std::string(expr) + " AS json)";
}

std::string campoJson(Motor m, std::string_view expr, bool comoTexto) {
  if (m == Motor::sqlite) {
    if (comoTexto) return "CAST((" + std::string(expr) + " ->> ?) AS TEXT)";
    return "json(" + std::string(expr) + " -> ?)";
  }
  return "(CAST(" + std::string(expr) + " AS json) " + (comoTexto ? "->>" : "->") + " CAST(? AS TEXT))";
}

std::string mayor(Motor m, std::string_view a, std::string_view b) {
  return (m == Motor::sqlite ? "max(" : "GREATEST(") + std::string(a) + ", " + std::string(b) + ")";
}

std::string menor(Motor m, std::string_view a, std::string_view b) {
  return (m == Motor::sqlite ? "min(" : "LEAST(") + std::string(a) + ", " + std::string(b) + ")";
}

std::string indice(Motor m, std::string_view nombre) {
  return m == Motor::sqlite ? "INDEXED BY " + std::string(nombre) : std::string();
}

std::string sinIndice(Motor m, std::string_view columna) {
  return (m == Motor::sqlite ? "+" : "") + std::string(columna);
}

std::string_view comoSinMayusculas(Motor m) { return m == Motor::sqlite ? "LIKE" : "ILIKE"; }

bool existeTabla(Conexion& db, std::string_view tabla) {
  if (db.motor() == Motor::sqlite)
    return db.valor("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {std::string(tabla)})
               .get<long long>() > 0;
  return db.valor("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() AND "
                  "table_name = ?",
                  {std::string(tabla)})
             .get<long long>() > 0;
}

std::vector<std::string> columnasDe(Conexion& db, std::string_view tabla) {
  std::vector<std::string> c;
  if (db.motor() == Motor::sqlite) {
    for (const auto& f : db.consultar("SELECT name FROM pragma_table_info(?)", {std::string(tabla)}))
      c.push_back(f.texto("name"));
  } else {
    for (const auto& f : db.consultar("SELECT column_name AS name FROM information_schema.columns WHERE table_schema = "
                                      "current_schema() AND table_name = ? ORDER BY ordinal_position",
                                      {std::string(tabla)}))
      c.push_back(f.texto("name"));
  }
  return c;
}

}  // namespace nube::datos::dialecto
