// Writes the module's TypeScript declarations to standard output; the build runs it under
// node right after linking the module, so the declarations always match the module built.
#include "modulo/declaraciones.hpp"

#include <cstdio>
#include <exception>

int main() {
  try {
    std::fputs(nucleo::declaracionesTs().c_str(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
