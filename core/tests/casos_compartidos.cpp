// Runs every shared case table (tests/casos/*.json) through the native registry. The
// node suite runs the same tables through the wasm module, so both builds agree.
#include "modulo/registro.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using nucleo::Json;

// Numbers compare by value (1 and 1.0 are the same answer in JavaScript).
bool iguales(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!iguales(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !iguales(it.value(), b[it.key()])) return false;
    return true;
  }
  return a == b;
}

TEST(CasosCompartidos, CadaTablaDaLoEsperado) {
  int vistos = 0;
  for (const auto& archivo : std::filesystem::directory_iterator(CASOS_DIR)) {
    if (archivo.path().extension() != ".json") continue;
    std::ifstream in(archivo.path());
    Json tabla = Json::parse(in);
    for (const auto& caso : tabla) {
      SCOPED_TRACE(archivo.path().filename().string() + ": " + caso.dump());
      ++vistos;
      for (const auto& previa : caso.value("antes", Json::array()))
        nucleo::llamarRegla(previa.at("regla").get<std::string>(), previa.value("args", Json::array()));
      const std::string regla = caso.at("regla");
      if (caso.contains("error")) {
        // `error: true` asks only for a refusal; a text also fixes its message.
        try {
          nucleo::llamarRegla(regla, caso.at("args"));
          ADD_FAILURE() << "se esperaba un error";
        } catch (const std::exception& e) {
          if (caso.at("error").is_string()) EXPECT_EQ(e.what(), caso.at("error").get<std::string>());
        }
        EXPECT_ANY_THROW(nucleo::llamarReglaTexto(regla, caso.at("args").dump()));
        continue;
      }
      Json obtenido = nucleo::llamarRegla(regla, caso.at("args"));
      EXPECT_TRUE(iguales(obtenido, caso.at("espera"))) << "obtenido: " << obtenido.dump();
      // The one-pass text reader (the wasm module's path) gives the very same answer.
      EXPECT_EQ(nucleo::llamarReglaTexto(regla, caso.at("args").dump()), obtenido.dump());
    }
  }
  EXPECT_GT(vistos, 0);
}

}  // namespace
