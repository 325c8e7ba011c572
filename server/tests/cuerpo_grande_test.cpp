// A large body read in pieces gives exactly what one plain parse gives: the same value for
// every text the plain parse accepts and a refusal for every text it refuses. The threshold
// is set low here so that small texts are cut into pieces too.
#include "rpc/cuerpo_grande.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using Json = nlohmann::json;

// The outcome of a reading: the value's text, or "(rechazo)".
std::string lectura(std::string_view texto, std::size_t desde) {
  try {
    return nube::leerJsonGrande(texto, desde).dump();
  } catch (const Json::parse_error&) {
    return "(rechazo)";
  }
}
std::string lecturaSimple(std::string_view texto) {
  try {
    return Json::parse(texto).dump();
  } catch (const Json::parse_error&) {
    return "(rechazo)";
  }
}

TEST(CuerpoGrande, DaLoMismoQueUnaLecturaSimple) {
  const std::vector<std::string> textos = {
      // Accepted.
      R"({"p_empresa":"e","p_respaldo":{"manifiesto":{"conteos":{"pagos":3}},"tablas":{"pagos":[{"id":1},{"id":2},{"id":3}],"vacia":[]}}})",
      R"([1,2,3,[4,5,[6,7]],{"a":[8,9]}])",
      R"(  [ "coma, dentro", "corchete ] dentro", "llave } dentro", "comilla \" y barra \\", "\\", "ñandú \u00e9 \ud83d\ude00" ]  )",
      R"({"a":[1,2],"b":[3,4],"c":{"d":[5,6,7]}})",
      R"({"a":[1,2],"a":[3,4]})",              // the last of a repeated key wins
      R"({"a":[1,2],"a":5})",                  // also when it is not an array
      R"({"a":"x","a":[1,2,3]})",
      R"(["\u0000tandara-1-2-0",[1,2]])",      // a text that looks like a marker
      R"([[],[[]],[[],[]],{}])",
      R"([1.5e3,-0,true,false,null,"",{"":[]}])",
      "\xEF\xBB\xBF[1,2]",                     // a byte-order mark
      // Refused.
      "[,1]", "[1,]", "[1,,2]", "[1,2", "[1,2}", "{\"a\":[1,2]]", "{[1,2]:3}", "[1,2][3,4]", "[\"abierta, 2]",
      "[1,2,\"\\\"]", "[1 2,3]", "{\"a\":[1,2],}", "[1,2]x", "[\"\xff\",2]", "[01,2]", "[1,/*c*/2]", "",
      "[1,2]]", "[[1,2]", "{\"a\":[1,2] \"b\":[3,4]}", "[1,\"\\u00\",2]",
  };
  for (const auto& t : textos)
    for (std::size_t desde : {std::size_t(1), std::size_t(5), std::size_t(12), std::size_t(1) << 20})
      EXPECT_EQ(lectura(t, desde), lecturaSimple(t)) << t << " (desde " << desde << ")";
}

// Random documents shaped like an archive (objects of rows in long arrays), whole and then
// damaged one byte at a time or cut short: both readings agree on every text.
TEST(CuerpoGrande, AcuerdaConLaLecturaSimpleEnTextosAlAzar) {
  std::mt19937 azar(20261231);
  auto numero = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(azar); };
  const std::vector<std::string> palabras = {"ana", "pago, falta", "[x]", "{y}", "\"comillas\"", "barra \\", "ñ", ""};
  std::function<Json(int)> valor = [&](int hondo) -> Json {
    switch (hondo > 3 ? numero(4) : numero(7)) {
      case 0: return numero(1000) - 500;
      case 1: return palabras[numero(static_cast<int>(palabras.size()))];
      case 2: return nullptr;
      case 3: return numero(2) == 1;
      case 4: {
        Json a = Json::array();
        for (int i = numero(hondo == 0 ? 200 : 6); i > 0; --i) a.push_back(valor(hondo + 1));
        return a;
      }
      default: {
        Json o = Json::object();
        for (int i = numero(5); i > 0; --i) o["k" + std::to_string(numero(8))] = valor(hondo + 1);
        return o;
      }
    }
  };
  const std::string simbolos = "[]{},:\"\\ 0a";
  for (int vuelta = 0; vuelta < 60; ++vuelta) {
    Json tablas = Json::object();
    for (int t = numero(4); t >= 0; --t) {
      Json filas = Json::array();
      for (int i = numero(300); i > 0; --i) filas.push_back(valor(1));
      tablas["t" + std::to_string(t)] = filas;
    }
    const std::string texto = Json{{"p_solicitud", "s"}, {"p_respaldo", {{"tablas", tablas}}}}.dump();
    const std::size_t desde = 16 + numero(2000);
    ASSERT_EQ(lectura(texto, desde), texto) << vuelta;
    for (int d = 0; d < 20; ++d) {
      std::string danado = texto;
      const std::size_t donde = static_cast<std::size_t>(numero(static_cast<int>(texto.size())));
      if (d % 4 == 3)
        danado.resize(donde);
      else
        danado[donde] = simbolos[numero(static_cast<int>(simbolos.size()))];
      ASSERT_EQ(lectura(danado, desde), lecturaSimple(danado)) << vuelta << " en " << donde;
    }
  }
}

}  // namespace
