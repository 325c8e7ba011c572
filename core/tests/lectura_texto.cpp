// The one-pass text reader against the tree reader: the same argument text through
// llamarReglaTexto and through llamarRegla(Json::parse(...)) gives the same answer, or both
// refuse (type mismatches with the same message). The cases are the lenient corners.
#include "modulo/registro.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using nucleo::Json;

struct Resultado {
  bool error = false;
  std::string texto;  // the answer's JSON text, or the error message
};

Resultado porArbol(const char* regla, const std::string& args) {
  try {
    return {false, nucleo::llamarRegla(regla, Json::parse(args)).dump()};
  } catch (const std::exception& e) {
    return {true, e.what()};
  }
}

Resultado porTexto(const char* regla, const std::string& args) {
  try {
    return {false, nucleo::llamarReglaTexto(regla, args)};
  } catch (const std::exception& e) {
    return {true, e.what()};
  }
}

TEST(LecturaDeTexto, DaLoMismoQueElArbol) {
  struct Caso {
    const char* regla;
    const char* args;
  };
  const Caso casos[] = {
      // integers: numbers, numeric texts, rounding, true/false, nothing usable
      {"sumarDias", R"(["2026-01-01", 5])"},
      {"sumarDias", R"(["2026-01-01", "5"])"},
      {"sumarDias", R"(["2026-01-01", " 5.6 "])"},
      {"sumarDias", R"(["2026-01-01", 2.5])"},
      {"sumarDias", R"(["2026-01-01", -2.5])"},
      {"sumarDias", R"(["2026-01-01", 1e1])"},
      {"sumarDias", R"(["2026-01-01", -0])"},
      {"sumarDias", R"(["2026-01-01", true])"},
      {"sumarDias", R"(["2026-01-01", null])"},
      {"sumarDias", R"(["2026-01-01", {}])"},
      {"sumarDias", R"(["2026-01-01", [3]])"},
      {"sumarDias", R"(["2026-01-01", "abc"])"},
      {"sumarDias", R"(["2026-01-01", "0x10"])"},
      {"sumarDias", R"(["2026-01-01"])"},
      {"sumarDias", R"(["2026-01-01", 1, "sobra", {"x": [1, 2]}])"},
      {"sumarDias", " \n[ \"2026-01-01\" ,\t3 ] \r\n"},
      {"sumarDias", R"({"no": "es un arreglo"})"},
      // texts: escapes, surrogate pairs, and values that are not texts
      {"normalizarBusqueda", R"(["  \u00c9L \ud83d\ude00 \"x\" \\ \/ \b\f\n\r\t "])"},
      {"normalizarBusqueda", R"([12.5])"},
      {"normalizarBusqueda", R"([1e21])"},
      {"normalizarBusqueda", R"([{"b": [1, 2.0, null], "a": true}])"},
      {"normalizarBusqueda", R"([null])"},
      {"normalizarBusqueda", R"([true])"},
      {"normalizarBusqueda", R"(["Jos\u00e9"])"},
      // records: missing, null, numeric texts, unknown and escaped keys, not an object
      {"inicioDelPeriodo", R"(["2026-01-08", {"inicio": "3", "anterior": null, "otro": [1, {"a": 2}]}])"},
      {"inicioDelPeriodo", R"(["2026-01-08", {"\u0069nicio": 2, "anterior": "4", "cambioDesde": "2026-01-01"}])"},
      {"inicioDelPeriodo", R"(["2026-01-08", {}])"},
      {"inicioDelPeriodo", R"(["2026-01-08", 7])"},
      {"inicioDelPeriodo", R"(["2026-01-08", "texto"])"},
      {"cobroDelPeriodo", R"(["2026-01-08", "6", {"inicio": 4}])"},
      // lists of records: null and non-object elements are empty records
      {"sumaPagada", R"([[{"estado": "Pago", "montoAbonado": "150.5"}, null, 3, {"estado": "Pago", "montoAbonado": 20}]])"},
      {"sumaPagada", R"([null])"},
      {"sumaPagada", R"([])"},
      {"sumaPagada", R"(["no es lista"])"},
      {"sumaPagada", R"([{"estado": "Pago"}])"},
      // lists of texts and numbers: their elements are read strictly
      {"tablaImprimible", R"([["A", "B"], [["x", 1.5], [null, "2"]], [1, true, 2.7], null])"},
      {"tablaImprimible", R"([["A", 1], [], null, null])"},
      {"tablaImprimible", R"([["A"], [], [1, "2"], null])"},
      {"tablaImprimible", R"([["A"], [], [1, null], null])"},
      {"tablaImprimible", R"([["A"], [], 5, null])"},
      // optional numbers and booleans
      {"diferenciaContada", R"(["12.5", 10])"},
      {"diferenciaContada", R"([null, 10])"},
      {"diferenciaContada", R"([false, "10"])"},
      {"formatoEje", R"([1234, 1])"},
      {"formatoEje", R"([1234, "true"])"},
      {"formatoEje", R"([1234, 0.0])"},
      // free JSON values
      {"formatoMoneda", R"(["1234.5"])"},
      {"formatoMoneda", R"([{"a": 1}])"},
      {"formatoMoneda", R"([-0.125])"},
      {"formatoMoneda", R"([123456789012345678901234567890])"},
      // answers: escapes, UTF-8, numbers as nlohmann writes them, lists of bytes and texts
      {"escaparHtml", R"(["\u0001\u001f\u007f \"x\" \\ / <é> \ud83d\ude00 \t\n\r\b\f"])"},
      {"redondear", R"([0.1])"},
      {"redondear", R"([1500])"},
      {"redondear", R"([1e21])"},
      {"redondear", R"([-1234.5678])"},
      {"leerImporte", R"(["nada"])"},
      {"textoEnCp850", R"(["Año: ñ, É, ü"])"},
      {"partirEnLineas", R"(["ñañaña ñoño añejo", 2])"},
      {"lineaCentrada", R"(["ñoño", 3])"},
      {"paginacion", R"([95, 3, 20])"},
      {"monedaActual", R"([])"},
      // free JSON values kept as they came (a client's version, the rows of the service)
      {"clienteDeFila", R"([{"id": "7", "nombre": "Ana", "version": {"b": [1, 2.5, -0, 1e300, 18446744073709551615, 9223372036854775808, -9223372036854775808, "x\u00e9\n"], "a": null, "a": 3, "c": {"d": [[], {}]}}}])"},
      {"clienteDeFila", R"([{"version": [true, false, null, 0.1, 123456789012345678901234567890]}])"},
      {"expedienteDeFilas", R"([{"id": 1, "saldo_actual": "150"}, "no es lista", [{"id": 3, "fecha": "2026-01-02", "estado": "Pago", "monto_abonado": 20, "asignaciones_abono": [{"disposicion_id": 2, "monto": "5"}]}], null])"},
      {"expedienteDeFilas", R"([null, [{"id": 2, "estado": "Cancelada"}], [{"id": 3, "fecha": "2026-01-02", "abono_disposicion_id": 2, "asignaciones_abono": [{"disposicion_id": 2, "monto": 7.5}]}], [{"id": 9, "fecha": "2026-01-03", "tipo": "Ajuste", "monto": -3}]])"},
      // not JSON, or not a rule's text at all
      {"sumarDias", R"(["2026-01-01", 1,])"},
      {"sumarDias", R"(["2026-01-01", 1)"},
      {"sumarDias", R"(["2026-01-01", 1] x)"},
      {"sumarDias", R"(["2026-01-01", 01])"},
      {"sumarDias", R"(["2026-01-01", 1.])"},
      {"sumarDias", R"(["2026-01-01", 1e400])"},
      {"sumarDias", R"(["2026-01-01", tru])"},
      {"sumarDias", "[\"2026-01-01\n\", 1]"},
      {"normalizarBusqueda", R"(["\ud800"])"},
      {"normalizarBusqueda", R"(["\udc00x"])"},
      {"normalizarBusqueda", R"(["\q"])"},
      {"inicioDelPeriodo", R"(["2026-01-08", {"inicio": 1,}])"},
      {"inicioDelPeriodo", R"(["2026-01-08", {inicio: 1}])"},
      {"sumarDias", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.regla) + " " + c.args);
    Resultado arbol;
    bool textoValido = true;
    try {
      (void)Json::parse(c.args);
    } catch (const std::exception&) {
      textoValido = false;
    }
    arbol = textoValido ? porArbol(c.regla, c.args) : Resultado{true, "no es JSON"};
    const Resultado texto = porTexto(c.regla, c.args);
    EXPECT_EQ(texto.error, arbol.error) << "árbol: " << arbol.texto << "\ntexto: " << texto.texto;
    // A refusal of the rule itself or a type mismatch reads the same; only the wording of
    // a JSON syntax error differs.
    if (textoValido) EXPECT_EQ(texto.texto, arbol.texto);
  }
}

}  // namespace

namespace {

// A text nested deeper than any record is refused instead of exhausting the stack.
TEST(LecturaDeTexto, RechazaAnidamientoSinFin) {
  const std::string hondo = "[" + std::string(100000, '[') + std::string(100000, ']') + "]";
  EXPECT_THROW(nucleo::llamarReglaTexto("formatoMoneda", hondo), std::invalid_argument);
  EXPECT_THROW(nucleo::llamarReglaTexto("sumarDias", "[\"2026-01-01\", 1, " + hondo + "]"), std::invalid_argument);
  const std::string normal = "[" + std::string(20, '[') + std::string(20, ']') + "]";
  EXPECT_NO_THROW(nucleo::llamarReglaTexto("formatoMoneda", normal));
}

}  // namespace
