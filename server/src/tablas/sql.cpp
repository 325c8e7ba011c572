/*
 * Turns a Plan into one SELECT for SQLite or PostgreSQL that answers each row as a JSON object in
 * the column fila, and into a matching count. Table and column names are looked up in the registry
 * before they enter the text; values go into Constructor::parametros and appear as ?. The markers
 * have no numbers, so parameters must be appended in the order their markers stand in the text:
 * selection, row rule, filters, order, limit, offset. Embedded tables become nested subqueries,
 * built by objeto and incrustado calling each other on one shared Constructor.
 */
#include "tablas/sql.hpp"

#include "tablas/centavos.hpp"

#include "calendario/fechas.hpp"
#include "comun/cripto.hpp"
#include "comun/error.hpp"
#include "comun/texto.hpp"
#include "datos/dialecto.hpp"

#include <cmath>

namespace nube {

namespace {

using nlohmann::json;

// A pair is two arguments, so 63 pairs make 126, the most that fit under 127.
constexpr std::size_t PARES_MAXIMOS = 63;

const TablaExpuesta& tablaOFalla(const std::string& nombre) {
  const TablaExpuesta* t = tablaExpuesta(nombre);
  if (!t) throw ErrorServicio(404, "PGRST205", "Could not find the table 'public." + nombre + "' in the schema cache");
  return *t;
}

const Columna& columnaOFalla(const TablaExpuesta& t, const std::string& nombre) {
  const Columna* c = columnaDe(t, nombre);
  if (!c) throw ErrorServicio(400, "42703", "column " + t.nombre + "." + nombre + " does not exist");
  return *c;
}

// A JSON path (col->key) reads only JSON columns; on any other column the engine would fail
// on the stored text, so it is refused the way PostgreSQL refuses "text -> unknown".
const Columna& columnaDeReferencia(const TablaExpuesta& t, const Referencia& r) {
  const Columna& c = columnaOFalla(t, r.columna);
  if (!r.ruta.empty() && c.tipo != TipoColumna::json)
    throw ErrorServicio(400, "42883", "operator does not exist: " + t.nombre + "." + c.nombre + " -> unknown", nullptr,
                        "Only JSON columns accept a path.");
  return c;
}

// A relation counts only if its target is registered as well, so incrustado can fetch that table
// without failing.
const Relacion& relacionOFalla(const TablaExpuesta& t, const std::string& otra) {
  for (const auto& r : t.relaciones)
    if (r.tabla == otra && tablaExpuesta(otra)) return r;
  throw ErrorServicio(400, "PGRST200",
                      "Could not find a relationship between '" + t.nombre + "' and '" + otra + "' in the schema cache");
}

// Builds one statement; aliases t0, t1… are generated, never taken from the request.
class Constructor {
 public:
  Constructor(const Contexto& ctx, datos::Motor motor) : ctx_(ctx), m_(motor) {}
  std::vector<json> parametros;

  // The counter runs through the whole statement, so a table embedded in itself, or twice, gets a
  // new alias each time.
  std::string alias() { return "t" + std::to_string(siguiente_++); }

  std::string visibilidad(const TablaExpuesta& t, const std::string& a) {
    if (!t.visibles) return "1 = 0";  // a table without a row rule shows nothing
    CondicionSql c = t.visibles(ctx_);
    std::string sql;
    // Copies the condition and swaps the two placeholders; the extra step over i skips the rest of
    // a placeholder. With alias t1, {t}.empresa_id becomes t1.empresa_id.
    for (std::size_t i = 0; i < c.sql.size(); ++i) {
      if (c.sql.compare(i, 3, "{t}") == 0) {
        sql += a;
        i += 2;
      } else if (c.sql.compare(i, 8, "{textos}") == 0) {
        sql += datos::dialecto::lista(m_, datos::dialecto::Elementos::textos);
        i += 7;
      } else {
        sql += c.sql[i];
      }
    }
    // These land at the current end of parametros, so the caller must place the returned text
    // after the markers already bound. The parentheses below keep an OR in a rule from reaching
    // past it.
    parametros.insert(parametros.end(), c.parametros.begin(), c.parametros.end());
    return "(" + sql + ")";
  }

  // Keys are [A-Za-z0-9_] (checked by the reader): "$.a.b" for SQLite, "{a,b}" for PostgreSQL.
  std::string rutaJson(const Referencia& r) {
    // For keys a and b the SQLite text grows from $ to $.a.b; the PostgreSQL one starts empty,
    // becomes a.b, then {a,b}. Swapping each dot works because keys hold none.
    std::string p = m_ == datos::Motor::sqlite ? "$" : "";
    for (const auto& k : r.ruta) p += (m_ == datos::Motor::sqlite || !p.empty() ? "." : "") + k;
    if (m_ == datos::Motor::postgres) {
      for (char& ch : p)
        if (ch == '.') ch = ',';
      p = "{" + p + "}";
    }
    return p;
  }
  // The expression reading the bound path (rutaJson) from a column holding JSON text.
  std::string enRuta(const std::string& col, bool comoTexto) {
    if (m_ == datos::Motor::sqlite) return "(" + col + (comoTexto ? " ->> ?)" : " -> ?)");
    return "(CAST(" + col + " AS json) " + (comoTexto ? "#>>" : "#>") + " CAST(? AS TEXT[]))";
  }

  // The value a column (or a JSON path in it) answers with.
  std::string salida(const TablaExpuesta& t, const std::string& a, const Referencia& r) {
    const Columna& c = columnaDeReferencia(t, r);
    std::string col = a + "." + c.nombre;
    if (!r.ruta.empty()) {
      parametros.push_back(rutaJson(r));
      if (r.rutaComoTexto) return "CAST(" + enRuta(col, true) + " AS TEXT)";
      // json() marks the value as JSON for SQLite, so that json_object nests it rather than
      // quoting it as a string.
      return m_ == datos::Motor::sqlite ? "json" + enRuta(col, false) : enRuta(col, false);
    }
    const bool sqlite = m_ == datos::Motor::sqlite;
    switch (c.tipo) {
      case TipoColumna::dinero:
        // Whole amounts take the integer branch: 1000 cents answer 10, 1050 answer 10.5. Dividing
        // by 100.0, or casting first, is needed since integer division would drop the cents. NULL
        // falls to ELSE and stays NULL.
        return "(CASE WHEN " + col + " % 100 = 0 THEN " + col + " / 100 ELSE " +
               (sqlite ? col + " / 100.0" : "CAST(" + col + " AS DOUBLE PRECISION) / 100") + " END)";
      case TipoColumna::booleano:
        // NULL is tested first, or it would fall to ELSE and answer false. PostgreSQL needs the
        // comparison with 0, as its WHEN takes a boolean and not an integer.
        return datos::dialecto::comoJson(m_, "CASE WHEN " + col + " IS NULL THEN 'null' WHEN " + col +
                                                 (sqlite ? "" : " <> 0") + " THEN 'true' ELSE 'false' END");
      case TipoColumna::json: return datos::dialecto::comoJson(m_, col);
      case TipoColumna::libre:
        // SQLite keeps a number bound to an untyped column a number; PostgreSQL holds it as text.
        if (sqlite) return col;
        // 18 digits at most, so the cast to BIGINT, whose limit has 19, cannot overflow; longer
        // numbers answer as text.
        return "(CASE WHEN " + col + " ~ '^-?[0-9]{1,18}$' THEN to_json(CAST(" + col + " AS BIGINT)) ELSE to_json(" +
               col + ") END)";
      default: return col;
    }
  }

  std::string clave(const std::string& k) {
    parametros.push_back(k);
    return marcaDeClave();
  }
  // PostgreSQL cannot infer the type of a key given to json_build_object.
  std::string marcaDeClave() const { return m_ == datos::Motor::sqlite ? "?" : "CAST(? AS TEXT)"; }

  std::string objeto(const TablaExpuesta& t, const std::string& a, const std::vector<ItemSeleccion>& items) {
    std::vector<ItemSeleccion> todos = items;
    if (todos.empty()) todos.push_back({ItemSeleccion::Clase::todas});
    // The engine takes at most 127 arguments per function: a key and a value each.
    std::size_t pares = 0;
    // A * counts as all the table's columns. The limit is per object: an embed costs its parent
    // one pair and is counted on its own when built.
    for (const auto& it : todos) pares += it.clase == ItemSeleccion::Clase::todas ? t.columnas.size() : 1;
    if (pares > PARES_MAXIMOS)
      throw ErrorServicio(400, "PGRST100", "\"select\" pide demasiadas columnas", nullptr,
                          "Se admiten hasta " + std::to_string(PARES_MAXIMOS) + " columnas por tabla.");
    std::string sql = m_ == datos::Motor::sqlite ? "json_object(" : "json_build_object(";
    bool primero = true;
    auto agregar = [&](const std::string& k, const std::string& v) {
      // The key is bound before the value's own parameters, in text order.
      sql += (primero ? "" : ", ");
      sql += clave(k) + ", " + v;
      primero = false;
    };
    for (const auto& it : todos) {
      if (it.clase == ItemSeleccion::Clase::todas) {
        for (const auto& c : t.columnas) {
          parametros.push_back(c.nombre);
          std::string v = salida(t, a, Referencia{c.nombre, {}, false});
          sql += (primero ? "" : ", ");
          sql += marcaDeClave() + ", " + v;
          primero = false;
        }
      } else if (it.clase == ItemSeleccion::Clase::columna) {
        std::string k = !it.alias.empty() ? it.alias : (it.ref.ruta.empty() ? it.ref.columna : it.ref.ruta.back());
        // Bound before salida runs, since salida may bind a path and the key's marker comes first
        // in the text.
        parametros.push_back(k);
        std::string v = salida(t, a, it.ref);
        sql += (primero ? "" : ", ");
        sql += marcaDeClave() + ", " + v;
        primero = false;
      } else {
        std::string k = it.alias.empty() ? it.tabla : it.alias;
        parametros.push_back(k);
        std::string v = incrustado(t, a, it);
        sql += (primero ? "" : ", ");
        sql += marcaDeClave() + ", " + v;
        primero = false;
      }
    }
    (void)agregar;
    return sql + ")";
  }

  // Builds a correlated subquery for one embed. The child's object is built first and its row rule
  // after it, matching the SELECT list and the WHERE. Because the child's own rule applies here
  // too, a related row the caller may not see answers as null, or is absent from the array.
  std::string incrustado(const TablaExpuesta& padre, const std::string& aPadre, const ItemSeleccion& it) {
    const Relacion& rel = relacionOFalla(padre, it.tabla);
    const TablaExpuesta& hija = tablaOFalla(it.tabla);
    std::string a = alias();
    std::string obj = objeto(hija, a, it.hijos);
    std::string donde;
    for (const auto& [local, remota] : rel.columnas) {
      columnaOFalla(padre, local);
      columnaOFalla(hija, remota);
      donde += (donde.empty() ? "" : " AND ") + a + "." + remota + " = " + aPadre + "." + local;
    }
    donde += " AND " + visibilidad(hija, a);
    if (rel.aMuchos)
      return datos::dialecto::comoJson(m_, "(SELECT " + datos::dialecto::arregloAgregado(m_, obj) + " FROM " +
                                               hija.sqlTabla + " AS " + a + " WHERE " + donde + ")");
    // LIMIT 1 keeps this a single value even if several rows match; with no match the subquery
    // gives NULL.
    return datos::dialecto::comoJson(m_, "(SELECT " + obj + " FROM " + hija.sqlTabla + " AS " + a + " WHERE " + donde +
                                             " LIMIT 1)");
  }

  // A filter value read for the column's type; a value of the wrong form is 22P02.
  json valor(const Columna& c, const Referencia& r, const std::string& v) {
    if (!r.ruta.empty()) return v;  // JSON paths compare as text
    auto invalido = [&](const char* tipo) { return valorInvalido(tipo, v); };
    switch (c.tipo) {
      case TipoColumna::entero: {
        // stoll stops at the first character it cannot use, so 12x would pass as 12 without the
        // length check. The throw stands after the try because catch (...) would swallow it.
        std::size_t usados = 0;
        try {
          long long n = std::stoll(v, &usados);
          if (usados == v.size()) return n;
        } catch (...) {}
        throw invalido("bigint");
      }
      case TipoColumna::real: {
        std::size_t usados = 0;
        try {
          double n = std::stod(v, &usados);
          // stod also accepts inf and nan, which are refused here.
          if (usados == v.size() && std::isfinite(n)) return json(n);
        } catch (...) {}
        throw invalido("numeric");
      }
      case TipoColumna::dinero: {
        CentavosLeidos l = centavos(v);
        if (!l.exacto) return nullptr;  // between two cents: equal to no amount
        return l.piso;
      }
      case TipoColumna::booleano:
        if (v == "true" || v == "t" || v == "1") return 1;
        if (v == "false" || v == "f" || v == "0") return 0;
        throw invalido("boolean");
      case TipoColumna::uuid:
        if (!esUuid(v)) throw invalido("uuid");
        return nucleo::minusculas(v);
      case TipoColumna::fecha:
        if (v.size() < 10 || !nucleo::esFechaValida(v.substr(0, 10))) throw invalido("date");
        return v;
      // No value is refused: 42 binds as a number, 42a or one too large for long long as text.
      case TipoColumna::libre: {
        std::size_t usados = 0;
        try {
          long long n = std::stoll(v, &usados);
          if (usados == v.size()) return n;
        } catch (...) {}
        return v;
      }
      default: return v;
    }
  }

  CentavosLeidos centavos(const std::string& v) {
    CentavosLeidos l;
    switch (leerCentavos(v, l)) {
      case LecturaCentavos::valida: return l;
      case LecturaCentavos::fueraDeRango: throw ErrorServicio(400, "22003", "numeric field overflow: \"" + v + "\"");
      case LecturaCentavos::invalida: break;
    }
    throw valorInvalido("numeric", v);
  }

  // A money comparison stays exact when the value falls between two cents.
  std::string comparacionDeDinero(const std::string& col, const std::string& op, const std::string& v) {
    CentavosLeidos l = centavos(v);
    auto con = [&](const char* simbolo, std::int64_t n) {
      parametros.push_back(n);
      return col + simbolo + "?";
    };
    // piso is the floor, so > and <= need no second case: 10.005 gives 1000, and the cents above
    // the value are those above 1000.
    if (op == "gt") return con(" > ", l.piso);
    if (op == "lte") return con(" <= ", l.piso);
    // Between two cents the operator shifts, because piso itself lies below the value. For 10.005,
    // gte must leave out 1000 and lt must keep it, hence > 1000 and <= 1000.
    if (op == "gte") return l.exacto ? con(" >= ", l.piso) : con(" > ", l.piso);
    if (op == "lt") return l.exacto ? con(" < ", l.piso) : con(" <= ", l.piso);
    if (op == "eq") return l.exacto ? con(" = ", l.piso) : "1 = 0";
    return l.exacto ? con(" <> ", l.piso) : col + " IS NOT NULL";  // neq
  }

  // Appends the condition's parameters as it goes and returns its text. Groups recurse and are
  // wrapped in parentheses, so NOT covers the whole group and an OR cannot loosen the row rule
  // that donde puts in front.
  std::string condicion(const TablaExpuesta& t, const std::string& a, const Filtro& f) {
    std::string sql;
    if (f.clase != Filtro::Clase::condicion) {
      const char* union_ = f.clase == Filtro::Clase::y ? " AND " : " OR ";
      for (const auto& h : f.hijos) sql += (sql.empty() ? "" : union_) + condicion(t, a, h);
      sql = "(" + sql + ")";
    } else {
      const Columna& c = columnaDeReferencia(t, f.ref);
      std::string col = a + "." + c.nombre;
      const std::string& op = f.operador;
      // An empty in() matches nothing and binds nothing, not even the path.
      if (op == "in" && f.valores.empty()) return f.negado ? "NOT (1 = 0)" : "1 = 0";
      if (!f.ref.ruta.empty()) {
        // The path's marker stands left of the operator, so it is bound before the value. Filters
        // read a path as text even when it was written with ->.
        parametros.push_back(rutaJson(f.ref));
        col = enRuta(col, true);
      }
      if (op == "is") {
        const std::string& v = f.valores.front();
        if (v == "null" || v == "unknown") sql = col + " IS NULL";
        else if (m_ == datos::Motor::sqlite) sql = col + (v == "true" ? " IS 1" : " IS 0");
        else sql = col + (v == "true" ? " IS NOT DISTINCT FROM 1" : " IS NOT DISTINCT FROM 0");
      } else if (op == "in") {
        std::string lista;
        for (const auto& v : f.valores) {
          json n = valor(c, f.ref, v);
          if (n.is_null()) continue;  // a money value between two cents matches nothing
          parametros.push_back(std::move(n));
          lista += lista.empty() ? "?" : ", ?";
        }
        // Only money values can leave the list empty here, and their columns take no path, so no
        // bound path is left without its marker.
        sql = lista.empty() ? "1 = 0" : col + " IN (" + lista + ")";
      } else if (op == "like" || op == "ilike") {
        std::string patron = f.valores.front();
        for (char& ch : patron)
          if (ch == '*') ch = '%';
        parametros.push_back(patron);
        sql = op == "like" ? col + " LIKE ?" : "lower(" + col + ") LIKE lower(?)";
      } else {
        static const std::vector<std::pair<std::string, std::string>> comparaciones = {
            {"eq", " = "}, {"neq", " <> "}, {"gt", " > "}, {"gte", " >= "}, {"lt", " < "}, {"lte", " <= "}};
        std::string simbolo;
        for (const auto& [o, s] : comparaciones)
          if (o == op) simbolo = s;
        if (c.tipo == TipoColumna::dinero && f.ref.ruta.empty()) {
          sql = comparacionDeDinero(col, op, f.valores.front());
        } else {
          parametros.push_back(valor(c, f.ref, f.valores.front()));
          sql = col + simbolo + "?";
        }
      }
    }
    return f.negado ? "NOT " + sql : sql;
  }

  std::string donde(const TablaExpuesta& t, const std::string& a, const Plan& plan) {
    std::string sql = visibilidad(t, a);
    for (const auto& f : plan.filtros) sql += " AND " + condicion(t, a, f);
    return sql;
  }

 private:
  const Contexto& ctx_;
  datos::Motor m_;
  int siguiente_ = 0;
};

}  // namespace

SqlConsulta sqlDeLectura(const Plan& plan, const Contexto& ctx, datos::Motor motor) {
  const TablaExpuesta& t = tablaOFalla(plan.tabla);
  Constructor k(ctx, motor);
  std::string a = k.alias();
  std::string obj = k.objeto(t, a, plan.seleccion);
  std::string sql = "SELECT " + obj + " AS fila FROM " + t.sqlTabla + " AS " + a + " WHERE " + k.donde(t, a, plan);
  if (!plan.orden.empty()) {
    std::string orden;
    for (const auto& o : plan.orden) {
      const Columna& c = columnaDeReferencia(t, o.ref);
      std::string expr = a + "." + c.nombre;
      if (!o.ref.ruta.empty()) {
        k.parametros.push_back(k.rutaJson(o.ref));
        expr = k.enRuta(expr, true);
      }
      // Written out in each case because SQLite by itself puts nulls first when ascending; without
      // a modifier, asc gives last and desc first.
      bool nulosPrimero = o.nulosPrimero.value_or(o.descendente);
      orden += (orden.empty() ? "" : ", ") + expr + (o.descendente ? " DESC" : " ASC") +
               (nulosPrimero ? " NULLS FIRST" : " NULLS LAST");
    }
    sql += " ORDER BY " + orden;
  }
  // A request may lower the row count but not raise it above FILAS_MAXIMAS.
  std::int64_t limite = std::min(plan.limite.value_or(FILAS_MAXIMAS), FILAS_MAXIMAS);
  sql += " LIMIT ? OFFSET ?";
  k.parametros.push_back(limite);
  k.parametros.push_back(plan.desplazamiento);
  return {sql, std::move(k.parametros)};
}

// Uses the same donde as the read but no selection, order or limit, so it counts all matching rows
// and not just a page. A new Constructor starts its parameters from none.
SqlConsulta sqlDeConteo(const Plan& plan, const Contexto& ctx, datos::Motor motor) {
  const TablaExpuesta& t = tablaOFalla(plan.tabla);
  Constructor k(ctx, motor);
  std::string a = k.alias();
  std::string sql = "SELECT count(*) FROM " + t.sqlTabla + " AS " + a + " WHERE " + k.donde(t, a, plan);
  return {sql, std::move(k.parametros)};
}

}  // namespace nube
