#pragma once
// The tables a backup archive holds, in archive order, and the ones an archive may lack.
#include <string>
#include <vector>

namespace nucleo {

std::vector<std::string> tablasRespaldo();
std::vector<std::string> tablasOpcionales();

}  // namespace nucleo
