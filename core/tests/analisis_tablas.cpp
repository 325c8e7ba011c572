// The question table (tests/analisis/preguntas.json) through the rules registry: each row
// names a fixture client, a question, the expected title and the lines the answer must hold.
// The node suite runs the same table through the wasm module.
#include "analisis_comun.hpp"

#include <gtest/gtest.h>

namespace {

using nucleo::Json;

// Each row is one question to one client. A row states just what it cares about: the optional keys
// contiene, noContiene, fuentes and reporte add checks when present.
TEST(PreguntasDelCliente, CadaPreguntaDaSuTituloYSusLineas) {
  const Json tabla = pruebas::leerJson(pruebas::carpetaAnalisis() / "preguntas.json");
  // An empty table would pass without checking anything, so the test stops here instead.
  ASSERT_FALSE(tabla.empty());
  for (const auto& caso : tabla) {
    const std::string pregunta = caso.at("pregunta");
    SCOPED_TRACE(caso.at("cliente").get<std::string>() + ": " + pregunta);
    Json datos = pruebas::cliente(caso.at("cliente"));
    // The question goes first and the client's data second; at() throws if the answer lacks a
    // field the checks need.
    const Json r = nucleo::llamarRegla("responderPregunta", Json::array({pregunta, datos}));
    const std::string texto = r.at("texto");
    EXPECT_EQ(r.at("titulo"), caso.at("titulo")) << texto;
    // Lines are searched as fragments, so the rest of the answer may change without touching the
    // table. A failure prints the full text.
    for (const auto& linea : caso.value("contiene", Json::array()))
      EXPECT_NE(texto.find(linea.get<std::string>()), std::string::npos) << "falta: " << linea << "\nen: " << texto;
    for (const auto& linea : caso.value("noContiene", Json::array()))
      EXPECT_EQ(texto.find(linea.get<std::string>()), std::string::npos) << "sobra: " << linea << "\nen: " << texto;
    if (caso.contains("fuentes")) EXPECT_EQ(r.at("fuentes").size(), caso.at("fuentes").get<std::size_t>());
    // A row without this key still checks something: the answer must not offer a report. With it,
    // the value is the exact range the report has to open with.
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
    // update() replaces just the keys given in the row and keeps the rest of the business's
    // settings from the fixture.
    if (caso.contains("empresa")) datos["empresa"].update(caso["empresa"]);
    // The range rule is given the normalized question, so the two rules are called in this order,
    // the second fed with the result of the first.
    const Json pregunta = nucleo::llamarRegla("normalizarPregunta", Json::array({caso.at("pregunta")}));
    const Json r = nucleo::llamarRegla("rangoDePregunta", Json::array({pregunta, datos, nullptr}));
    // A phrase that cannot be turned into a range returns a message and a null range, so the
    // remaining checks do not apply to that row.
    if (caso.contains("error")) {
      EXPECT_EQ(r.at("error"), caso.at("error"));
      EXPECT_TRUE(r.at("rango").is_null());
      continue;
    }
    ASSERT_TRUE(r.at("error").is_null()) << r.dump();
    EXPECT_EQ(r.at("rango"), (Json{{"desde", caso.at("desde")}, {"hasta", caso.at("hasta")}}));
    if (caso.contains("nota")) EXPECT_EQ(r.at("nota"), caso.at("nota"));
    // Rows expect an explicit range by default; one whose question names no dates has to say so
    // with explicito.
    EXPECT_EQ(r.at("explicito"), caso.value("explicito", true));
  }
}

}  // namespace

namespace {

using nucleo::Json;

// Returns just the text of the answer; the checks that need the title call the rule directly.
std::string responder(const std::string& pregunta, const Json& datos) {
  return nucleo::llamarRegla("responderPregunta", Json::array({pregunta, datos}))["texto"];
}

// Answers that need a fixture changed in one field.
TEST(PreguntasDelCliente, RespuestasSobreDatosModificados) {
  // One client is reused for three questions, and only its balance changes between them.
  Json d = pruebas::cliente("regular");
  d["cliente"]["saldo_actual"] = 1050;
  // 1,050 / 200 is 5.25, so it takes 6 payments: five of 200 make 1,000 and the last one is 50.
  EXPECT_NE(responder("¿Cuándo termina si paga 200 cada semana?", d)
                .find("necesitaría 6 pagos para cubrir el saldo actual de $1,050.00; último pago $50.00."),
            std::string::npos);
  // The amount may be written in words: "1 mil" is 1,000. A monthly payment is counted every 28
  // days, and two are needed for 1,050.
  EXPECT_NE(responder("¿cuándo liquida si paga 1 mil pesos mensual?", d).find("Si abona $1,000.00 cada 28 días, necesitaría 2 pagos"),
            std::string::npos);
  // 300,000 / 500 gives 600 payments, over the limit of 520, so the answer explains why it gives
  // no date.
  d["cliente"]["saldo_actual"] = 300000;
  EXPECT_EQ(responder("¿cuándo termina si paga 500 cada semana?", d),
            "El escenario supera 520 pagos; no presento una fecha tan lejana como una previsión útil. Confirma el "
            "importe de cada abono.");

  Json bajo = pruebas::cliente("regular");
  // The sixth weekly payment, of 8 Feb, drops to 200 against a stored minimum of 250. The
  // difference of 50 is reported for that payment alone.
  bajo["pagos"][5]["monto_abonado"] = 200;
  EXPECT_NE(responder("¿tuvo abonos parciales?", bajo)
                .find("1 abono(s) por debajo del mínimo guardado; comparación disponible para 10 de 10 pagos.\n8 feb "
                      "2026: abonó $200.00, mínimo guardado $250.00; diferencia aritmética $50.00.\n"),
            std::string::npos);

  Json pausa = pruebas::cliente("regular");
  // The pause is entered twice, as the client's current date and as a movement with its reason,
  // because the answer quotes both.
  pausa["cliente"]["cobros_pausados_hasta"] = "2026-03-22";
  pausa["movimientos"].push_back({{"fecha", "2026-03-09T10:00:00-06:00"}, {"tipo", "Pausa de cobros"}, {"monto", 0},
                                  {"naturaleza", "cargo"}, {"motivo", "Hasta 2026-03-22 por enfermedad"}});
  const std::string cargos = responder("¿tiene alguna pausa?", pausa);
  EXPECT_NE(cargos.find("\n9 mar 2026: Pausa de cobros, $0.00 (cargo, no es dinero nuevo en caja). Hasta 2026-03-22 por "
                        "enfermedad\nPausa registrada hasta 22 mar 2026.\n"),
            std::string::npos);
  EXPECT_NE(responder("¿Cuándo es su próximo cobro?", pausa).find(" Pausa registrada hasta 22 mar 2026."),
            std::string::npos);
  // With a pause in force the end date cannot be confirmed, and the title itself says so.
  EXPECT_EQ(nucleo::llamarRegla("responderPregunta", Json::array({"¿Cuándo vence?", pausa}))["titulo"],
            "Fecha de término no confirmable");

  // The regular client has no such data, so the answer must admit it rather than deduce a date.
  EXPECT_NE(responder("¿cuándo salió de buró?", pruebas::cliente("regular"))
                .find("No hay datos suficientes en esta consulta para confirmar fechas, motivo o salida de buró"),
            std::string::npos);
}

}  // namespace
