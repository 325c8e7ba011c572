/*
 * Keeps the map of readable tables, filled by RegistroDeTabla and searched by name, and makes the
 * row rules: closures over a column name that turn the caller's Contexto into a SQL condition with
 * its parameters.
 */
#include "tablas/esquema.hpp"

#include <map>

namespace nube {

namespace {
// Created on first use, so static RegistroDeTabla objects in other source files can register
// whatever the order of initialisation.
std::map<std::string, TablaExpuesta>& tabla() {
  static std::map<std::string, TablaExpuesta> t;
  return t;
}

Visibilidad enLista(std::string columna, std::function<std::vector<std::string>(const Contexto&)> lista) {
  return [columna = std::move(columna), lista = std::move(lista)](const Contexto& c) {
    return CondicionSql{"{t}." + columna + " IN (SELECT value FROM {textos})", {nlohmann::json(lista(c)).dump()}};
  };
}
}  // namespace

RegistroDeTabla::RegistroDeTabla(TablaExpuesta t) {
  if (t.sqlTabla.empty()) t.sqlTabla = t.nombre;
  std::string n = t.nombre;
  tabla()[n] = std::move(t);
}

const TablaExpuesta* tablaExpuesta(const std::string& nombre) {
  auto it = tabla().find(nombre);
  return it == tabla().end() ? nullptr : &it->second;
}

const Columna* columnaDe(const TablaExpuesta& t, const std::string& nombre) {
  for (const auto& c : t.columnas)
    if (c.nombre == nombre) return &c;
  return nullptr;
}

Visibilidad visiblesPorEmpresa(std::string columna) {
  return enLista(std::move(columna), [](const Contexto& c) { return c.empresasActivas(); });
}

Visibilidad visiblesParaAdministradores(std::string columna) {
  return enLista(std::move(columna), [](const Contexto& c) { return c.empresasAdministradas(); });
}

Visibilidad visiblesDelUsuario(std::string columna) {
  return [columna = std::move(columna)](const Contexto& c) {
    // Without a user the parameter is NULL, and = NULL holds for no row.
    return CondicionSql{"{t}." + columna + " = ?", {c.usuario ? nlohmann::json(c.usuario->id) : nlohmann::json()}};
  };
}

}  // namespace nube
