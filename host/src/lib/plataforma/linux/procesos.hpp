#pragma once
// Starting programs without a shell and without waiting for them.
#include <string>
#include <vector>

namespace tandara::linux_ {

// Starts argv[0] (searched in PATH) detached; throws FallaDelSistema when it cannot start.
void iniciarPrograma(const std::vector<std::string>& argv);

}  // namespace tandara::linux_
