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

Base::~Base() = default;

Base::Prestamo::~Prestamo() {
  if (!c_ || !base_) return;
  try {
    while (c_->enTransaccion()) c_->deshacer();
  } catch (...) {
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
