// The workbook parts: what a spreadsheet program needs to find in them.
#include "libros/xlsx.hpp"

#include <gtest/gtest.h>

namespace {

using nucleo::HojaXlsx;
using nucleo::Json;

// Checks the XML text of workbook parts by looking for exact fragments in it, so attribute order
// and spacing count as much as the values. The tests build sheets or part lists in memory, pass
// them to hojaTabla, partesXlsx or estilosXlsx, and search the returned text through this helper.
// Nothing is zipped or written to disk, and the tests share no state.
bool contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The header takes row 1, so the first data row is row 2. The 1 in the fourth member is a
// zero-based column: 1500.5 in column B gets style 5, while the plain number in column C gets
// style 4.
TEST(Libros, CeldasSegunSuTipoYSuColumna) {
  HojaXlsx h{"x", {"Nombre", "Saldo", "Pagos"}, {{Json("Ana"), Json(1500.5), Json(3)}, {Json(""), Json(nullptr), Json(true)}}, {1}, {}};
  const auto x = nucleo::hojaTabla(h);
  EXPECT_TRUE(contiene(x, R"(<row r="1"><c r="A1" s="1" t="inlineStr">)"));
  EXPECT_TRUE(contiene(x, R"(<c r="B2" s="5"><v>1500.5</v></c>)"));
  EXPECT_TRUE(contiene(x, R"(<c r="C2" s="4"><v>3</v></c>)"));
  // An empty string and a null both give a cell with a style and no value, even in column B, where
  // a number would take style 5.
  EXPECT_TRUE(contiene(x, R"(<c r="A3" s="3"/><c r="B3" s="3"/>)"));
  EXPECT_TRUE(contiene(x, R"(<c r="C3" s="3" t="inlineStr"><is><t xml:space="preserve">Sí</t>)"));
  EXPECT_FALSE(contiene(x, "mergeCells"));
}

// Letters run from A to Z for 26 columns, then AA is 27 and AB is 28, so this is the second column
// past the single letters.
TEST(Libros, LaColumnaVeintiochoEsAB) {
  HojaXlsx h;
  for (int i = 0; i < 28; ++i) h.encabezados.push_back("c");
  h.filas = {std::vector<Json>(28, Json(1))};
  EXPECT_TRUE(contiene(nucleo::hojaTabla(h), R"(<c r="AB2" s="4">)"));
}

// Relationship ids go to the sheets first: two sheets take rId1 and rId2, which leaves rId3 for
// the styles. The sheet's rId1 in the workbook part has to agree with that numbering.
TEST(Libros, LasPartesNombranCadaHojaYLosEstilosDespues) {
  const auto partes = nucleo::partesXlsx({{"Uno & dos", "<worksheet/>"}, {"Tres", "<worksheet/>"}});
  ASSERT_EQ(partes.size(), 7u);
  EXPECT_TRUE(contiene(partes[0].contenido, R"(PartName="/xl/worksheets/sheet2.xml")"));
  EXPECT_TRUE(contiene(partes[2].contenido, R"(<sheet name="Uno &amp; dos" sheetId="1" r:id="rId1"/>)"));
  EXPECT_TRUE(contiene(partes[3].contenido, R"(Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml")"));
  EXPECT_EQ(partes[6].ruta, "xl/worksheets/sheet2.xml");
  // A sheet's XML passes through exactly as given, while the other XML parts must begin with the
  // declaration, with nothing before it.
  for (const auto& p : partes)
    if (p.ruta.ends_with(".xml") || p.ruta.ends_with(".rels"))
      EXPECT_TRUE(p.contenido == "<worksheet/>" || p.contenido.starts_with(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
}

// A cell's s attribute is a zero-based index into cellXfs, so twelve entries allow styles 0 to 11.
// The money format is tied to its xf by the number 164, which must match in both places.
TEST(Libros, LosEstilosTienenLasDoceCeldas) {
  const auto s = nucleo::estilosXlsx();
  EXPECT_TRUE(contiene(s, R"(<cellXfs count="12">)"));
  EXPECT_TRUE(contiene(s, R"(<numFmt numFmtId="164" formatCode="$#,##0"/>)"));
  EXPECT_TRUE(contiene(s, R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="right" vertical="center"/></xf>)"));
}

}  // namespace
