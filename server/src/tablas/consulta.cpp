/*
 * Turns the query parameters of a read into a Plan by recursive descent over plain strings.
 * leerConsulta picks a reader by parameter key; the readers cut lists at top-level commas with
 * partir and call themselves again for embeds and logic groups. Column references in selections,
 * filters and orders pass through leerReferencia, so they share one form. Text that fails to parse
 * ends in malformado, so a Plan is returned whole or not at all. Whether a table or column exists
 * is decided later, by the SQL builder.
 */
#include "tablas/consulta.hpp"

#include "comun/error.hpp"

#include <algorithm>

namespace nube {

namespace {

constexpr std::size_t PROFUNDIDAD_MAXIMA = 8;
constexpr std::size_t ELEMENTOS_MAXIMOS = 1000;

[[noreturn]] void malformado(const std::string& que, const std::string& texto) {
  throw ErrorServicio(400, "PGRST100", "\"failed to parse " + que + " (" + texto + ")\"",
                      "unexpected input in " + que);
}

// ASCII letters, digits and underscore only. Names and path keys that pass hold no dot, comma,
// quote or brace, which the SQL builder relies on when it joins keys into a JSON path.
bool esNombre(const std::string& t) {
  if (t.empty() || t.size() > 63) return false;
  for (char c : t)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Splits at commas outside parentheses and double quotes.
std::vector<std::string> partir(const std::string& t, const std::string& que) {
  // Text without commas comes back as one part, and empty text as one empty part, not as no parts.
  // Quotes and backslashes are kept for the later readers: a,"b,c",d(e,f) gives a, "b,c" and
  // d(e,f).
  std::vector<std::string> partes;
  std::string actual;
  int profundidad = 0;
  bool comillas = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (comillas) {
      actual += c;
      if (c == '\\' && i + 1 < t.size()) actual += t[++i];
      else if (c == '"') comillas = false;
      continue;
    }
    if (c == '"') comillas = true;
    else if (c == '(') {
      if (++profundidad > static_cast<int>(PROFUNDIDAD_MAXIMA)) malformado(que, t);
    } else if (c == ')') {
      if (--profundidad < 0) malformado(que, t);
    } else if (c == ',' && profundidad == 0) {
      partes.push_back(actual);
      actual.clear();
      if (partes.size() > ELEMENTOS_MAXIMOS) malformado(que, t);
      continue;
    }
    actual += c;
  }
  if (comillas || profundidad != 0) malformado(que, t);
  partes.push_back(actual);
  return partes;
}

// Only a value quoted at both ends is changed: the loop leaves out both quotes, and a backslash
// gives way to the character after it, so "a\"b" becomes a"b.
std::string sinComillas(const std::string& v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
    std::string r;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
      if (v[i] == '\\' && i + 2 < v.size()) ++i;
      r += v[i];
    }
    return r;
  }
  return v;
}

// Walks from arrow to arrow: datos->a->>b gives column datos, then key a with ->, then key b with
// ->>. Since "->" also matches the start of "->>", the three-character form is tested first to
// know how far to skip.
Referencia leerReferencia(const std::string& t, const std::string& que) {
  Referencia r;
  std::size_t p = t.find("->");
  r.columna = t.substr(0, p);
  if (!esNombre(r.columna)) malformado(que, t);
  while (p != std::string::npos) {
    bool texto = t.compare(p, 3, "->>") == 0;
    std::size_t ini = p + (texto ? 3 : 2);
    std::size_t sig = t.find("->", ini);
    std::string clave = t.substr(ini, sig == std::string::npos ? std::string::npos : sig - ini);
    if (!esNombre(clave) || r.rutaComoTexto) malformado(que, t);  // ->> only at the end
    r.ruta.push_back(clave);
    r.rutaComoTexto = texto;
    p = sig;
  }
  return r;
}

// Reads one item and recurses into the parentheses of an embed. A colon counts as an alias mark
// only before the first parenthesis: in c:clientes(n:nombre) the outer alias is c, and n is left
// for the inner call.
ItemSeleccion leerItem(const std::string& crudo, std::size_t profundidad) {
  if (profundidad > PROFUNDIDAD_MAXIMA) malformado("select", crudo);
  std::string t = crudo;
  ItemSeleccion item;
  if (t == "*") {
    item.clase = ItemSeleccion::Clase::todas;
    return item;
  }
  auto parentesis = t.find('(');
  auto dosPuntos = t.find(':');
  if (dosPuntos != std::string::npos && (parentesis == std::string::npos || dosPuntos < parentesis)) {
    // alias:… but not the "::" of a cast
    if (t.compare(dosPuntos, 2, "::") == 0) malformado("select", crudo);
    item.alias = t.substr(0, dosPuntos);
    if (!esNombre(item.alias)) malformado("select", crudo);
    t = t.substr(dosPuntos + 1);
    parentesis = t.find('(');
  }
  if (parentesis != std::string::npos) {
    if (t.back() != ')') malformado("select", crudo);
    std::string tabla = t.substr(0, parentesis);
    if (auto hint = tabla.find('!'); hint != std::string::npos) tabla = tabla.substr(0, hint);  // hints are not needed
    if (!esNombre(tabla)) malformado("select", crudo);
    item.clase = ItemSeleccion::Clase::incrustado;
    item.tabla = tabla;
    std::string dentro = t.substr(parentesis + 1, t.size() - parentesis - 2);
    if (dentro.empty()) dentro = "*";
    for (const auto& h : partir(dentro, "select")) item.hijos.push_back(leerItem(h, profundidad + 1));
    return item;
  }
  item.ref = leerReferencia(t, "select");
  return item;
}

}  // namespace

std::vector<ItemSeleccion> leerSeleccion(const std::string& texto) {
  std::string limpio;  // blanks outside double quotes do not count
  bool comillas = false;
  for (char c : texto) {
    if (c == '"') comillas = !comillas;
    if (!comillas && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) continue;
    limpio += c;
  }
  std::vector<ItemSeleccion> v;
  if (limpio.empty()) return v;
  for (const auto& p : partir(limpio, "select")) {
    if (p.empty()) malformado("select", texto);
    v.push_back(leerItem(p, 0));
  }
  return v;
}

Filtro leerCondicion(const std::string& ref, const std::string& expresion) {
  Filtro f;
  f.ref = leerReferencia(ref, "filter");
  std::string e = expresion;
  if (e.compare(0, 4, "not.") == 0) {
    f.negado = true;
    e = e.substr(4);
  }
  auto punto = e.find('.');
  if (punto == std::string::npos) malformado("filter", ref + "=" + expresion);
  f.operador = e.substr(0, punto);
  std::string valor = e.substr(punto + 1);
  static const std::vector<std::string> operadores = {"eq", "neq", "gt", "gte", "lt", "lte", "in", "is", "like", "ilike"};
  if (std::find(operadores.begin(), operadores.end(), f.operador) == operadores.end())
    malformado("filter", ref + "=" + expresion);
  if (f.operador == "in") {
    if (valor.size() < 2 || valor.front() != '(' || valor.back() != ')') malformado("filter", ref + "=" + expresion);
    std::string dentro = valor.substr(1, valor.size() - 2);
    // in.() leaves valores empty, which the SQL builder treats as a condition no row meets; partir
    // would instead give one empty text.
    if (!dentro.empty())
      for (const auto& x : partir(dentro, "filter")) f.valores.push_back(sinComillas(x));
  } else if (f.operador == "is") {
    if (valor != "null" && valor != "true" && valor != "false" && valor != "unknown")
      malformado("filter", ref + "=" + expresion);
    f.valores.push_back(valor);
  } else {
    f.valores.push_back(sinComillas(valor));
  }
  return f;
}

Filtro leerLogico(bool esY, bool negado, const std::string& t) {
  // Counts nested calls on this thread. The guard lowers it in its destructor, also when a nested
  // part throws; otherwise a refused query would leave the count raised for later ones on the same
  // thread.
  static thread_local std::size_t profundidad = 0;
  struct Guardia {
    Guardia() { ++profundidad; }
    ~Guardia() { --profundidad; }
  } guardia;
  if (profundidad > PROFUNDIDAD_MAXIMA || t.size() < 2 || t.front() != '(' || t.back() != ')')
    malformado("logic tree", t);
  Filtro f;
  f.clase = esY ? Filtro::Clase::y : Filtro::Clase::o;
  f.negado = negado;
  for (const auto& parte : partir(t.substr(1, t.size() - 2), "logic tree")) {
    std::string p = parte;
    bool neg = false;
    if (p.compare(0, 4, "not.") == 0) {
      neg = true;
      p = p.substr(4);
    }
    // The opening parenthesis is passed on, as the nested call expects it: not.and(a.eq.1,b.eq.2)
    // calls leerLogico with (a.eq.1,b.eq.2) and negado set.
    if (p.compare(0, 4, "and(") == 0) {
      f.hijos.push_back(leerLogico(true, neg, p.substr(3)));
    } else if (p.compare(0, 3, "or(") == 0) {
      f.hijos.push_back(leerLogico(false, neg, p.substr(2)));
    } else {
      // col.op.value, col.not.op.value
      auto punto = parte.find('.');
      if (punto == std::string::npos) malformado("logic tree", t);
      f.hijos.push_back(leerCondicion(parte.substr(0, punto), parte.substr(punto + 1)));
    }
  }
  if (f.hijos.empty()) malformado("logic tree", t);
  return f;
}

// For fecha.desc.nullslast the first dot ends the reference and each later piece is one modifier.
// Of two that contradict each other the last wins, and nulosPrimero stays empty when neither is
// given, so the SQL builder can choose by direction.
std::vector<Orden> leerOrden(const std::string& texto) {
  std::vector<Orden> v;
  for (const auto& item : partir(texto, "order")) {
    std::vector<std::string> trozos;
    std::size_t ini = 0;
    // The reference may hold "->" but no dots; the modifiers follow dots.
    auto punto = item.find('.');
    Orden o;
    o.ref = leerReferencia(item.substr(0, punto), "order");
    while (punto != std::string::npos) {
      ini = punto + 1;
      punto = item.find('.', ini);
      std::string m = item.substr(ini, punto == std::string::npos ? std::string::npos : punto - ini);
      if (m == "asc") o.descendente = false;
      else if (m == "desc") o.descendente = true;
      else if (m == "nullsfirst") o.nulosPrimero = true;
      else if (m == "nullslast") o.nulosPrimero = false;
      else malformado("order", texto);
    }
    v.push_back(std::move(o));
  }
  return v;
}

// A repeated select, limit or offset replaces the earlier one, while repeated order keys and
// filters add up. A key not named here is taken as a column reference, so a misspelt option is
// read as a filter.
Plan leerConsulta(const std::string& tabla, const std::vector<std::pair<std::string, std::string>>& parametros) {
  Plan plan;
  plan.tabla = tabla;
  auto entero = [](const std::string& nombre, const std::string& v) {
    // Digits only, so no sign; at most 12 of them, which keeps stoll from overflowing.
    if (v.empty() || v.size() > 12 || v.find_first_not_of("0123456789") != std::string::npos) malformado(nombre, v);
    return static_cast<std::int64_t>(std::stoll(v));
  };
  for (const auto& [clave, valor] : parametros) {
    if (clave == "select") plan.seleccion = leerSeleccion(valor);
    else if (clave == "order") {
      auto o = leerOrden(valor);
      plan.orden.insert(plan.orden.end(), o.begin(), o.end());
    } else if (clave == "limit") plan.limite = entero("limit", valor);
    else if (clave == "offset") plan.desplazamiento = entero("offset", valor);
    else if (clave == "or" || clave == "and") plan.filtros.push_back(leerLogico(clave == "and", false, valor));
    else if (clave == "not.or" || clave == "not.and") plan.filtros.push_back(leerLogico(clave == "not.and", true, valor));
    else if (clave == "columns" || clave == "on_conflict") continue;  // write-only options
    else plan.filtros.push_back(leerCondicion(clave, valor));
  }
  return plan;
}

}  // namespace nube
