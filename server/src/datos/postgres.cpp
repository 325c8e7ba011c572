// Conexion over PostgreSQL (libpq). The service's SQL keeps SQLite's '?' placeholders; they
// become $1, $2… here (never inside literals, quoted names or comments), and every value
// travels as a bound parameter of a prepared statement. Results come back typed as SQLite
// gives them: integers (and whole numerics, as SUM gives them) as integers, reals as reals,
// booleans as 0/1, everything else as text, NULL as null. A failed statement aborts the
// whole transaction in PostgreSQL, so callers catch errors to refuse, never to go on.
#include "datos/base.hpp"

#include <stdexcept>

#ifdef NUBE_CON_POSTGRES

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace nube::datos {

namespace {

class ErrorPostgres : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SQL with '?' → SQL with $n, and how many there were.
struct Traduccion {
  std::string texto;
  int parametros = 0;
};

Traduccion traducir(std::string_view sql) {
  Traduccion t;
  t.texto.reserve(sql.size() + 16);
  const std::size_t n = sql.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = sql[i];
    if (c == '\'' || c == '"') {  // a literal or a quoted name, with doubled quotes inside
      std::size_t j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
          break;
        }
        ++j;
      }
      t.texto.append(sql.substr(i, j - i + 1));
      i = j;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      std::size_t j = sql.find('\n', i);
      if (j == std::string_view::npos) j = n - 1;
      t.texto.append(sql.substr(i, j - i + 1));
      i = j;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      std::size_t j = sql.find("*/", i + 2);
      j = j == std::string_view::npos ? n - 1 : j + 1;
      t.texto.append(sql.substr(i, j - i + 1));
      i = j;
    } else if (c == '?') {
      // "?NNN" names its parameter; a bare "?" takes the next after the largest so far.
      std::size_t j = i + 1;
      while (j < n && sql[j] >= '0' && sql[j] <= '9') ++j;
      int numero = j > i + 1 ? std::stoi(std::string(sql.substr(i + 1, j - i - 1))) : t.parametros + 1;
      t.parametros = std::max(t.parametros, numero);
      t.texto += '$';
      t.texto += std::to_string(numero);
      i = j - 1;
    } else {
      t.texto += c;
    }
  }
  return t;
}

// Type OIDs of pg_type that change how a column is read.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700, kText = 25;

Celda leerCelda(const PGresult* r, int fila, int col, Oid tipo) {
  if (PQgetisnull(r, fila, col)) return Celda{};
  const char* v = PQgetvalue(r, fila, col);
  switch (tipo) {
    case kInt2: case kInt4: case kInt8: case kOid:
      return {Celda::Clase::entero, static_cast<std::int64_t>(std::strtoll(v, nullptr, 10))};
    case kFloat4: case kFloat8:
      return {Celda::Clase::real, 0, std::strtod(v, nullptr)};
    case kNumeric: {
      std::string_view t(v);
      if (t.find_first_of(".eEN") == std::string_view::npos)
        return {Celda::Clase::entero, static_cast<std::int64_t>(std::strtoll(v, nullptr, 10))};
      // A whole numeric with a zero fraction (an integer cast) stays an integer.
      double d = std::strtod(v, nullptr);
      if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15 && t.find_first_of("eEN") == std::string_view::npos) {
        auto punto = t.find('.');
        if (t.find_first_not_of('0', punto + 1) == std::string_view::npos) return {Celda::Clase::entero, static_cast<std::int64_t>(d)};
      }
      return {Celda::Clase::real, 0, d};
    }
    case kBool:
      return {Celda::Clase::entero, static_cast<std::int64_t>(v[0] == 't' ? 1 : 0)};
    default:
      return {Celda::Clase::texto, 0, 0, std::string_view(v, static_cast<std::size_t>(PQgetlength(r, fila, col)))};
  }
}

Valor leer(const PGresult* r, int fila, int col) {
  const Celda c = leerCelda(r, fila, col, PQftype(r, col));
  switch (c.clase) {
    case Celda::Clase::nulo: return nullptr;
    case Celda::Clase::entero: return c.entero;
    case Celda::Clase::real: return c.real;
    case Celda::Clase::texto: return std::string(c.texto);
  }
  return nullptr;
}

class ConexionPostgres final : public Conexion {
 public:
  explicit ConexionPostgres(const std::string& direccion) {
    conn_ = PQconnectdb(direccion.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // The address may carry a password: only the engine's message is shown.
      std::string m = conn_ ? PQerrorMessage(conn_) : "sin memoria";
      if (conn_) PQfinish(conn_);
      conn_ = nullptr;
      throw ErrorDeConexion("No se pudo conectar con PostgreSQL: " + m);
    }
    direccion_ = direccion;
    PQsetClientEncoding(conn_, "UTF8");
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    guion("SET TIME ZONE 'UTC'");
  }
  ~ConexionPostgres() override {
    if (conn_) PQfinish(conn_);
  }

  Motor motor() const override { return Motor::postgres; }
  bool sana() const override { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

  // Transaction-scoped advisory locks: released by COMMIT or ROLLBACK, and by the server when
  // the instance holding them dies. Writers run in READ COMMITTED, so every statement after
  // the lock sees what the previous holder committed.
  void bloquear(const std::string& clave) override {
    ejecutarSentencia("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))", {clave});
  }
  bool intentarBloquear(const std::string& clave) override {
    return valor("SELECT pg_try_advisory_xact_lock(hashtextextended(?, 0))", {clave}) == 1;
  }
  // On a second connection of its own, outside this one's transaction: a counter row is then
  // locked for one statement, not until this transaction ends. The engine cannot see that
  // this transaction waits for its companion, so a wait of the companion's is bounded: past
  // it the call is undone and run again (ErrorDeConcurrencia) instead of hanging in a cycle.
  Valor valorAutonomo(std::string_view sql, const Parametros& p) override {
    if (!enTransaccion()) return valor(sql, p);
    if (!companera_ || !companera_->sana()) {
      companera_ = std::make_unique<ConexionPostgres>(direccion_);
      companera_->guion("SET lock_timeout = '5s'");
    }
    return companera_->valor(sql, p);
  }

  Filas consultar(std::string_view sql, const Parametros& p) override {
    Resultado r = ejecutarSentencia(sql, p);
    Filas filas;
    const int nf = PQntuples(r.get()), nc = PQnfields(r.get());
    if (nf == 0) return filas;
    auto columnas = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < nc; ++i) columnas->push_back(PQfname(r.get(), i));
    filas.reserve(static_cast<std::size_t>(nf));
    for (int f = 0; f < nf; ++f) {
      std::vector<Valor> valores;
      valores.reserve(static_cast<std::size_t>(nc));
      for (int c = 0; c < nc; ++c) valores.push_back(leer(r.get(), f, c));
      filas.emplace_back(columnas, std::move(valores));
    }
    return filas;
  }

  void recorrer(std::string_view sql, const Parametros& p, const PorFila& porFila) override {
    Resultado r = ejecutarSentencia(sql, p);
    const int nf = PQntuples(r.get()), nc = PQnfields(r.get());
    std::vector<std::string> columnas;
    std::vector<Oid> tipos;
    for (int i = 0; i < nc; ++i) {
      columnas.push_back(PQfname(r.get(), i));
      tipos.push_back(PQftype(r.get(), i));
    }
    std::vector<Celda> celdas(static_cast<std::size_t>(nc));
    for (int f = 0; f < nf; ++f) {
      for (int c = 0; c < nc; ++c) celdas[static_cast<std::size_t>(c)] = leerCelda(r.get(), f, c, tipos[static_cast<std::size_t>(c)]);
      porFila(columnas, celdas);
    }
  }

  std::int64_t ejecutar(std::string_view sql, const Parametros& p) override {
    Resultado r = ejecutarSentencia(sql, p);
    const char* n = PQcmdTuples(r.get());
    return n && *n ? std::strtoll(n, nullptr, 10) : 0;
  }

  // The id the last INSERT drew from an identity column of this session.
  std::int64_t ultimoId() override {
    Resultado r(PQexec(conn_, "SELECT lastval()"));
    comprobar(r.get(), "SELECT lastval()");
    return std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10);
  }

  void guion(std::string_view sql) override {
    std::string texto(sql);
    Resultado r(PQexec(conn_, texto.c_str()));
    comprobar(r.get(), texto);
  }

 protected:
  void comenzarMotor(bool escritura) override {
    if (!escritura) {
      // One snapshot for every read of the transaction, as SQLite gives.
      guion("BEGIN ISOLATION LEVEL REPEATABLE READ");
      return;
    }
    // Writers of different accounts run side by side; what must not (one account, one
    // period close, one request identifier) queues on its advisory lock (bloquear).
    guion("BEGIN");
  }
  void confirmarMotor() override { guion("COMMIT"); }
  void deshacerMotor() override {
    if (sana() && PQtransactionStatus(conn_) != PQTRANS_IDLE) guion("ROLLBACK");
  }

 private:
  struct Liberar {
    void operator()(PGresult* r) const { PQclear(r); }
  };
  using Resultado = std::unique_ptr<PGresult, Liberar>;

  struct Preparada {
    std::string nombre;
    int parametros = 0;
    bool tipada = false;  // parameters declared with the bound values' types
  };

  [[noreturn]] void fallar(const PGresult* r, const std::string& sql) {
    const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    std::string m = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    // Class 23: integrity constraint violation (unique, check, foreign key, not null).
    if (estado && std::string_view(estado).substr(0, 2) == "23") throw ErrorDeRestriccion(m);
    // A deadlock, a serialisation failure or a bounded lock wait that ran out: the
    // transaction is undone and may run again.
    if (estado && (std::string_view(estado) == "40P01" || std::string_view(estado) == "40001" ||
                   std::string_view(estado) == "55P03"))
      throw ErrorDeConcurrencia(m);
    // The server went away (class 08, an administrator's shutdown, a server starting).
    if (!sana() || (estado && (std::string_view(estado).substr(0, 2) == "08" || std::string_view(estado) == "57P01" ||
                               std::string_view(estado) == "57P02" || std::string_view(estado) == "57P03")))
      throw ErrorDeConexion(m);
    throw ErrorPostgres(m + " en: " + sql);
  }

  void comprobar(const PGresult* r, const std::string& sql) {
    auto s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) fallar(r, sql);
  }

  // After "could not determine data type of parameter $n", gives $n the bound value's own
  // type; after an ambiguous function, every untyped parameter. False when nothing changed.
  static bool darTipos(const PGresult* r, const Parametros& p, std::vector<Oid>& tipos) {
    const char* e = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    if (!e) return false;
    bool cambio = false;
    if (std::string_view(e) == "42P18") {
      std::string m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : "";
      auto d = m.rfind('$');
      if (d == std::string::npos) return false;
      std::size_t k = std::strtoul(m.c_str() + d + 1, nullptr, 10);
      if (k < 1 || k > p.size() || tipos[k - 1] != 0) return false;
      tipos[k - 1] = tipoDe(p[k - 1]);
      return true;
    }
    if (std::string_view(e) == "42725" || std::string_view(e) == "42883") {
      for (std::size_t i = 0; i < p.size(); ++i)
        if (tipos[i] == 0) { tipos[i] = tipoDe(p[i]); cambio = true; }
    }
    return cambio;
  }

  // Parameters go untyped so the engine infers each from where it stands (a text column
  // compared with a number, a number added to a column); where it cannot ("? IS NULL",
  // an overloaded function), the statement is prepared again with the values' own types.
  const Preparada& preparar(std::string_view sql, const Parametros& p) {
    std::string clave(sql);
    auto it = preparadas_.find(clave);
    if (it != preparadas_.end()) return it->second;
    if (preparadas_.size() > 500) {
      Resultado r(PQexec(conn_, "DEALLOCATE ALL"));
      preparadas_.clear();
    }
    Traduccion t = traducir(sql);
    if (t.parametros != static_cast<int>(p.size())) throw ErrorPostgres("cantidad de parámetros distinta en: " + clave);
    Preparada nueva{"s" + std::to_string(++contador_), t.parametros, false};
    // A failed preparation would doom an open transaction: each try runs under a savepoint.
    const bool enBloque = PQtransactionStatus(conn_) == PQTRANS_INTRANS;
    std::vector<Oid> tipos(p.size(), 0);
    for (int intento = 0;; ++intento) {
      if (enBloque) guion("SAVEPOINT preparar");
      Resultado r(PQprepare(conn_, nueva.nombre.c_str(), t.texto.c_str(), t.parametros,
                            tipos.empty() ? nullptr : tipos.data()));
      if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) {
        if (enBloque) guion("RELEASE SAVEPOINT preparar");
        break;
      }
      if (enBloque) guion("ROLLBACK TO SAVEPOINT preparar");
      if (!darTipos(r.get(), p, tipos) || intento > t.parametros) fallar(r.get(), clave);
      nueva.tipada = true;
    }
    return preparadas_.emplace(clave, std::move(nueva)).first->second;
  }

  static Oid tipoDe(const Valor& v) {
    if (v.is_boolean() || v.is_number_integer()) return kInt8;
    if (v.is_number_float()) return kFloat8;
    return kText;
  }

  static std::string comoTexto(const Valor& v) {
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_number_integer()) return v.is_number_unsigned() ? std::to_string(v.get<std::uint64_t>())
                                                              : std::to_string(v.get<std::int64_t>());
    if (v.is_number_float()) {
      char b[40];
      std::snprintf(b, sizeof b, "%.17g", v.get<double>());
      return b;
    }
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
  }

  Resultado ejecutarSentencia(std::string_view sql, const Parametros& p) {
    const Preparada& s = preparar(sql, p);
    std::vector<std::string> textos;
    std::vector<const char*> valores;
    textos.reserve(p.size());
    for (const auto& v : p) textos.push_back(v.is_null() ? std::string() : comoTexto(v));
    for (std::size_t i = 0; i < p.size(); ++i) valores.push_back(p[i].is_null() ? nullptr : textos[i].c_str());
    Resultado r(PQexecPrepared(conn_, s.nombre.c_str(), s.parametros, valores.data(), nullptr, nullptr, 0));
    auto estado = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) fallar(r.get(), std::string(sql));
    return r;
  }

  PGconn* conn_ = nullptr;
  std::unordered_map<std::string, Preparada> preparadas_;
  long contador_ = 0;
  std::string direccion_;
  std::unique_ptr<ConexionPostgres> companera_;  // valorAutonomo's connection, opened on first use
};

}  // namespace

std::unique_ptr<Conexion> abrirConexionPostgres(const std::string& direccion) {
  auto c = std::make_unique<ConexionPostgres>(direccion);
  // Text sorts as SQLite sorts it (by code point) only under the C collation.
  static std::once_flag avisado;
  std::call_once(avisado, [&] {
    auto orden = c->valor("SELECT datcollate FROM pg_database WHERE datname = current_database()");
    const std::string o = orden.is_string() ? orden.get<std::string>() : "";
    if (o != "C" && o != "POSIX" && o.rfind("C.", 0) != 0)
      std::fprintf(stderr,
                   "aviso: la base de PostgreSQL ordena los textos con la intercalación %s; con C ordenaría como "
                   "SQLite (docs/postgres.md)\n",
                   o.c_str());
  });
  return c;
}

}  // namespace nube::datos

#else

namespace nube::datos {
std::unique_ptr<Conexion> abrirConexionPostgres(const std::string&) {
  throw std::runtime_error("Este programa se compiló sin PostgreSQL (libpq).");
}
}  // namespace nube::datos

#endif
