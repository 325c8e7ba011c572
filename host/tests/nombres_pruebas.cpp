// Name rules of the files and folders the host creates.
#include "comandos/nombres.hpp"

#include <gtest/gtest.h>

namespace {

using namespace tandara;

// Replacement works per character and not per byte: the long dash takes three bytes in UTF-8 but
// becomes a single underscore. Accented and Cyrillic letters, digits, dots, hyphens and spaces
// stay, and an empty name gets a default.
TEST(NombreSeguro, CaracteresQueQuedanYLosQueCambian) {
  const std::pair<const char*, const char*> casos[] = {
      {"a/b:c.xlsx", "a_b_c.xlsx"},
      {"Reporte Ñandú.xlsx", "Reporte Ñandú.xlsx"},
      {"..\\..\\etc\\passwd", ".._.._etc_passwd"},
      {"semana 3 — cobros?.xlsx", "semana 3 _ cobros_.xlsx"},
      {"Отчёт_2025-01.xlsx", "Отчёт_2025-01.xlsx"},
      {"tab\there", "tab_here"},
      {"", "archivo.xlsx"},
  };
  for (auto [pedido, esperado] : casos) EXPECT_EQ(nombreSeguro(pedido), esperado) << pedido;
}

// The last input is not valid UTF-8; it too must give a name that is not empty and holds no
// separator.
TEST(NombreSeguro, NuncaDejaUnSeparadorDeCarpetas) {
  for (const char* n : {"/", "a/../../b", "C:\\x", "\n", "\xff\xfe"}) {
    const auto s = nombreSeguro(n);
    EXPECT_EQ(s.find('/'), std::string::npos) << n;
    EXPECT_EQ(s.find('\\'), std::string::npos) << n;
    EXPECT_FALSE(s.empty());
  }
}

// The last dot splits the name, unless it is the first or the last character, in which case there
// is no extension. The number goes between the two parts, so "a.b.c" becomes "a.b (2).c".
TEST(PartirNombre, RaizYExtension) {
  struct Caso {
    const char* nombre;
    const char* raiz;
    const char* extension;
    const char* segundo;
  };
  const Caso casos[] = {
      {"reporte.xlsx", "reporte", ".xlsx", "reporte (2).xlsx"},
      {"a.b.c", "a.b", ".c", "a.b (2).c"},
      {".hidden", ".hidden", "", ".hidden (2)"},
      {"data.", "data.", "", "data. (2)"},
      {"sinpunto", "sinpunto", "", "sinpunto (2)"},
  };
  for (const auto& c : casos) {
    auto p = partirNombre(c.nombre);
    EXPECT_EQ(p.raiz, c.raiz) << c.nombre;
    EXPECT_EQ(p.extension, c.extension) << c.nombre;
    EXPECT_EQ(nombreNumerado(p, 2), c.segundo);
  }
}

// A key has 1 to 120 bytes of ASCII letters, digits, hyphens, underscores and dots, and may not
// begin with a dot. Accented letters are refused here, although nombreSeguro keeps them.
TEST(ClaveDeNegocio, AceptadasYRechazadas) {
  for (std::string clave : {std::string("mi-negocio_2"), std::string("A"), std::string("abc.def"), std::string("x."),
                            std::string(120, 'a')})
    EXPECT_TRUE(claveDeNegocioValida(clave)) << clave;
  for (std::string clave : {std::string(".oculto"), std::string(""), std::string("año"), std::string("mi negocio"),
                            std::string("a/b"), std::string(".."), std::string(121, 'a'), std::string("ñ")})
    EXPECT_FALSE(claveDeNegocioValida(clave)) << clave;
}

// Prefix and suffix are case-sensitive and the part between them may be empty. They take 9 and 4
// bytes, so 107 more reach the limit of 120.
TEST(NombreDeRespaldo, AceptadosYRechazados) {
  for (const char* n : {"respaldo_x.zip", "respaldo_.zip", "respaldo_mi-negocio_2025-01-31.zip"})
    EXPECT_TRUE(nombreDeRespaldoValido(n)) << n;
  for (const char* n : {"Respaldo_x.zip", "respaldo_x.ZIP", "respaldo_x.zip.tmp", "respaldo x.zip", "copia_x.zip",
                        "respaldo_../x.zip", "respaldo_ñ.zip"})
    EXPECT_FALSE(nombreDeRespaldoValido(n)) << n;
  EXPECT_FALSE(nombreDeRespaldoValido("respaldo_" + std::string(108, 'a') + ".zip"));  // 121 bytes
  EXPECT_TRUE(nombreDeRespaldoValido("respaldo_" + std::string(107, 'a') + ".zip"));   // 120 bytes
}

// Listing is more lenient than nombreDeRespaldoValido about what stands between prefix and suffix,
// as the name with a space shows, but a trailing ".tmp" or an upper-case extension still excludes
// a file.
TEST(RespaldoListado, SoloLosNombresDeArchivo) {
  EXPECT_TRUE(esRespaldoListado("respaldo_.zip"));
  EXPECT_TRUE(esRespaldoListado("respaldo_con espacio.zip"));
  EXPECT_FALSE(esRespaldoListado("respaldo_x.zip.tmp"));
  EXPECT_FALSE(esRespaldoListado("otro.zip"));
  EXPECT_FALSE(esRespaldoListado("respaldo_x.ZIP"));
}

}  // namespace
