/*
 * Writes the manifest of a backup and checks an archive before its data is handed on. leerRespaldo
 * parses each table member, sums it up as a MiembroTabla and passes the set to revisarRespaldo,
 * which tests the manifest, then the tables in the order of tablasRespaldo, then the row counts.
 * The first failed test throws, so the order of the tests decides which message the user reads.
 */
#include "respaldo/revision.hpp"

#include "respaldo/tablas.hpp"

#include <algorithm>
#include <stdexcept>

namespace nucleo {

namespace {

using Ordenado = nlohmann::ordered_json;

bool esOpcional(const std::string& tabla) {
  const auto opcionales = tablasOpcionales();
  return std::find(opcionales.begin(), opcionales.end(), tabla) != opcionales.end();
}

// A count may come as a number or as text; any other value, null included, is 0 and so agrees with
// a table without rows.
double conteoDe(const Ordenado& v) {
  if (v.is_number()) return v.get<double>();
  return v.is_string() ? numeroDe(Json(v.get<std::string>())) : 0;
}

// Walks `conteos` in the order it was written (an ordered parse keeps it).
std::optional<std::string> primeraIncompleta(const Ordenado& conteos, const std::map<std::string, long long>& filas) {
  if (!conteos.is_object()) return std::nullopt;
  for (auto it = conteos.begin(); it != conteos.end(); ++it) {
    auto leidas = filas.find(it.key());
    // A table listed in conteos but not read has 0 rows, so a count of 5 for it is reported.
    // Tables read but not listed are not compared.
    double n = leidas == filas.end() ? 0 : static_cast<double>(leidas->second);
    if (conteoDe(it.value()) != n) return it.key();
  }
  return std::nullopt;
}

[[noreturn]] void rechazar(const std::string& mensaje) { throw std::runtime_error(mensaje); }

}  // namespace

std::string manifiestoRespaldo(std::string resumen) {
  // With exceptions turned off, unreadable text gives a discarded value, which is not an object,
  // and the manifest then holds just its own three members.
  Ordenado r = Ordenado::parse(resumen, nullptr, false);
  Ordenado m = Ordenado::object();
  m["formato"] = "Tandara 2.0 · respaldo del negocio";
  m["version"] = 1;
  // The skipped keys are set by this function: the summary can neither replace formato and version
  // nor pull tablas forward from its last place.
  if (r.is_object())
    for (auto it = r.begin(); it != r.end(); ++it)
      if (it.key() != "formato" && it.key() != "version" && it.key() != "tablas") m[it.key()] = it.value();
  m["tablas"] = tablasRespaldo();
  // The replace handler writes invalid UTF-8 as a substitute character, where the default would
  // throw.
  return m.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> tablaIncompleta(Json conteos, std::map<std::string, long long> filas) {
  return primeraIncompleta(Ordenado::parse(conteos.dump()), filas);
}

Json revisarRespaldo(std::optional<std::string> manifiesto, std::map<std::string, MiembroTabla> tablas) {
  if (!manifiesto) rechazar("Ese zip no es un respaldo de Tandara 2.0 (no trae manifiesto).");
  Ordenado m = Ordenado::parse(*manifiesto, nullptr, false);
  if (m.is_discarded()) rechazar("El manifiesto del respaldo está dañado.");
  // is_object and contains must come before the indexing, because the manifest may be any JSON
  // value. Only the start of formato is compared, so the words after it may vary.
  const bool formatoPropio = m.is_object() && m.contains("formato") && m["formato"].is_string() &&
                             m["formato"].get<std::string>().starts_with("Tandara 2.0");
  const bool versionUno = m.is_object() && m.contains("version") && m["version"].is_number() &&
                          m["version"].get<double>() == 1;
  if (!formatoPropio || !versionUno) rechazar("Ese zip no es un respaldo de Tandara 2.0.");

  std::map<std::string, long long> filas;
  for (const auto& tabla : tablasRespaldo()) {
    auto it = tablas.find(tabla);
    if (it == tablas.end() || !it->second.presente) {
      if (esOpcional(tabla)) {
        // Recorded as 0 rows, so a manifest that counts 3 rows for this absent table is still
        // refused below.
        filas[tabla] = 0;
        continue;
      }
      rechazar("Al respaldo le falta la tabla " + tabla + ".");
    }
    if (!it->second.valido) rechazar("La tabla " + tabla + " del respaldo está dañada.");
    filas[tabla] = it->second.filas;
  }
  if (m.contains("conteos"))
    if (auto incompleta = primeraIncompleta(m["conteos"], filas))
      rechazar("El respaldo está incompleto (" + *incompleta + ").");
  return Json::parse(m.dump());
}

Respaldo leerRespaldo(std::map<std::string, std::string> miembros) {
  std::optional<std::string> manifiesto;
  if (auto it = miembros.find("manifiesto.json"); it != miembros.end()) manifiesto = it->second;
  std::map<std::string, MiembroTabla> formas;
  Json tablas = Json::object();
  for (const auto& tabla : tablasRespaldo()) {
    auto it = miembros.find("tablas/" + tabla + ".json");
    if (it == miembros.end()) {
      // Nothing goes into formas, so revisarRespaldo sees the table as absent; the empty list
      // reaches the caller only if the table is optional.
      tablas[tabla] = Json::array();
      continue;
    }
    Json filas = Json::parse(it->second, nullptr, false);
    const bool valido = !filas.is_discarded() && filas.is_array();
    // The size has to be taken before the next line moves the rows away.
    formas[tabla] = {true, valido, valido ? static_cast<long long>(filas.size()) : 0};
    tablas[tabla] = valido ? std::move(filas) : Json::array();
  }
  return {revisarRespaldo(manifiesto, formas), std::move(tablas)};
}

}  // namespace nucleo
