// The review of an import file: header mapping, every row's messages in order, the counts
// and the payload.
#include "importacion/analisis.hpp"
#include "importacion/columnas.hpp"

#include <gtest/gtest.h>

namespace {

using Filas = std::vector<std::vector<std::string>>;
using Errores = std::vector<std::string>;

// Runs one shared sheet through analizarImportacion and checks the mapped values, the messages and
// the counts, then passes the analysis to cargaDeImportacion for the payload. The context supplies
// the current day, the known classifications and the existing client names, which decide whether a
// date has passed, a classification exists or a client is skipped. The trailing space in the
// existing name is deliberate input: ANA PÉREZ must still match it.
nucleo::ContextoImportacion contexto() {
  // Thursday 5 March 2026, collection on Sundays: the current collection date is 1 March.
  return {"2026-03-05", 6, std::nullopt, {"General", "Zona Norte"}, {"Ana Pérez "}};
}

// Row numbers in the messages count the header as 1, so the first client is row 2. The blank row 3
// yields no result but keeps its number, and rows shorter than the header read as having empty
// cells at the end.
const Filas ARCHIVO = {
    {"Cliente", "Debe", "Cel", "Nombre completo", "Zona", "Próximo cobro", "Tipo de mora", "Mora", "Interés", "Frecuencia", " Color "},
    {"Luis  Gómez", "$1,500.00", "999", "", "zona norte", "01/03/2026", "$", "30", "5%", "quincenal"},
    {"", " ", ""},
    {"luis gómez", "0"},
    {"ANA PÉREZ", "100"},
    {"", "1,50", "", "", "Centro", "28/02/2026", "porcent", "", "", "diario"},
    {"Pedro", "", "", "", "", "", "", "20"},
    {"Rosa", "200", "", "", "", "29/02/2025"},
};

// Values are stored normalised: $1,500.00 becomes 1500, 5% becomes 5 and the day-first date
// becomes ISO. The classification keeps its typed case although it matches Zona Norte, and a
// column absent from the file leaves no key.
TEST(Importacion, ElEncabezadoSeMapeaPorTituloYSinonimos) {
  const auto a = nucleo::analizarImportacion(ARCHIVO, contexto());
  EXPECT_EQ(a.columnasIgnoradas, (Errores{"Nombre completo", "Color"}));
  EXPECT_TRUE(a.faltanColumnas.empty());
  const auto& v = a.filas[0].valores;
  EXPECT_EQ(v.at("nombre"), "Luis Gómez");
  EXPECT_EQ(v.at("saldo"), "1500");
  EXPECT_EQ(v.at("telefono"), "999");
  EXPECT_EQ(v.at("interes_valor"), "5");
  EXPECT_EQ(v.at("mora_tipo"), "Monto fijo");
  EXPECT_EQ(v.at("frecuencia"), "Quincenal");
  EXPECT_EQ(v.at("proximo_cobro"), "2026-03-01");  // the current collection date itself is accepted
  EXPECT_EQ(v.at("clasificacion"), "zona norte");
  EXPECT_FALSE(v.contains("pago_minimo"));
}

// Row 6 collects six messages, so one error does not stop the remaining checks, and their order is
// not that of the file's columns. For a repeated name only the later row is flagged, pointing back
// to row 2.
TEST(Importacion, CadaRenglonTraeSusMensajesEnOrden) {
  const auto a = nucleo::analizarImportacion(ARCHIVO, contexto());
  ASSERT_EQ(a.filas.size(), 6u);
  std::vector<std::pair<int, Errores>> obtenidos;
  for (const auto& f : a.filas) obtenidos.emplace_back(f.renglon, f.errores);
  const std::vector<std::pair<int, Errores>> esperados = {
      {2, {}},
      {4, {"El nombre se repite (renglón 2).", "El saldo debe ser mayor a 0."}},
      {5, {}},
      {6,
       {"Falta el nombre.", "Saldo que debe hoy: \"1,50\" no es un número.", "\"diario\" no es Semanal, Quincenal ni Mensual.",
        "Falta la cantidad de la mora.", "El próximo cobro (28 feb 2026) ya pasó.",
        "La clasificación \"Centro\" no existe (agrégala en Administración)."}},
      {7, {"Falta el saldo que debe hoy.", "Indica el tipo de mora (Monto fijo o Porcentaje)."}},
      {8, {"Próximo cobro \"29/02/2025\" no es una fecha (usa día/mes/año)."}},
  };
  EXPECT_EQ(obtenidos, esperados);
  EXPECT_TRUE(a.filas[2].existe);
  // The counts split the six rows: row 2 is imported, row 5 is skipped because the client exists,
  // and rows 4, 6, 7 and 8 have errors.
  EXPECT_EQ(a.aImportar, 1);
  EXPECT_EQ(a.saltados, 1);
  EXPECT_EQ(a.conErrores, 4);
}

// The payload holds two rows although aImportar is 1: the existing client is included, and only
// rows with errors are left out.
TEST(Importacion, LaCargaLlevaLosRenglonesLimpiosConSusValoresNoVacios) {
  const auto carga = nucleo::cargaDeImportacion(nucleo::analizarImportacion(ARCHIVO, contexto()));
  ASSERT_EQ(carga.size(), 2u);
  EXPECT_EQ(carga[0].at("nombre"), "Luis Gómez");
  EXPECT_FALSE(carga[0].contains("clasificacion") && carga[0].at("clasificacion").empty());
  EXPECT_EQ(carga[1], (std::map<std::string, std::string>{{"nombre", "ANA PÉREZ"}, {"saldo", "100"}}));
}

// Missing required columns are reported even with no data rows; when rows exist, each also gets
// its own messages.
TEST(Importacion, SinRenglonesFaltanLasColumnasObligatorias) {
  const auto a = nucleo::analizarImportacion({{" ", ""}, {}}, contexto());
  EXPECT_TRUE(a.filas.empty());
  EXPECT_EQ(a.faltanColumnas, (Errores{"Nombre", "Saldo que debe hoy"}));
  const auto b = nucleo::analizarImportacion({{"Teléfono"}, {"999"}}, contexto());
  EXPECT_EQ(b.faltanColumnas, (Errores{"Nombre", "Saldo que debe hoy"}));
  EXPECT_EQ(b.filas[0].errores, (Errores{"Falta el nombre.", "Falta el saldo que debe hoy."}));
}

// Feeding the template's titles back into the analysis keeps both in step: a renamed column that
// the reader does not know would appear as ignored.
TEST(Importacion, LaPlantillaTraeLasDieciochoColumnasYSusInstrucciones) {
  const auto hojas = nucleo::plantillaClientes();
  ASSERT_EQ(hojas.size(), 2u);
  EXPECT_EQ(hojas[0].nombre, "Clientes");
  EXPECT_EQ(hojas[0].encabezados.size(), 18u);
  EXPECT_TRUE(hojas[0].filas.empty());
  EXPECT_EQ(hojas[1].encabezados, (Errores{"Columna", "Obligatoria", "Qué poner", "Ejemplo"}));
  EXPECT_EQ(hojas[1].filas[5], (std::vector<nucleo::Json>{"Saldo que debe hoy", "Sí",
                                                          "Lo que debe hoy, mayor a 0. Entra como un crédito nuevo por esa cantidad.", "1500"}));
  EXPECT_EQ(hojas[1].filas[2][3], "Calle 20 #100, Centro");
  // Every title is recognised as its own column.
  const auto a = nucleo::analizarImportacion({hojas[0].encabezados}, contexto());
  EXPECT_TRUE(a.columnasIgnoradas.empty());
  EXPECT_TRUE(a.faltanColumnas.empty());
}

}  // namespace
