#include "comun/json.hpp"

#include <cstdlib>

namespace nucleo {

double numeroDe(const Json& j) {
  if (j.is_number()) return j.get<double>();
  if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
  if (j.is_string()) {
    const std::string& t = j.get_ref<const std::string&>();
    char* fin = nullptr;
    double v = std::strtod(t.c_str(), &fin);
    if (fin == t.c_str() || !std::isfinite(v)) return 0;
    return v;
  }
  return 0;
}

}  // namespace nucleo
