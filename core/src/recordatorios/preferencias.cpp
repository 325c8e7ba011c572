/*
 * Checks, restores and resizes the list of reminder hours. Stored text goes through the same
 * validation as fresh input, so a saved value that breaks a rule yields the default instead of an
 * error. Hours stay as zero-padded HH:MM text, which makes string order the same as clock order.
 */
#include "recordatorios/preferencias.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace nucleo {

namespace {
// The length check comes first so that the fixed positions can be indexed. "23:59" passes, "24:00"
// fails on the hour and "9:00" on its length.
bool esHora(const Json& t) {
  if (!t.is_string()) return false;
  const std::string s = t.get<std::string>();
  if (s.size() != 5 || s[2] != ':') return false;
  for (int i : {0, 1, 3, 4})
    if (s[i] < '0' || s[i] > '9') return false;
  const int h = (s[0] - '0') * 10 + (s[1] - '0');
  return h <= 23 && s[3] <= '5';
}
}  // namespace

PreferenciasRecordatorio preferenciasPorOmision() { return {{"09:00", "13:30", "18:00"}, "llamada"}; }

ValidacionPreferencias validarPreferencias(const Json& valor) {
  ValidacionPreferencias r;
  const Json horarios = valor.is_object() && valor.contains("horarios") ? valor["horarios"] : Json();
  if (!horarios.is_array() || horarios.empty() || horarios.size() > 24) {
    r.error = "Elige entre 1 y 24 avisos al día.";
    return r;
  }
  for (const auto& h : horarios)
    if (!esHora(h)) {
      r.error = "Completa todas las horas en formato de 24 horas.";
      return r;
    }
  std::vector<std::string> v;
  for (const auto& h : horarios) v.push_back(h.get<std::string>());
  if (std::set<std::string>(v.begin(), v.end()).size() != v.size()) {
    r.error = "Cada aviso debe tener una hora distinta.";
    return r;
  }
  // The object check need not be repeated: a non-empty horarios can only have come from an object.
  const Json sonido = valor.contains("sonido") ? valor["sonido"] : Json();
  if (!sonido.is_string() || (sonido != "llamada" && sonido != "normal")) {
    r.error = "Elige un sonido válido.";
    return r;
  }
  std::sort(v.begin(), v.end());
  r.preferencias = PreferenciasRecordatorio{v, sonido.get<std::string>()};
  return r;
}

PreferenciasRecordatorio leerPreferencias(std::optional<std::string> guardado) {
  if (!guardado) return preferenciasPorOmision();
  // With exceptions off, bad text comes back as a discarded value, tested next.
  const Json j = Json::parse(*guardado, nullptr, false);
  if (j.is_discarded()) return preferenciasPorOmision();
  auto v = validarPreferencias(j);
  return v.preferencias ? *v.preferencias : preferenciasPorOmision();
}

std::vector<std::string> ajustarCantidad(std::vector<std::string> horarios, const Json& cantidad) {
  double x = 1;
  if (cantidad.is_number()) x = cantidad.get<double>();
  else if (cantidad.is_string()) {
    try {
      // stod accepts a numeric prefix, so "5 avisos" gives 5; text with no leading number throws
      // and leaves 1.
      x = std::stod(cantidad.get<std::string>());
    } catch (...) {
      x = 1;
    }
  }
  if (!std::isfinite(x)) x = 1;
  const int n = std::clamp(static_cast<int>(std::trunc(x)), 1, 24);
  if (static_cast<int>(horarios.size()) > n) horarios.resize(n);
  // Candidates every half hour from 09:00, wrapping to 00:00 … 08:30.
  for (int i = 0; i < 48 && static_cast<int>(horarios.size()) < n; ++i) {
    // i = 30 gives 1440 minutes, which wraps to 00:00. Fewer than 24 hours can be taken among 48
    // candidates, so n is reached. Added hours go at the end, unsorted.
    const int minutos = (9 * 60 + 30 * i) % (24 * 60);
    char t[6];
    std::snprintf(t, sizeof t, "%02d:%02d", minutos / 60, minutos % 60);
    if (std::find(horarios.begin(), horarios.end(), t) == horarios.end()) horarios.push_back(t);
  }
  return horarios;
}

std::string textoAvisoDePrueba(const std::vector<std::string>& horarios) {
  std::string t = "Horarios elegidos: ";
  for (std::size_t i = 0; i < horarios.size(); ++i) t += (i ? ", " : "") + horarios[i];
  return t + ". Avisamos cuando haya cobros pendientes de gestionar.";
}

}  // namespace nucleo
