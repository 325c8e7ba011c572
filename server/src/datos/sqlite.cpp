// Conexion over SQLite: WAL journal, synchronous=FULL (every commit is on disk before the
// answer leaves), foreign keys on, 30 s busy wait, prepared statements cached per connection.
#include "datos/base.hpp"

#include "comun/plataforma.hpp"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace nube::datos {

namespace {

class ErrorSqlite : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writers of one database file in this process queue on a mutex instead of SQLite's busy
// handler, which sleeps between retries: under concurrent writes that sleeping, not the
// work, set the latency. Other processes still meet the busy wait.
std::shared_ptr<std::timed_mutex> escritorDe(const std::filesystem::path& archivo) {
  // candado guards only the map, not the database. The map holds weak pointers, so a file's mutex
  // lives as long as some connection owns it.
  static std::mutex candado;
  static std::map<std::string, std::weak_ptr<std::timed_mutex>> escritores;
  std::error_code e;
  // Different spellings of one path must give one key, or two writers would queue on different
  // mutexes. weakly_canonical also accepts a file that does not exist yet.
  auto clave = plataforma::rutaUtf8(std::filesystem::weakly_canonical(archivo, e));
  if (e) clave = plataforma::rutaUtf8(archivo);
  std::lock_guard l(candado);
  auto& debil = escritores[clave];
  auto fuerte = debil.lock();
  if (!fuerte) {
    fuerte = std::make_shared<std::timed_mutex>();
    debil = fuerte;
  }
  return fuerte;
}

// One SQLite handle with its statement cache and, during a write transaction, the file's writer
// turn. Every query goes through preparar, which returns a statement reset and bound; whoever
// steps it must reset it again, on failure too.
class ConexionSqlite final : public Conexion {
 public:
  explicit ConexionSqlite(const std::filesystem::path& archivo) {
    if (sqlite3_open_v2(plataforma::rutaUtf8(archivo).c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      // A failed open can still leave a handle holding the message, so the text is copied before
      // closing.
      std::string m = db_ ? sqlite3_errmsg(db_) : "sin memoria";
      sqlite3_close(db_);
      throw ErrorSqlite("No se pudo abrir la base de datos: " + m);
    }
    sqlite3_busy_timeout(db_, 30000);
    escritor_ = escritorDe(archivo);
    // Instances opening a new file together all switch it to WAL; each holds what the other
    // needs, so SQLite answers all but one "locked" at once, without its busy wait: wait here.
    for (int intento = 1;; ++intento) {
      const int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) break;
      // The low byte is the primary code: SQLITE_BUSY_RECOVERY, 261, gives 5, SQLITE_BUSY. With 10
      // ms between tries, 3000 tries wait about 30 s. The destructor does not run when a
      // constructor throws, hence the close by hand.
      if ((rc & 0xff) != SQLITE_BUSY || intento >= 3000) {
        std::string m = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw ErrorSqlite("No se pudo abrir la base de datos: " + m);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SQLite keeps both settings per connection, so each new one must set them.
    guion("PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
  }
  ~ConexionSqlite() override {
    // Finalize first: sqlite3_close refuses to close a handle that still has statements.
    for (auto& [_, s] : sentencias_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  Motor motor() const override { return Motor::sqlite; }

  Filas consultar(std::string_view sql, const Parametros& p) override {
    sqlite3_stmt* s = preparar(sql, p);
    Filas filas;
    std::shared_ptr<std::vector<std::string>> columnas;
    int n = sqlite3_column_count(s);
    while (true) {
      int rc = sqlite3_step(s);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) fallar(s);
      // Names are read once, at the first row, and shared by all rows; an empty result builds
      // none.
      if (!columnas) {
        columnas = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < n; ++i) columnas->push_back(sqlite3_column_name(s, i));
      }
      std::vector<Valor> valores;
      valores.reserve(n);
      for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(s, i)) {
          case SQLITE_INTEGER: valores.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(s, i))); break;
          case SQLITE_FLOAT: valores.emplace_back(sqlite3_column_double(s, i)); break;
          case SQLITE_NULL: valores.emplace_back(nullptr); break;
          default:
            valores.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(s, i))));
        }
      }
      filas.emplace_back(columnas, std::move(valores));
    }
    // A statement left unreset after its last row could keep its read transaction open.
    sqlite3_reset(s);
    return filas;
  }

  // Hands rows over one at a time, reusing the same cells. Text cells point into SQLite's own
  // memory, valid only until the next step, so porFila must copy what it keeps. It must not run
  // this same SQL on this connection either: preparar would find the cached statement and reset it
  // mid-walk.
  void recorrer(std::string_view sql, const Parametros& p, const PorFila& porFila) override {
    sqlite3_stmt* s = preparar(sql, p);
    const int n = sqlite3_column_count(s);
    std::vector<std::string> columnas;
    columnas.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) columnas.push_back(sqlite3_column_name(s, i));
    std::vector<Celda> celdas(static_cast<std::size_t>(n));
    // porFila may throw as well as SQLite; either way the cached statement must not stay active.
    try {
      while (true) {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) fallar(s);
        for (int i = 0; i < n; ++i) {
          Celda& c = celdas[static_cast<std::size_t>(i)];
          // One call into the statement per cell; the value is read in place (the connection
          // is never used by two threads at once, so it needs no lock of its own).
          sqlite3_value* v = sqlite3_column_value(s, i);
          switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: c = {Celda::Clase::entero, static_cast<std::int64_t>(sqlite3_value_int64(v))}; break;
            case SQLITE_FLOAT: c = {Celda::Clase::real, 0, sqlite3_value_double(v)}; break;
            case SQLITE_NULL: c = Celda{}; break;
            default: {
              // Read before the byte count, because converting to text can change the length. A
              // zero-length blob gives a null pointer, hence the empty view.
              const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
              c = {Celda::Clase::texto, 0, 0,
                   t ? std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view()};
            }
          }
        }
        porFila(columnas, celdas);
      }
    } catch (...) {
      sqlite3_reset(s);
      throw;
    }
    sqlite3_reset(s);
  }

  std::int64_t ejecutar(std::string_view sql, const Parametros& p) override {
    sqlite3_stmt* s = preparar(sql, p);
    int rc;
    // Rows, as from a RETURNING clause, are discarded; stepping goes on until the statement
    // completes.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) fallar(s);
    sqlite3_reset(s);
    // Only INSERT, UPDATE and DELETE set this count; after another kind of statement it still
    // holds the earlier value.
    return sqlite3_changes64(db_);
  }

  std::int64_t ultimoId() override { return sqlite3_last_insert_rowid(db_); }

  // Runs several statements separated by semicolons, stopping at the first that fails; earlier
  // ones stay done unless a transaction undoes them. The copy supplies the terminating NUL that a
  // string_view lacks.
  void guion(std::string_view sql) override {
    char* error = nullptr;
    std::string texto(sql);
    if (sqlite3_exec(db_, texto.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string m = error ? error : "error";
      sqlite3_free(error);
      throw ErrorSqlite(m);
    }
  }

 protected:
  void comenzarMotor(bool escritura) override {
    if (!escritura) {
      guion("BEGIN");
      return;
    }
    // The turn stays local until BEGIN IMMEDIATE succeeds, so a failure releases it on the way
    // out. IMMEDIATE takes SQLite's write lock at once, rather than risk being refused when a read
    // transaction first writes.
    std::unique_lock turno(*escritor_, std::defer_lock);
    if (!turno.try_lock_for(std::chrono::seconds(30))) throw ErrorSqlite("database is locked");
    guion("BEGIN IMMEDIATE");
    turno_ = std::move(turno);
  }
  void confirmarMotor() override {
    // If COMMIT throws, the turn is still held, and deshacerMotor releases it after rolling back.
    guion("COMMIT");
    soltarTurno();
  }
  void deshacerMotor() override {
    try {
      // SQLite rolls back by itself on some errors, such as a full disk; autocommit is then on
      // again and a ROLLBACK would fail.
      if (!sqlite3_get_autocommit(db_)) guion("ROLLBACK");
    } catch (...) {
      soltarTurno();
      throw;
    }
    soltarTurno();
  }

 private:
  void soltarTurno() {
    // Read transactions hold no turn, and unlocking without one would throw. A timed_mutex must be
    // unlocked by the thread that locked it, so a write transaction has to end on the thread that
    // began it.
    if (turno_.owns_lock()) turno_.unlock();
  }

  std::shared_ptr<std::timed_mutex> escritor_;
  // Declared after escritor_ so that it is destroyed first, unlocking the mutex while it still
  // exists.
  std::unique_lock<std::timed_mutex> turno_;

  // Returns the cached statement for this exact text, or compiles it, with p bound in order. Only
  // the first statement of the text is compiled; scripts belong in guion.
  sqlite3_stmt* preparar(std::string_view sql, const Parametros& p) {
    std::string clave(sql);
    sqlite3_stmt* s = nullptr;
    auto it = sentencias_.find(clave);
    if (it != sentencias_.end()) {
      s = it->second;
      sqlite3_reset(s);
      // A reset keeps the old bindings, so they are cleared separately.
      sqlite3_clear_bindings(s);
    } else {
      if (sqlite3_prepare_v3(db_, clave.data(), static_cast<int>(clave.size()), SQLITE_PREPARE_PERSISTENT, &s,
                             nullptr) != SQLITE_OK)
        throw ErrorSqlite(std::string(sqlite3_errmsg(db_)) + " en: " + clave);
      // Statements built from requests vary; keep the cache bounded.
      if (sentencias_.size() > 500) {
        // With 501 statements held, the next new text empties the cache and becomes its only
        // entry. s is not in the map yet, so it survives.
        for (auto& [_, v] : sentencias_) sqlite3_finalize(v);
        sentencias_.clear();
      }
      sentencias_.emplace(clave, s);
    }
    if (static_cast<int>(p.size()) != sqlite3_bind_parameter_count(s))
      throw ErrorSqlite("cantidad de parámetros distinta en: " + clave);
    for (std::size_t i = 0; i < p.size(); ++i) {
      // SQLite numbers parameters from 1: p[0] binds to parameter 1.
      int k = static_cast<int>(i) + 1;
      const Valor& v = p[i];
      int rc = SQLITE_OK;
      if (v.is_null()) rc = sqlite3_bind_null(s, k);
      else if (v.is_boolean()) rc = sqlite3_bind_int64(s, k, v.get<bool>() ? 1 : 0);
      else if (v.is_number_integer()) rc = sqlite3_bind_int64(s, k, v.get<std::int64_t>());
      else if (v.is_number_float()) rc = sqlite3_bind_double(s, k, v.get<double>());
      else if (v.is_string()) {
        const auto& t = v.get_ref<const std::string&>();
        rc = sqlite3_bind_text64(s, k, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      } else {
        // Arrays and objects are stored as their JSON text. SQLITE_TRANSIENT makes SQLite copy it,
        // which is essential because t is gone before the statement runs.
        std::string t = v.dump();
        rc = sqlite3_bind_text64(s, k, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      }
      if (rc != SQLITE_OK) throw ErrorSqlite(sqlite3_errmsg(db_));
    }
    return s;
  }

  [[noreturn]] void fallar(sqlite3_stmt* s) {
    // Message and code are read before the reset, which may replace them. The low byte groups the
    // constraint kinds: a unique violation, 2067, gives 19, SQLITE_CONSTRAINT.
    std::string m = sqlite3_errmsg(db_);
    int extendido = sqlite3_extended_errcode(db_);
    sqlite3_reset(s);
    if ((extendido & 0xff) == SQLITE_CONSTRAINT) throw ErrorDeRestriccion(m);
    throw ErrorSqlite(m);
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> sentencias_;
};

}  // namespace

std::unique_ptr<Base> Base::abrirSqlite(const std::filesystem::path& archivo, int maximo) {
  std::unique_ptr<Base> b(new Base());
  b->motor_ = Motor::sqlite;
  b->archivo_ = archivo;
  // A maximum of zero or less becomes 1, leaving room for the connection opened here.
  b->maximo_ = maximo < 1 ? 1 : maximo;
  // The first connection creates the file and switches it to WAL.
  b->libres_.push_back(std::make_unique<ConexionSqlite>(archivo));
  // Counts the connection just placed in libres_; the two must agree from the start.
  b->abiertas_ = 1;
  return b;
}

std::unique_ptr<Conexion> abrirConexionSqlite(const std::filesystem::path& archivo) {
  return std::make_unique<ConexionSqlite>(archivo);
}

}  // namespace nube::datos
