// The question table (tests/analisis/preguntas.json) through the rules registry: each row
// names a fixture client, a question, the expected title and the lines the answer must hold.
// The node suite runs the same table through the wasm module.
#include "analisis_comun.hpp"

#include <gtest/gtest.h>

namespace {

using nucleo::Json;

TEST(PreguntasDelCliente, CadaPreguntaDaSuTituloYSusLineas) {
  const Json tabla = pruebas::leerJson(pruebas::carpetaAnalisis() / "preguntas.json");
  ASSERT_FALSE(tabla.empty());
  for (const auto& caso : tabla) {
    const std::string pregunta = caso.at("pregunta");
    SCOPED_TRACE(caso.at("cliente").get<std::string>() + ": " + pregunta);
    Json datos = pruebas::cliente(caso.at("cliente"));
    const Json r = nucleo::llamarRegla("responderPregunta", Json::array({pregunta, datos}));
    const std::string texto = r.at("texto");
    EXPECT_EQ(r.at("titulo"), caso.at("titulo")) << texto;
    for (const auto& linea : caso.value("contiene", Json::array()))
      EXPECT_NE(texto.find(linea.get<std::string>()), std::string::npos) << "falta: " << linea << "\nen: " << texto;
    for (const auto& linea : caso.value("noContiene", Json::array()))
      EXPECT_EQ(texto.find(linea.get<std::string>()), std::string::npos) << "sobra: " << linea << "\nen: " << texto;
    if (caso.contains("fuentes")) EXPECT_EQ(r.at("fuentes").size(), caso.at("fuentes").get<std::size_t>());
    if (caso.contains("reporte")) {
      EXPECT_TRUE(r.at("reporte").get<bool>());
      EXPECT_EQ(r.at("rangoReporte"), caso.at("reporte"));
    } else {
      EXPECT_FALSE(r.at("reporte").get<bool>());
    }
  }
}

}  // namespace

namespace {

using nucleo::Json;

// tests/analisis/rangos.json: the range a question names, on the regular client's data; a row
// may move `hoy` or change the business's period rule.
TEST(RangoDePregunta, CadaFraseDaSuRango) {
  const Json tabla = pruebas::leerJson(pruebas::carpetaAnalisis() / "rangos.json");
  for (const auto& caso : tabla) {
    SCOPED_TRACE(caso.dump());
    Json datos = pruebas::cliente("regular");
    if (caso.contains("hoy")) datos["hoy"] = caso["hoy"];
    if (caso.contains("empresa")) datos["empresa"].update(caso["empresa"]);
    const Json pregunta = nucleo::llamarRegla("normalizarPregunta", Json::array({caso.at("pregunta")}));
    const Json r = nucleo::llamarRegla("rangoDePregunta", Json::array({pregunta, datos, nullptr}));
    if (caso.contains("error")) {
      EXPECT_EQ(r.at("error"), caso.at("error"));
      EXPECT_TRUE(r.at("rango").is_null());
      continue;
    }
    ASSERT_TRUE(r.at("error").is_null()) << r.dump();
    EXPECT_EQ(r.at("rango"), (Json{{"desde", caso.at("desde")}, {"hasta", caso.at("hasta")}}));
    if (caso.contains("nota")) EXPECT_EQ(r.at("nota"), caso.at("nota"));
    EXPECT_EQ(r.at("explicito"), caso.value("explicito", true));
  }
}

}  // namespace
