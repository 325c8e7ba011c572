/*
 * Turns one command's JSON record into typed values: the constructor insists on an object, each
 * getter looks its key up through buscar, and a mismatch ends in rechazar, which throws
 * ErrorDeComando. An instance refers to the caller's JSON instead of copying it, so that record
 * must outlive it.
 */
#include "comandos/argumentos.hpp"

#include "errores.hpp"

#include <cmath>

namespace tandara {

Argumentos::Argumentos(std::string comando, const nucleo::Json& valores)
    : comando_(std::move(comando)), valores_(valores) {
  if (!valores_.is_object())
    throw ErrorDeComando("El comando «" + comando_ + "» necesita sus argumentos en un registro.");
}

void Argumentos::rechazar(const char* clave, const char* tipo) const {
  throw ErrorDeComando("El comando «" + comando_ + "» necesita el argumento «" + clave + "»: " + tipo + ".");
}

const nucleo::Json* Argumentos::buscar(const char* clave) const {
  auto it = valores_.find(clave);
  return it == valores_.end() ? nullptr : &*it;
}

std::string Argumentos::texto(const char* clave) const {
  const auto* v = buscar(clave);
  // rechazar is [[noreturn]], so v cannot be null past this line.
  if (!v || !v->is_string()) rechazar(clave, "texto");
  return v->get<std::string>();
}

std::vector<std::uint8_t> Argumentos::bytes(const char* clave) const {
  constexpr const char* tipo = "lista de bytes (0 a 255)";
  const auto* v = buscar(clave);
  // A binary value already consists of bytes and needs no range check; an array is checked element
  // by element below.
  if (v && v->is_binary()) return std::vector<std::uint8_t>(v->get_binary().begin(), v->get_binary().end());
  if (!v || !v->is_array()) rechazar(clave, tipo);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(v->size());
  for (const auto& b : *v) {
    if (!b.is_number_integer() && !b.is_number_unsigned()) rechazar(clave, tipo);
    const auto n = b.get<long long>();
    // One 256 or -1 refuses the whole list, rather than being wrapped into some other byte by the
    // cast.
    if (n < 0 || n > 255) rechazar(clave, tipo);
    bytes.push_back(static_cast<std::uint8_t>(n));
  }
  return bytes;
}

long long Argumentos::entero(const char* clave) const {
  constexpr const char* tipo = "número entero";
  const auto* v = buscar(clave);
  if (!v || !v->is_number()) rechazar(clave, tipo);
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // Accepts 3.0 but not 3.5. The 9e15 bound stays below 2^53 (about 9.007e15), up to which a
    // double holds every integer exactly, and keeps the cast below within range.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9e15) rechazar(clave, tipo);
    return static_cast<long long>(d);
  }
  return v->get<long long>();
}

}  // namespace tandara
