#pragma once
// Numbered schema migrations. Each area registers its own from its .cpp file:
//
//   static const nube::datos::RegistroDeMigracion m101{101, "clientes", R"sql( CREATE TABLE … )sql"};
//
// Numbers: 001-099 the foundation (accounts, businesses, members, storage…), 100-199 the
// ledger, 200 and up later areas. A migration never changes once landed: fix forward with a
// new number. Each one runs once, in number order, in its own write transaction.
//
// One text serves both engines: on PostgreSQL the column types are read as SQLite reads
// them (INTEGER → BIGINT, an INTEGER PRIMARY KEY an identity column, REAL → DOUBLE
// PRECISION, WITHOUT ROWID dropped; see adaptarAPostgres). Where the dialects really differ
// (triggers), the migration gives PostgreSQL its own text as a fourth argument (adapted
// the same way, so it can share the tables' text with SQLite's).
#include "datos/base.hpp"

#include <map>
#include <string>

namespace nube::datos {

struct Migracion {
  int numero;
  std::string nombre;
  std::string sql;
  std::string sqlPostgres;  // empty: the same text as SQLite's
  std::string textoPara(Motor m) const;
};

struct RegistroDeMigracion {
  RegistroDeMigracion(int numero, std::string nombre, std::string sql, std::string sqlPostgres = {});
};

// The column types of a schema text as PostgreSQL should hold them (words outside quotes).
std::string adaptarAPostgres(std::string_view sql);

const std::map<int, Migracion>& migraciones();
// Applies every pending migration; returns how many ran.
int migrar(Conexion& c);
// The highest migration applied (0 before the first).
int versionDelEsquema(Conexion& c);

}  // namespace nube::datos
