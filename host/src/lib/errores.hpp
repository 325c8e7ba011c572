#pragma once
// The two kinds of failure inside the host: a command's own Spanish message, shown to the
// user as is, and a failure of the operating system, whose text a command appends to its
// own fixed sentence.
#include <stdexcept>
#include <string>

namespace tandara {

struct ErrorDeComando : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct FallaDelSistema : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace tandara
