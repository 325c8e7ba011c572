#include "datos/base.hpp"

#include <stdexcept>

namespace nube::datos {

const Valor& Fila::operator[](std::string_view columna) const {
  for (std::size_t i = 0; i < columnas_->size(); ++i)
    if ((*columnas_)[i] == columna) return valores_[i];
  throw std::out_of_range("columna desconocida: " + std::string(columna));
}

std::string Fila::texto(std::string_view c) const {
  const Valor& v = (*this)[c];
  if (v.is_null()) return "";
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

std::optional<std::string> Fila::textoOpcional(std::string_view c) const {
  if (nulo(c)) return std::nullopt;
  return texto(c);
}

std::int64_t Fila::entero(std::string_view c) const {
  const Valor& v = (*this)[c];
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number()) return static_cast<std::int64_t>(v.get<double>());
  if (v.is_string()) return std::stoll(v.get<std::string>());
  return 0;
}

nlohmann::json Fila::json(std::string_view c) const {
  const Valor& v = (*this)[c];
  if (!v.is_string()) return v;
  return nlohmann::json::parse(v.get<std::string>());
}

void Conexion::recorrer(std::string_view sql, const Parametros& p, const PorFila& porFila) {
  const Filas filas = consultar(sql, p);
  if (filas.empty()) return;
  std::vector<Celda> celdas(filas.front().size());
  for (const auto& f : filas) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      const Valor& v = f[i];
      Celda& c = celdas[i];
      c = Celda{};
      if (v.is_number_integer()) c = {Celda::Clase::entero, v.get<std::int64_t>()};
      else if (v.is_number_float()) c = {Celda::Clase::real, 0, v.get<double>()};
      else if (v.is_string()) c = {Celda::Clase::texto, 0, 0, v.get_ref<const std::string&>()};
    }
    porFila(f.columnas(), celdas);
  }
}

std::optional<Fila> Conexion::una(std::string_view sql, const Parametros& p) {
  auto filas = consultar(sql, p);
  if (filas.empty()) return std::nullopt;
  return std::move(filas.front());
}

Valor Conexion::valor(std::string_view sql, const Parametros& p) {
  auto f = una(sql, p);
  if (!f || f->size() == 0) return nullptr;
  return (*f)[0];
}

void Conexion::comenzar(bool escritura) {
  if (profundidad_++ == 0) {
    fallida_ = false;
    escritura_ = escritura;
    try {
      comenzarMotor(escritura);
    } catch (...) {
      profundidad_ = 0;
      throw;
    }
  }
}

void Conexion::confirmar() {
  if (profundidad_ == 0) throw std::logic_error("confirmar sin transacción");
  if (--profundidad_ == 0) {
    if (fallida_) {
      deshacerMotor();
      throw std::runtime_error("una transacción interna falló; se deshizo todo");
    }
    try {
      confirmarMotor();
    } catch (...) {
      try { deshacerMotor(); } catch (...) {}
      throw;
    }
  }
}

void Conexion::deshacer() {
  if (profundidad_ == 0) return;
  if (--profundidad_ == 0) deshacerMotor();
  else fallida_ = true;  // an inner failure dooms the outer transaction
}

std::unique_ptr<Conexion> abrirConexionSqlite(const std::filesystem::path& archivo);
std::unique_ptr<Conexion> abrirConexionPostgres(const std::string& direccion);

Base::~Base() = default;

bool Base::esDireccionPostgres(std::string_view d) {
  return d.rfind("postgresql://", 0) == 0 || d.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Base> Base::abrir(const std::string& direccion, const std::filesystem::path& archivo, int maximo) {
  if (direccion.empty()) return abrirSqlite(archivo, maximo);
  if (esDireccionPostgres(direccion)) return abrirPostgres(direccion, maximo);
  throw std::runtime_error("El ajuste base debe estar vacío (SQLite) o ser una dirección postgresql://");
}

std::unique_ptr<Base> Base::abrirPostgres(const std::string& direccion, int maximo) {
  std::unique_ptr<Base> b(new Base());
  b->motor_ = Motor::postgres;
  b->direccion_ = direccion;
  b->maximo_ = maximo < 1 ? 1 : maximo;
  b->libres_.push_back(abrirConexionPostgres(direccion));
  b->abiertas_ = 1;
  return b;
}

std::unique_ptr<Conexion> Base::nueva() {
  if (motor_ == Motor::postgres) return abrirConexionPostgres(direccion_);
  return abrirConexionSqlite(archivo_);
}

Base::Prestamo Base::tomar() {
  std::unique_lock l(candado_);
  while (libres_.empty() && abiertas_ >= maximo_) hayLibre_.wait(l);
  if (!libres_.empty()) {
    auto c = std::move(libres_.back());
    libres_.pop_back();
    return Prestamo(*this, std::move(c));
  }
  ++abiertas_;
  l.unlock();
  try {
    return Prestamo(*this, nueva());
  } catch (...) {
    std::lock_guard g(candado_);
    --abiertas_;
    hayLibre_.notify_one();
    throw;
  }
}

Base::Prestamo::~Prestamo() {
  if (!c_ || !base_) return;
  try {
    while (c_->enTransaccion()) c_->deshacer();
    if (!c_->sana()) throw std::runtime_error("conexión perdida");
  } catch (...) {
    c_.reset();
    std::lock_guard l(base_->candado_);
    --base_->abiertas_;
    base_->hayLibre_.notify_one();
    return;
  }
  std::lock_guard l(base_->candado_);
  base_->libres_.push_back(std::move(c_));
  base_->hayLibre_.notify_one();
}

}  // namespace nube::datos
