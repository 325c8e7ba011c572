// The texts of the "Resumen" and "Reporte" tabs, the records table rows and the workbook.
#include "analisis_comun.hpp"

#include <gtest/gtest.h>

namespace {

using nucleo::Json;

// args must already be the array of arguments, so a call with a single argument wraps it too.
Json llamar(const char* regla, Json args) { return nucleo::llamarRegla(regla, args); }

// Checks how one record turns into a table row. "No consta" means a payment whose reception date
// is unknown, while "No aplica" belongs to a falta, where no money was received.
TEST(TablaDeRegistros, CadaClaseDeRegistroSeMuestraComoCorresponde) {
  Json liquidado = pruebas::cliente("liquidado"), importado = pruebas::cliente("importado");
  // This is a copy of the record, so marking it as a delivery payment does not touch the first
  // case, which uses the same record.
  Json entrega = liquidado["pagos"][2];
  entrega["abono_inicial"] = true;
  Json sinRecepcion = liquidado["pagos"][3];
  sinRecepcion["fecha_recepcion"] = nullptr;
  struct Caso {
    Json registro;
    const char* recepcion;
    const char* estado;
    const char* tono;
    const char* importe;
    bool tachado, corregido;
  };
  // The state is shown as it was stored, so "Pago" and the older "Pagó" both appear, yet they
  // share one tone. The voided record keeps its amount, struck through, and a payment without an
  // amount says so instead of showing $0.00.
  const Caso casos[] = {
      {liquidado["pagos"][2], "11 ene 2026", "Pago", "pago", "$300.00", false, false},
      {liquidado["pagos"][4], "25 ene 2026", "Anulado", "neutro", "$300.00", true, true},
      {entrega, "11 ene 2026", "Abono inicial", "pago", "$300.00", false, false},
      {sinRecepcion, "No consta", "Pago", "pago", "$300.00", false, false},
      {importado["pagos"][0], "No consta", "Pagó", "pago", "Sin monto", false, false},
      {importado["pagos"][3], "No aplica", "Falta", "falta", "Sin abono", false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.registro.dump());
    Json f = llamar("filaDeRegistro", Json::array({c.registro}));
    EXPECT_EQ(f["registro"], "Registro #" + std::to_string(c.registro["id"].get<int>()));
    EXPECT_EQ(f["recepcion"], c.recepcion);
    EXPECT_EQ(f["estado"], c.estado);
    EXPECT_EQ(f["tono"], c.tono);
    EXPECT_EQ(f["importe"], c.importe);
    EXPECT_EQ(f["tachado"], c.tachado);
    EXPECT_EQ(f["corregido"], c.corregido);
  }
  // The number of rows shown is limited by the total: a second argument of 1 shows all 35 records,
  // and 7 records fit in the first view. With 120 records a value of 2 reaches 80.
  EXPECT_EQ(llamar("registrosVisibles", Json::array({35, 0})), (Json{{"mostrados", 20}, {"linea", "20 de 35 movimientos"}}));
  EXPECT_EQ(llamar("registrosVisibles", Json::array({35, 1}))["mostrados"], 35);
  EXPECT_EQ(llamar("registrosVisibles", Json::array({120, 2}))["linea"], "80 de 120 movimientos");
  EXPECT_EQ(llamar("registrosVisibles", Json::array({7, 0}))["linea"], "7 de 7 movimientos");
}

// The texts follow from the 10 records of this client, 9 payments and 1 falta: 9 / 10 gives the
// 90%.
TEST(PestanaResumen, TextosDeUnClienteConAtrasoRecuperado) {
  Json r = llamar("resumenDelAnalisis", Json::array({pruebas::cliente("recupera")}));
  EXPECT_EQ(r["perfil"], "Al corriente, con atraso recuperado");
  EXPECT_EQ(r["lectura"], "4 ene 2026 — 8 mar 2026 · 10 registros");
  EXPECT_EQ(r["mosaicos"][0], (Json{{"titulo", "Saldo actual"}, {"valor", "$500.00"}, {"nota", "Saldo confirmado al consultar"}}));
  EXPECT_EQ(r["mosaicos"][2]["valor"], "9");
  EXPECT_EQ(r["mosaicos"][3]["valor"], "1");
  EXPECT_EQ(r["constancia"], "90%");
  EXPECT_EQ(r["pagos"], "9 pagos");
  EXPECT_EQ(r["faltas"], "1 faltas");
  EXPECT_EQ(r["abonoHabitual"], "$250.00");
  EXPECT_EQ(r["mayorRacha"], "1");
  // The first box holds the latest six records and the second the four before them. Inside a box
  // the marks run from oldest to newest, so the falta of 4 Jan opens the second one.
  ASSERT_EQ(r["evolucion"].size(), 2u);
  EXPECT_EQ(r["evolucion"][0]["resumen"], "6 pagos · 0 faltas");
  EXPECT_EQ(r["evolucion"][1]["resumen"], "3 pagos · 1 faltas");
  EXPECT_EQ(r["evolucion"][1]["marcas"][0], (Json{{"fecha", "2026-01-04"}, {"falta", true}, {"ayuda", "4 ene 2026 · Falta"}}));
  // The records run from 4 Jan to 8 Mar, but the tab lists six periods and ends with the newest.
  // That one is still open on 10 Mar, which its label has to say.
  ASSERT_EQ(r["periodos"].size(), 6u);
  EXPECT_EQ(r["periodos"][5], (Json{{"fecha", "8 mar 2026 · Abierto"}, {"diferencia", "$0.00"}}));
}

// With no records the figures become a dash, because 0% or $0.00 would read as a real result.
TEST(PestanaResumen, SinRegistrosNoHayEvolucionNiPlan) {
  Json vacio = {{"hoy", "2026-03-10"}, {"cliente", {{"id", 9}, {"nombre", "Nuevo"}, {"importado", true}}}};
  Json r = llamar("resumenDelAnalisis", Json::array({vacio}));
  EXPECT_EQ(r["lectura"], "Sin movimientos disponibles");
  EXPECT_TRUE(r["importado"].get<bool>());
  EXPECT_EQ(r["constancia"], "—");
  EXPECT_EQ(r["abonoHabitual"], "—");
  EXPECT_EQ(r["mayorRacha"], "—");
  EXPECT_EQ(r["evolucion"], Json::array());
  EXPECT_EQ(r["periodos"], Json::array());
  // Six records leave the earlier box empty.
  Json buro = llamar("resumenDelAnalisis", Json::array({pruebas::cliente("buro")}));
  // The faltas client has exactly six records, all taken by the recent box.
  EXPECT_EQ(buro["evolucion"][1]["resumen"], "Sin registros anteriores para comparar");
}

// The title counts 5 rows because the voided payment is listed, while the tiles count 4 payments
// and $1,200.00 without its $300.00.
TEST(PestanaReporte, RegistrosDelRangoConLosAnuladosAparte) {
  Json r = llamar("reporteDelAnalisis", Json::array({pruebas::cliente("liquidado"),
                                                     {{"desde", "2026-01-01"}, {"hasta", "2026-03-10"}}}));
  EXPECT_EQ(r["rango"], "1 ene 2026 a 10 mar 2026.");
  EXPECT_EQ(r["titulo"], "Movimientos del periodo (5)");
  EXPECT_EQ(r["mosaicos"][0]["valor"], "$1,200.00");
  EXPECT_EQ(r["mosaicos"][1]["valor"], "4");
  EXPECT_EQ(r["nota"], "Por recepción cuando consta; de otro modo, por cobro. 1 anulados se muestran y no suman. Las "
                       "fechas de recepción y de cobro se presentan por separado.");
  EXPECT_EQ(r["filas"].size(), 5u);

  struct Caso {
    Json rango;
    bool valido;
  };
  // A range of a single day is valid and so is one that ends today, 10 Mar. Reversed ends, an end
  // one day later, an empty start and a null range are rejected.
  const Caso rangos[] = {{{{"desde", "2026-01-01"}, {"hasta", "2026-03-10"}}, true},
                         {{{"desde", "2026-03-10"}, {"hasta", "2026-03-10"}}, true},
                         {{{"desde", "2026-03-02"}, {"hasta", "2026-03-01"}}, false},
                         {{{"desde", "2026-03-01"}, {"hasta", "2026-03-11"}}, false},
                         {{{"desde", ""}, {"hasta", "2026-03-01"}}, false},
                         {nullptr, false}};
  for (const auto& c : rangos) {
    Json error = llamar("revisarRangoDelReporte", Json::array({c.rango, "2026-03-10"}));
    // Null means that the range is accepted; otherwise the rule returns the message to show.
    EXPECT_EQ(error.is_null(), c.valido) << c.rango.dump();
    if (!c.valido) EXPECT_EQ(error, "Revisa el rango: inicio anterior a fin, sin fechas futuras.");
  }
}

// The footer shows the time the data was generated in the time zone of the business, so the day
// can differ from the one in the UTC stamp.
TEST(DialogoDelAnalisis, PieYMensajesDeError) {
  Json datos = pruebas::cliente("regular");
  EXPECT_EQ(llamar("pieDelAnalisis", Json::array({datos})),
            "Datos del servidor al 10 mar 2026, 16:45. Los pagos sin subir aún no se incluyen. Solo lectura.");
  datos["generado_en"] = "2026-03-11T02:10:00Z";  // still the 10th in Mexico City
  EXPECT_EQ(llamar("pieDelAnalisis", Json::array({datos})),
            "Datos del servidor al 10 mar 2026, 20:10. Los pagos sin subir aún no se incluyen. Solo lectura.");
  // Bogota is at UTC-5, one hour ahead of Mexico City: 02:10 UTC becomes 21:10 of the previous
  // day.
  datos["empresa"]["zona_horaria"] = "America/Bogota";
  EXPECT_NE(llamar("pieDelAnalisis", Json::array({datos})).get<std::string>().find("10 mar 2026, 21:10"),
            std::string::npos);

  const char* conexion = "No se pudo consultar el análisis. Revisa tu conexión y sesión.";
  struct Caso {
    Json codigo, mensaje;
    const char* espera;
  };
  // The code PGRST202 gets its own text whatever the message says. Session, permission and network
  // errors share one text, matched without regard to case, as does an empty message. Another
  // message from the server is shown unchanged.
  const Caso casos[] = {
      {"PGRST202", "Could not find the function", "El análisis del cliente está pendiente de habilitar en el servidor."},
      {nullptr, "JWT expired", conexion},
      {"42501", "Permission denied for table pagos", conexion},
      {nullptr, "TypeError: Failed to FETCH", conexion},
      {nullptr, "", conexion},
      {"P0001", "El cliente no pertenece a la empresa.", "El cliente no pertenece a la empresa."},
  };
  for (const auto& c : casos)
    EXPECT_EQ(llamar("mensajeDeErrorDelAnalisis", Json::array({c.codigo, c.mensaje})), c.espera) << c.mensaje;
}

// The workbook has four sheets in a fixed order: summary, records, plan and loans. Sheets and rows
// are read by position here, so inserting one means moving these indexes.
TEST(ExportacionDelAnalisis, CuatroHojasConSusColumnasDeDinero) {
  // A null range exports the whole history, and the file name carries its two ends.
  Json libro = llamar("libroDelAnalisis", Json::array({pruebas::cliente("liquidado"), nullptr}));
  EXPECT_EQ(libro["archivo"], "Analisis_cliente_106_2025-06-01_2026-03-10.xlsx");
  ASSERT_EQ(libro["hojas"].size(), 4u);
  const Json& resumen = libro["hojas"][0];
  EXPECT_EQ(resumen["nombre"], "Resumen");
  EXPECT_EQ(resumen["filas"][0], Json::array({"Cliente", "Fausto Liquidado"}));
  EXPECT_EQ(resumen["filas"][9], Json::array({"Anulados (no suman)", 1}));
  EXPECT_EQ(resumen["filas"].back()[0], "Observación");

  const Json& movimientos = libro["hojas"][1];
  // Zero-based columns to be formatted as money. In the row checked below they hold 300, 0 and 0,
  // as numbers and not as text.
  EXPECT_EQ(movimientos["dinero"], Json::array({4, 5, 6}));
  // Six payments plus the voided one, which stays in the sheet with a last column saying that it
  // does not add up.
  EXPECT_EQ(movimientos["filas"].size(), 7u);
  EXPECT_EQ(movimientos["filas"][4], Json::parse(R"([65, "2026-01-25", "2026-01-25", "Pago", 300, 0, 0, "Efectivo",
      "cajero1", "2026-01-25T18:00:00-06:00", "admin", "Sí, no suma"])"));

  const Json& plan = libro["hojas"][2];
  EXPECT_EQ(plan["encabezados"][2], "Periodo abierto al corte");
  EXPECT_EQ(plan["filas"][0], Json::parse(R"(["2026-01-11", "2026-01-15", "No", 300, 300, 0, 300, "No"])"));

  const Json& prestamos = libro["hojas"][3];
  // The second loan: four payments of 300 make the 1,200 to pay on 1,000 lent, which leaves a
  // balance of 0.
  EXPECT_EQ(prestamos["filas"][1], Json::parse(R"([6, "2026-01-09", "Liquidada", 1000, 1200, 0, 4])"));

  Json importado = llamar("libroDelAnalisis", Json::array({pruebas::cliente("importado"), nullptr}));
  // Unknown values go out as words, even in a money column, so that a missing amount is not taken
  // for a zero.
  EXPECT_EQ(importado["hojas"][1]["filas"][0][2], "No consta");
  EXPECT_EQ(importado["hojas"][1]["filas"][0][4], "Sin monto conocido");
  EXPECT_EQ(importado["hojas"][2]["filas"], Json::array()) << "sin plan evaluable no hay filas de plan";
}

}  // namespace
