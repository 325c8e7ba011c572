// Backup checks over whole member maps, as the service reads an archive natively.
#include "respaldo/revision.hpp"
#include "respaldo/tablas.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using nucleo::Json;

// Feeds leerRespaldo a map from member name to text, as if an archive had already been unpacked.
// This function builds a complete archive whose manifest counts match its rows. The tests either
// read it whole or damage a copy and compare the outcome that mensaje turns into a string. The
// counts of 2 clients and 1 payment must stay in step with the rows written here, or the undamaged
// archive would be refused too.
std::map<std::string, std::string> archivo() {
  std::map<std::string, std::string> m;
  m["manifiesto.json"] = nucleo::manifiestoRespaldo(
      R"({"empresa":{"codigo":"C","nombre":"N"},"hoy":"2026-01-02","conteos":{"clientes":2,"pagos":1},"saldo_total":5})");
  for (const auto& t : nucleo::tablasRespaldo()) m["tablas/" + t + ".json"] = "[]";
  m["tablas/clientes.json"] = R"([{"id":1,"nombre":"Ana"},{"id":2,"saldo_actual":"10.50"}])";
  m["tablas/pagos.json"] = R"([{"id":9}])";
  return m;
}

// Gives the text of the refusal, or "aceptado" when nothing is thrown, so accepted and refused
// cases fit in one table. Only std::runtime_error is caught: an exception outside that family
// escapes and fails the test.
std::string mensaje(std::map<std::string, std::string> m) {
  try {
    nucleo::leerRespaldo(std::move(m));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "aceptado";
}

TEST(Respaldo, UnArchivoCompletoDaSuManifiestoYSusFilasTalCual) {
  const auto r = nucleo::leerRespaldo(archivo());
  EXPECT_EQ(r.manifiesto["formato"], "Tandara 2.0 · respaldo del negocio");
  EXPECT_EQ(r.manifiesto["tablas"].size(), 12u);
  // The balance was written as a JSON string and must come back as one; turning it into a number
  // would lose its final zero.
  EXPECT_EQ(r.tablas["clientes"][1]["saldo_actual"], "10.50");
  EXPECT_EQ(r.tablas.size(), 12u);
}

TEST(Respaldo, CadaDefectoDaSuMensaje) {
  struct Caso {
    const char* que;
    std::function<void(std::map<std::string, std::string>&)> danar;
    std::string espera;
  };
  // A missing table is not always an error: without pagos the archive is refused, without
  // caja_movimientos it is accepted. A broken member outside the known tables is accepted too. The
  // incomplete case leaves one client row against a count of 2.
  const std::vector<Caso> casos = {
      {"sin manifiesto", [](auto& m) { m.erase("manifiesto.json"); },
       "Ese zip no es un respaldo de Tandara 2.0 (no trae manifiesto)."},
      {"manifiesto roto", [](auto& m) { m["manifiesto.json"] = "{"; }, "El manifiesto del respaldo está dañado."},
      {"versión 2", [](auto& m) { m["manifiesto.json"] = R"({"formato":"Tandara 2.0","version":2})"; },
       "Ese zip no es un respaldo de Tandara 2.0."},
      {"sin pagos", [](auto& m) { m.erase("tablas/pagos.json"); }, "Al respaldo le falta la tabla pagos."},
      {"sin caja", [](auto& m) { m.erase("tablas/caja_movimientos.json"); }, "aceptado"},
      {"tabla que no es arreglo", [](auto& m) { m["tablas/gestiones.json"] = "{}"; },
       "La tabla gestiones del respaldo está dañada."},
      {"tabla rota", [](auto& m) { m["tablas/auditoria.json"] = "[{]"; }, "La tabla auditoria del respaldo está dañada."},
      {"falta un cliente", [](auto& m) { m["tablas/clientes.json"] = R"([{"id":1}])"; },
       "El respaldo está incompleto (clientes)."},
      {"miembro ajeno roto", [](auto& m) { m["otra.json"] = "{"; }, "aceptado"},
  };
  for (const auto& c : casos) {
    // Each case damages a fresh archive, so one defect cannot hide or cause another.
    auto m = archivo();
    c.danar(m);
    EXPECT_EQ(mensaje(m), c.espera) << c.que;
  }
}

// Both counts are wrong here, 5 against 1 payment and 7 against 2 clients, and the one written
// first must be reported. Reading the manifest into an object that sorts its keys would name
// clientes instead. The shorter format text also passes, since the check gets as far as the
// counts.
TEST(Respaldo, LosConteosSeRevisanEnElOrdenEscrito) {
  auto m = archivo();
  m["manifiesto.json"] = R"({"formato":"Tandara 2.0","version":1,"conteos":{"pagos":5,"clientes":7}})";
  EXPECT_EQ(mensaje(m), "El respaldo está incompleto (pagos).");
}

}  // namespace
