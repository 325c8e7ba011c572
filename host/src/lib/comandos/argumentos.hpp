#pragma once
// Reads a command's named arguments; a missing or ill-typed one is refused before the
// command does anything, naming the command and the argument.
#include "comun/json.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace tandara {

class Argumentos {
 public:
  Argumentos(std::string comando, const nucleo::Json& valores);

  std::string texto(const char* clave) const;
  std::vector<std::uint8_t> bytes(const char* clave) const;
  long long entero(const char* clave) const;

 private:
  [[noreturn]] void rechazar(const char* clave, const char* tipo) const;
  const nucleo::Json* buscar(const char* clave) const;

  std::string comando_;
  const nucleo::Json& valores_;
};

}  // namespace tandara
