// The evaluation of a client's history: the six fixture clients, and the plan rules on
// variations of the regular weekly client.
#include "analisis_comun.hpp"

#include <gtest/gtest.h>

namespace {

using nucleo::Json;

// A call without a range sends JSON null as the second argument, so the rule still receives two
// arguments and falls back to its own range.
Json evaluar(const Json& datos, const Json& rango = nullptr) {
  return nucleo::llamarRegla("evaluarCliente", Json::array({datos, rango}));
}

// Starting from Json::array() keeps a single text inside an array. The evaluation returns its
// limitations as an array, so a bare string would not compare equal to it.
Json lista(std::initializer_list<const char*> textos) {
  Json j = Json::array();
  for (const char* t : textos) j.push_back(t);
  return j;
}

// Shared by the imported client and by the case that clears one reception date. The comparison is
// exact, so a change of wording in the rule must be copied here.
const char* const SIN_RECEPCION = "Falta la recepción real de algunos pagos; no se deduce puntualidad desde la captura.";

// Runs each fixture client through the rule with no range and checks its profile, its limitations
// and the three groups of records. A voided payment is counted apart from the valid ones:
// "liquidado" has 6 payments and 1 voided record, not 7 payments.
TEST(EvaluacionCliente, PerfilYLimitacionesDeCadaCliente) {
  struct Caso {
    const char* cliente;
    const char* perfil;
    Json limitaciones;
    double recibido;
    std::size_t pagos, faltas, anulados;
  };
  // The amounts can be checked by hand. The regular client gives 10 payments of 250, which is
  // 2,500; the recovering client reaches the same 2,500 with 9 payments, because one of them also
  // makes up for the missed collection.
  const Caso casos[] = {
      {"regular", "Al corriente en monto", Json::array(), 2500, 10, 0, 0},
      {"recupera", "Al corriente, con atraso recuperado", Json::array(), 2500, 9, 1, 0},
      {"importado", "Pagos con faltas registradas",
       lista({"La historia traída de la v1 puede ser parcial; no se presume el plan completo anterior a la importación.",
              "Hay registros antiguos sin información completa de importes.", SIN_RECEPCION,
              "Falta el reparto completo de uno o más pagos al préstamo del ciclo."}),
       900, 5, 1, 0},
      {"sin_minimo", "Pagos sin faltas registradas",
       lista({"No hay pago mínimo pactado; no se inventa una cuota a partir de los abonos."}), 1050, 4, 0, 0},
      {"buro", "Pagos con faltas registradas",
       lista({"Hay disposiciones, ajustes o cierres que requieren separar planes; no se cuenta una condonación como "
              "pago."}),
       500, 2, 4, 0},
      {"liquidado", "Al corriente en monto", Json::array(), 2400, 6, 0, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cliente);
    Json e = evaluar(pruebas::cliente(c.cliente));
    EXPECT_EQ(e["perfil"], c.perfil);
    // Array equality includes the order, so the four texts of the imported client must come out in
    // the sequence written in the table.
    EXPECT_EQ(e["limitaciones"], c.limitaciones);
    EXPECT_EQ(e["recibido"].get<double>(), c.recibido);
    EXPECT_EQ(e["pagos"].size(), c.pagos);
    EXPECT_EQ(e["faltas"].size(), c.faltas);
    EXPECT_EQ(e["anulados"].size(), c.anulados);
    // The plan is compared period by period when nothing limits it. One limitation is enough to
    // leave the list of periods empty, and a client without limitations must have at least one
    // period.
    EXPECT_EQ(e["periodos"].empty(), !c.limitaciones.empty()) << "el plan se evalúa solo sin limitaciones";
  }
}

// Checks the range used when none is given: from the earliest date found in the data to hoy.
TEST(EvaluacionCliente, HistoriaCompletaVaDelPrimerDatoHastaHoy) {
  Json datos = pruebas::cliente("regular");
  EXPECT_EQ(nucleo::llamarRegla("historiaCompleta", Json::array({datos})),
            (Json{{"desde", "2026-01-02"}, {"hasta", "2026-03-10"}}));
  // A record dated after today does not move the start, one before the credit does.
  datos["pagos"][0]["fecha_recepcion"] = "2026-04-01";
  // The movement carries a time and an offset and an amount of 0, yet it still moves the start:
  // its calendar day, 30 Dec 2025, is what counts.
  datos["movimientos"].push_back({{"fecha", "2025-12-30T09:00:00-06:00"}, {"tipo", "Nota"}, {"monto", 0}});
  EXPECT_EQ(nucleo::llamarRegla("historiaCompleta", Json::array({datos}))["desde"], "2025-12-30");
  // With nothing but hoy there is no first date, so both ends fall back to that day. The
  // evaluation must also accept data without client, loans or payments.
  Json vacio = {{"hoy", "2026-03-10"}};
  EXPECT_EQ(nucleo::llamarRegla("historiaCompleta", Json::array({vacio})),
            (Json{{"desde", "2026-03-10"}, {"hasta", "2026-03-10"}}));
  EXPECT_EQ(evaluar(vacio)["perfil"], "Sin movimientos registrados");
  EXPECT_EQ(evaluar(vacio)["explicacion"], "Todavía no hay pagos o faltas registrados para describir su comportamiento.");
}

// Follows one missed collection of 250 that the next one makes up. The recovery does not erase the
// falta: the first period keeps its difference and its mark, and the recovery is listed
// separately.
TEST(EvaluacionCliente, FaltaYPagoDobleDanUnaRecuperacion) {
  Json e = evaluar(pruebas::cliente("recupera"));
  EXPECT_EQ(e["periodos"][0]["diferencia"].get<double>(), 250);
  EXPECT_TRUE(e["periodos"][0]["faltaRegistrada"].get<bool>());
  EXPECT_EQ(e["periodosConDeficit"], 1);
  EXPECT_EQ(e["maximoDeficit"].get<double>(), 250);
  // The recovery takes the date of the collection that closed the gap, 11 Jan, and keeps the 250
  // that was owed before it.
  EXPECT_EQ(e["recuperaciones"], (Json::parse(R"([{"fecha": "2026-01-11", "diferenciaAnterior": 250}])")));
  EXPECT_NE(e["explicacion"].get<std::string>().find("Recuperó 1 atraso(s); las Faltas originales permanecen. "),
            std::string::npos);
  // Before the second period closes the shortfall is still pending in a closed period.
  Json antes = evaluar(pruebas::cliente("recupera"), {{"desde", "2026-01-02"}, {"hasta", "2026-01-09"}});
  // Cutting the range at 9 Jan leaves out the collection of 11 Jan, so nothing offsets the 250 of
  // the first one and the profile changes from recovered to pending.
  EXPECT_EQ(antes["perfil"], "Atraso pendiente");
  EXPECT_EQ(antes["recuperaciones"], Json::array());
}

// Regular client turned into a credit of 2,000 with a delivery payment of 250.
Json conAbonoDeEntrega(bool cubrePrimerCobro) {
  // Total and term change together because the plan must agree with the minimum: 2,000 / 250 = 8
  // periods. A term of 7 with the same total gives a limitation, as a case further down shows, and
  // then there would be no periods to check.
  Json d = pruebas::cliente("regular");
  d["prestamos"][0]["monto_total"] = 2000;
  d["prestamos"][0]["plazo_objetivo_periodos"] = 8;
  d["pagos"].push_back({{"id", 100}, {"fecha", "2026-01-04"}, {"fecha_recepcion", "2026-01-02"}, {"estado", "Pago"},
                        {"monto_abonado", 250}, {"abono_inicial", true}, {"cubre_primer_cobro", cubrePrimerCobro},
                        {"pago_minimo_aplicado", 250}, {"capturado_por", "cajero1"}});
  // The new payment needs its full 250 assigned to the loan under the same id, 100. Without this
  // row the evaluation would report an incomplete allotment and stop before the plan.
  d["asignaciones"].push_back({{"pago_id", 100}, {"disposicion_id", 1}, {"monto", 250}});
  return d;
}

// The expected figure is cumulative and grows by 250 a period up to the total less the delivery
// payment, 2,000 - 250 = 1,750.
TEST(EvaluacionCliente, ElAbonoDeEntregaReduceElTotalDelPlan) {
  Json e = evaluar(conAbonoDeEntrega(false));
  ASSERT_EQ(e["limitaciones"], Json::array());
  // Third period: 3 x 250 = 750, still below the cap.
  EXPECT_EQ(e["periodos"][2]["esperado"].get<double>(), 750);
  // Eight instalments would add up to 2,000, but the cap of 1,750 was already reached in the
  // seventh period.
  EXPECT_EQ(e["periodos"][7]["esperado"].get<double>(), 1750);
  EXPECT_EQ(e["periodos"][9]["esperado"].get<double>(), 1750) << "topado en el total menos la entrega";
  // The regular payment of 250 and the delivery payment of 250 share the collection date of 4 Jan,
  // so that period shows 500.
  EXPECT_EQ(e["periodos"][0]["pagoRegistrado"].get<double>(), 500) << "la entrega cuenta como pago de ese cobro";
  EXPECT_NE(e["observaciones"].dump().find("Los abonos iniciales suman al dinero recibido"), std::string::npos);

  // When the delivery payment covers the first collection, nothing is expected in that period and
  // the count starts one period later: 0, then 250.
  Json cubre = evaluar(conAbonoDeEntrega(true));
  EXPECT_EQ(cubre["periodos"][0]["esperado"].get<double>(), 0);
  EXPECT_EQ(cubre["periodos"][1]["esperado"].get<double>(), 250);
}

// Each case breaks one condition of the regular client and expects exactly one limitation. A
// change that set off a second one would fail the comparison, so a new case must alter as little
// as possible.
TEST(EvaluacionCliente, CadaLimitacionDetieneLaComparacion) {
  struct Caso {
    const char* nombre;
    // A plain function pointer is enough because the lambdas capture nothing. A null pointer marks
    // the case that leaves the data alone and passes a bad range instead.
    void (*cambiar)(Json&);
    const char* limitacion;
  };
  const Caso casos[] = {
      {"fin después de hoy", nullptr, "El rango debe estar en orden y no superar la fecha actual de la empresa."},
      {"sin inicio", [](Json& d) { d["cliente"]["fecha_inicio_credito"] = nullptr; },
       "No hay fecha de inicio del crédito actual."},
      {"dos créditos del ciclo",
       [](Json& d) { d["prestamos"].push_back({{"id", 2}, {"fecha", "2026-02-01"}, {"estado", "Activa"}}); },
       "No hay un único préstamo con plan identificable para el ciclo actual. Se conservan las consultas por préstamo y "
       "movimientos."},
      {"condiciones cambiadas", [](Json& d) { d["condiciones_cambiadas"] = true; },
       "Hubo cambios de condiciones; no se aplica el mínimo actual a toda la historia."},
      {"pausa", [](Json& d) { d["cliente"]["cobros_pausados_hasta"] = "2026-03-20"; },
       "Hay pausas registradas: falta un calendario completo para comparar todas las cuotas sin penalizarlas."},
      {"interés periódico", [](Json& d) { d["prestamos"][0]["interes_tipo"] = "Porcentaje periodico"; },
       "El crédito tiene cargos variables; este análisis no supone un total fijo para evaluar recuperación de cuotas."},
      {"mora cobrada", [](Json& d) { d["pagos"][3]["mora_cargada"] = 20; },
       "El crédito tiene cargos variables; este análisis no supone un total fijo para evaluar recuperación de cuotas."},
      {"sin recepción", [](Json& d) { d["pagos"][4]["fecha_recepcion"] = nullptr; }, SIN_RECEPCION},
      {"mínimo histórico", [](Json& d) { d["pagos"][1]["pago_minimo_aplicado"] = 200; },
       "Hay mínimos históricos distintos del actual; no se reconstruye un plan uniforme."},
      {"plazo 7 con total 2000", [](Json& d) {
         // Seven payments of the 250 minimum give 1,750, which does not reach 2,000, so term and
         // minimum describe different plans.
         d["prestamos"][0]["monto_total"] = 2000;
         d["prestamos"][0]["plazo_objetivo_periodos"] = 7;
       },
       "El plazo objetivo y el mínimo no describen el mismo plan completo; se requiere confirmar las cuotas pactadas."},
      {"reparto incompleto", [](Json& d) { d["asignaciones"][5]["monto"] = 200; },
       "Falta el reparto completo de uno o más pagos al préstamo del ciclo."},
      {"cobro fuera de calendario", [](Json& d) { d["pagos"][2]["fecha"] = "2026-01-19"; },
       "Hay cobros fuera del calendario actual; no se supone que ese calendario rigió siempre."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The fixture is loaded again for each case, so a change made by one lambda cannot leak into
    // the next.
    Json d = pruebas::cliente("regular");
    Json rango = nullptr;
    // The range of the first case ends on 11 Mar, one day after the hoy of the fixture. The other
    // cases keep the null range.
    if (c.cambiar) c.cambiar(d);
    else rango = {{"desde", "2026-01-02"}, {"hasta", "2026-03-11"}};
    Json e = evaluar(d, rango);
    EXPECT_EQ(e["limitaciones"], lista({c.limitacion}));
    EXPECT_EQ(e["periodos"], Json::array());
    // Without a plan to compare, the profile describes just the marks. The regular client has no
    // faltas, so each case ends with this same text.
    EXPECT_EQ(e["perfil"], "Pagos sin faltas registradas");
    EXPECT_NE(e["explicacion"].get<std::string>().find("Estas marcas describen cómo viene pagando"), std::string::npos);
  }
}

// A monthly client is charged every 28 days and not on the same day of each month: 4 Jan, 1 Feb
// and 1 Mar.
TEST(EvaluacionCliente, UnClienteMensualCobraCada28Dias) {
  Json d = pruebas::cliente("regular");
  d["cliente"]["frecuencia_pago"] = "Mensual";
  d["cliente"]["pago_minimo"] = 1000;
  d["prestamos"][0]["plazo_objetivo_periodos"] = 3;
  // The weekly payments have to go, since dates such as 11 Jan do not belong to a 28-day calendar
  // and would stop the comparison.
  d["pagos"] = Json::array();
  d["asignaciones"] = Json::array();
  // The first pair spells out its type so that the second can be a bare braced list. Both dates
  // are collection dates of the new calendar.
  for (auto [id, fecha] : {std::pair{1, "2026-01-04"}, {2, "2026-02-01"}})
    d["pagos"].push_back({{"id", id}, {"fecha", fecha}, {"fecha_recepcion", fecha}, {"estado", "Pago"},
                          {"monto_abonado", 1000}, {"pago_minimo_aplicado", 1000}});
  for (int id : {1, 2}) d["asignaciones"].push_back({{"pago_id", id}, {"disposicion_id", 1}, {"monto", 1000}});
  Json e = evaluar(d);
  ASSERT_EQ(e["limitaciones"], Json::array());
  ASSERT_EQ(e["periodos"].size(), 3u);
  EXPECT_EQ(e["periodos"][1]["fecha"], "2026-02-01");
  EXPECT_EQ(e["periodos"][2]["fecha"], "2026-03-01");
  // Payments exist for January and February but not for the collection of 1 Mar, which leaves the
  // arrears pending.
  EXPECT_EQ(e["perfil"], "Atraso pendiente");
  // Thirty days after the first collection is not a collection date of a 28-day calendar.
  d["pagos"][1]["fecha"] = "2026-02-03";
  // Just the collection date was moved; the reception date is still 1 Feb. The calendar check
  // therefore depends on fecha and not on fecha_recepcion.
  EXPECT_EQ(evaluar(d)["limitaciones"],
            lista({"Hay cobros fuera del calendario actual; no se supone que ese calendario rigió siempre."}));
}

// These statistics come from the marks alone, so they are available even for clients whose plan
// cannot be evaluated.
TEST(EvaluacionCliente, EstadisticasDeLasMarcas) {
  Json h = evaluar(pruebas::cliente("sin_minimo"))["historial"];
  EXPECT_EQ(h["mediana"].get<double>(), 250) << "200, 300, 150, 400: media de los dos centrales";
  EXPECT_EQ(h["desde"], "2026-02-08");
  EXPECT_EQ(h["hasta"], "2026-03-01");
  // Four records do not fill the group of the latest six, so there is no earlier group to compare
  // with and the text is empty.
  EXPECT_EQ(h["evolucion"], "");

  Json buro = evaluar(pruebas::cliente("buro"))["historial"];
  EXPECT_EQ(buro["rachaFaltas"], 4);
  // 2 payments out of 6 records, as a percentage rounded to two decimals.
  EXPECT_EQ(buro["porcentajePagos"].get<double>(), 33.33);

  // The ten records are split into the latest six and the four before them; the only falta is in
  // the older group.
  EXPECT_EQ(evaluar(pruebas::cliente("recupera"))["historial"]["evolucion"],
            "Últimos 6 registros: 6 pagos y 0 faltas; en los 4 anteriores: 3 pagos y 1 faltas.");
}

// The two counters are independent, and one payment can be in both: the first record of this
// client has neither amount nor reception date.
TEST(EvaluacionCliente, ObservacionesDeDatosIncompletos) {
  Json e = evaluar(pruebas::cliente("importado"));
  EXPECT_EQ(e["sinMonto"], 2);
  EXPECT_EQ(e["sinRecepcion"], 3);
  // The whole list is compared, so an added, dropped or reordered observation breaks this test.
  EXPECT_EQ(e["observaciones"],
            lista({"Consulta del 1 nov 2025 al 10 mar 2026: 5 pago(s), 1 Falta(s) y 0 registro(s) anulado(s).",
                   "2 pago(s) antiguos sin monto: el dinero recibido mostrado es únicamente el conocido.",
                   "3 pago(s) sin recepción real: se ubican por fecha de cobro, no prueban en qué día llegó el dinero.",
                   "La comparación del plan comienza en el inicio del crédito actual, aunque el reporte tenga un rango "
                   "más corto.",
                   "Este análisis explica el historial disponible; la decisión de prestar o renovar corresponde al "
                   "negocio."}));
}

// A long line is cut into one line per sentence. The title, twelve sentences and the closing one
// make 14.
TEST(PresentacionDeRespuesta, UnaLineaLargaSeCortaEnCadaOracion) {
  std::string larga;
  // Each sentence has over 50 characters, so twelve of them pass the 400 that a line may hold
  // uncut.
  for (int i = 0; i < 12; ++i) larga += "Esta es la oración número " + std::to_string(i) + " con algo de texto extra. ";
  // The last sentence tests the cut itself: it starts with an accented capital, which takes two
  // bytes in UTF-8, and the point inside $1,250.50 must not end a sentence.
  larga += "Él termina aquí, con $1,250.50 y 80%.";
  Json lineas = nucleo::llamarRegla("lineasDeRespuesta", Json::array({"Título\n" + larga}));
  ASSERT_EQ(lineas.size(), 14u);
  EXPECT_TRUE(lineas[0]["destacada"].get<bool>());
  EXPECT_EQ(lineas[1]["texto"], "Esta es la oración número 0 con algo de texto extra.");
  EXPECT_EQ(lineas[13]["texto"], "Él termina aquí, con $1,250.50 y 80%.");
  // Amounts and percentages become bold pieces of their own, so they fall at the odd positions 1
  // and 3, between pieces of plain text.
  EXPECT_EQ(lineas[13]["trozos"][1], (Json{{"texto", "$1,250.50"}, {"negrita", true}}));
  EXPECT_EQ(lineas[13]["trozos"][3], (Json{{"texto", "80%"}, {"negrita", true}}));
  // A line of 400 characters or fewer stays whole.
  Json corta = nucleo::llamarRegla("lineasDeRespuesta", Json::array({"Uno. Dos. Tres."}));
  EXPECT_EQ(corta.size(), 1u);
}

}  // namespace
