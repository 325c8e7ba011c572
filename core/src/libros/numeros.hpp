#pragma once
#include <string>

namespace nucleo {

// The shortest text that reads back as the same number (1250, 1250.5, -3, 1e+21), as a
// spreadsheet cell or an imported amount is written.
std::string textoDeNumero(double n);

}  // namespace nucleo
