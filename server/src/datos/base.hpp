#pragma once
// The data layer: every procedure and handler talks to the database only through
// Conexion, with SQL that uses '?' placeholders and values bound as parameters. Two engines:
// SQLite (one file in the data folder, the default) and PostgreSQL (a postgresql:// address).
// Where their SQL differs, datos/dialecto.hpp gives the text for the connection's engine.
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nube::datos {

// A bound value or a read column: null, integer, real or text (JSON booleans bind as 0/1,
// arrays and objects as their JSON text).
using Valor = nlohmann::json;
using Parametros = std::vector<Valor>;

enum class Motor { sqlite, postgres };

// A UNIQUE, CHECK or foreign-key constraint refused a write.
struct ErrorDeRestriccion : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The database could not be reached (a server engine that is down, starting or refusing
// connections): start-up waits and retries; a request answers 503.
struct ErrorDeConexion : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// What a caller is told meanwhile (with 503 and Retry-After): nothing was applied. The
// interface takes "conexión" as a lost answer and offers to send the same request again.
inline constexpr const char* SIN_CONEXION_CON_LA_BASE =
    "Sin conexión con la base de datos; inténtalo de nuevo en unos segundos.";

// The engine undid the transaction because it met another one in an order it cannot
// serialise (a deadlock, a serialisation failure): nothing was applied, and the whole
// transaction may run again.
struct ErrorDeConcurrencia : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Fila {
 public:
  Fila(std::shared_ptr<const std::vector<std::string>> columnas, std::vector<Valor> valores)
      : columnas_(std::move(columnas)), valores_(std::move(valores)) {}
  const Valor& operator[](std::string_view columna) const;
  const Valor& operator[](std::size_t i) const { return valores_.at(i); }
  std::size_t size() const { return valores_.size(); }
  const std::vector<std::string>& columnas() const { return *columnas_; }

  bool nulo(std::string_view c) const { return (*this)[c].is_null(); }
  std::string texto(std::string_view c) const;  // "" when null
  std::optional<std::string> textoOpcional(std::string_view c) const;
  std::int64_t entero(std::string_view c) const;  // 0 when null
  // A column holding JSON text, parsed (null stays null).
  nlohmann::json json(std::string_view c) const;

 private:
  std::shared_ptr<const std::vector<std::string>> columnas_;
  std::vector<Valor> valores_;
};
using Filas = std::vector<Fila>;

// One column of a row while it is being read, typed as consultar types it, without a copy:
// the text points into the engine's buffer and lasts only until the next row.
struct Celda {
  enum class Clase { nulo, entero, real, texto };
  Clase clase = Clase::nulo;
  std::int64_t entero = 0;
  double real = 0;
  std::string_view texto;
};
// Called once per row with the statement's column names and the row's cells.
using PorFila = std::function<void(const std::vector<std::string>& columnas, const std::vector<Celda>& celdas)>;

class Conexion {
 public:
  virtual ~Conexion() = default;
  virtual Motor motor() const = 0;
  // False once the link to the engine is lost: the pool drops the connection for a new one.
  virtual bool sana() const { return true; }
  virtual Filas consultar(std::string_view sql, const Parametros& p = {}) = 0;
  // The same rows one at a time, straight from the engine (an answer written as text from
  // the rows needs no values of its own); the cells are valid only during the call.
  virtual void recorrer(std::string_view sql, const Parametros& p, const PorFila& porFila);
  // Rows changed by an INSERT, UPDATE or DELETE.
  virtual std::int64_t ejecutar(std::string_view sql, const Parametros& p = {}) = 0;
  virtual std::int64_t ultimoId() = 0;
  // Several statements without parameters (migrations).
  virtual void guion(std::string_view sql) = 0;

  // Writers of one thing (a client's account, a business's period close, a request
  // identifier) queue on its key across every service instance until the transaction ends.
  // A SQLite write transaction already holds the whole file, so there both are no-ops.
  virtual void bloquear(const std::string& clave) { (void)clave; }
  // The same without waiting: false when another transaction holds the key.
  virtual bool intentarBloquear(const std::string& clave) { (void)clave; return true; }
  // One value from a statement committed on its own, outside the current transaction: a
  // counter taken this way is not held locked until the caller commits (a rolled-back caller
  // leaves a gap). SQLite runs it in the current transaction, which holds the file anyway.
  virtual Valor valorAutonomo(std::string_view sql, const Parametros& p = {}) { return valor(sql, p); }

  std::optional<Fila> una(std::string_view sql, const Parametros& p = {});
  // The first column of the first row, or null.
  Valor valor(std::string_view sql, const Parametros& p = {});

  // Transactions nest: only the outermost one talks to the engine. A write transaction
  // takes the write lock at once, so concurrent writers queue instead of failing later.
  void comenzar(bool escritura);
  void confirmar();
  void deshacer();
  bool enTransaccion() const { return profundidad_ > 0; }
  bool enEscritura() const { return profundidad_ > 0 && escritura_; }

 protected:
  virtual void comenzarMotor(bool escritura) = 0;
  virtual void confirmarMotor() = 0;
  virtual void deshacerMotor() = 0;

 private:
  int profundidad_ = 0;
  bool escritura_ = false;
  bool fallida_ = false;
};

// Commits on confirmar(); rolls back when left without it (an exception went through).
class Transaccion {
 public:
  Transaccion(Conexion& c, bool escritura = true) : c_(c) { c_.comenzar(escritura); }
  ~Transaccion() {
    if (!hecha_) {
      try { c_.deshacer(); } catch (...) {}
    }
  }
  void confirmar() { c_.confirmar(); hecha_ = true; }
  Transaccion(const Transaccion&) = delete;
  Transaccion& operator=(const Transaccion&) = delete;

 private:
  Conexion& c_;
  bool hecha_ = false;
};

// A pool of connections to one database; each request borrows one.
class Base {
 public:
  static std::unique_ptr<Base> abrirSqlite(const std::filesystem::path& archivo, int maximo);
  // `direccion` is a libpq address (postgresql://… or key=value words).
  static std::unique_ptr<Base> abrirPostgres(const std::string& direccion, int maximo);
  // Empty `direccion`: SQLite in `archivo`; a postgres:// or postgresql:// address: PostgreSQL.
  static std::unique_ptr<Base> abrir(const std::string& direccion, const std::filesystem::path& archivo, int maximo);
  static bool esDireccionPostgres(std::string_view direccion);
  ~Base();

  Motor motor() const { return motor_; }

  class Prestamo {
   public:
    Prestamo(Base& b, std::unique_ptr<Conexion> c) : base_(&b), c_(std::move(c)) {}
    Prestamo(Prestamo&& o) noexcept = default;
    ~Prestamo();
    Conexion& operator*() { return *c_; }
    Conexion* operator->() { return c_.get(); }

   private:
    Base* base_;
    std::unique_ptr<Conexion> c_;
  };
  Prestamo tomar();

 private:
  Base() = default;
  std::unique_ptr<Conexion> nueva();
  Motor motor_ = Motor::sqlite;
  std::filesystem::path archivo_;
  std::string direccion_;
  int maximo_ = 1;
  int abiertas_ = 0;
  std::vector<std::unique_ptr<Conexion>> libres_;
  std::mutex candado_;
  std::condition_variable hayLibre_;
  friend class Prestamo;
};

}  // namespace nube::datos
