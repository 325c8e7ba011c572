// The payment history calendar: what each collection date of a client shows over a range.
#include "historial/calendario.hpp"
#include "historial/hojas.hpp"

#include <gtest/gtest.h>

namespace {

using namespace nucleo;

// Builds small clients and payment records by hand and checks the cells, counters, texts, joint
// views, workbook and groups computed from them. The fixtures registro and semanal share client id
// 1, so a record with no explicit client belongs to the default client. The calendars collect on
// day 6, Sunday, and a default Periodo runs from Friday to Thursday, which decides the Sunday that
// a midweek payment is attributed to.
PagoHistorial registro(long long id, const std::string& fecha, const std::string& estado, double monto,
                       long long cliente = 1) {
  PagoHistorial p;
  p.id = id;
  p.fecha = fecha;
  p.estado = estado;
  p.montoAbonado = monto;
  p.clienteId = cliente;
  p.capturadoPor = "ana";
  return p;
}

// Starting on January 5 puts the first weekly collection on Sunday January 11, followed by 18, 25
// and February 1. Expected dates throughout the tests depend on this, so changing the start date
// or the frequency moves them.
ClienteResumen semanal() {
  ClienteResumen c;
  c.id = 1;
  c.nombre = "Rosa";
  c.estadoCredito = "Activo";
  c.frecuenciaPago = "Semanal";
  c.fechaInicioCredito = "2026-01-05";  // a Monday; the business collects on Sundays (6)
  return c;
}

// Five Sundays fall between January 1 and February 1, and the range includes its last day. January
// 4 comes before the first collection and has a cell only because the delivery payment is
// attributed to it.
TEST(Historial, CadaFechaDeCobroDiceQuePaso) {
  auto c = semanal();
  // January 25 also lies before this pause end, yet it is expected as SIN_REGISTRO: the pause must
  // not cover a collection already past on January 30.
  c.cobrosPausadosHasta = "2026-02-05";
  std::vector<PagoHistorial> pagos{registro(1, "2026-01-11", "Pago", 250), registro(2, "2026-01-18", "Falta", 0),
                                   registro(3, "2026-01-11", "Pago", 999, 2)};  // another client's
  auto abono = registro(4, "2026-01-07", "Pago", 300);  // received at delivery, before the first collection
  abono.abonoInicial = true;
  pagos.push_back(abono);
  const auto cal = calendarioCliente(c, pagos, 6, Periodo{}, "2026-01-01", "2026-02-01", std::nullopt, "2026-01-30");

  ASSERT_EQ(cal.porFecha.size(), 5u);
  EXPECT_EQ(cal.porFecha.at("2026-01-04").estado, "ABONO");  // its period's collection, before the plan starts
  EXPECT_EQ(textoCeldaHistorial(cal.porFecha.at("2026-01-04"), false), "$300 · Entrega");
  EXPECT_EQ(cal.porFecha.at("2026-01-11").estado, "PAGO");
  // Client 2 has a record for 999 on this same date, so 250 shows that another client's money does
  // not reach the cell.
  EXPECT_EQ(cal.porFecha.at("2026-01-11").monto, 250);
  EXPECT_EQ(cal.porFecha.at("2026-01-11").pagoId, 1);
  EXPECT_EQ(cal.porFecha.at("2026-01-11").diaSemanaCorto, "Do");
  EXPECT_EQ(cal.porFecha.at("2026-01-18").estado, "FALTA");
  EXPECT_EQ(cal.porFecha.at("2026-01-25").estado, "SIN_REGISTRO");
  EXPECT_EQ(cal.porFecha.at("2026-01-25").pagoId, std::nullopt);
  EXPECT_EQ(cal.porFecha.at("2026-02-01").estado, "PAUSA");  // inside the current pause
  // Only January 11 counts; the delivery payment shown on January 4 is not a paid collection.
  EXPECT_EQ(cal.pagos, 1);
  EXPECT_EQ(cal.faltas, 1);
  EXPECT_EQ(cal.sinRegistro, 1);
  EXPECT_EQ(cal.pausas, 1);
  // One payment and one missed collection give 1 / (1 + 1) = 50. Counting the unrecorded date too
  // would give 33, so unrecorded and paused dates stay out of the divisor.
  EXPECT_EQ(cal.cumplimiento, 50);
  // Months newest first, each in date order.
  ASSERT_EQ(cal.meses.size(), 2u);
  EXPECT_EQ(cal.meses[0].titulo, "FEBRERO 2026");
  EXPECT_EQ(cal.meses[1].titulo, "ENERO 2026");
  ASSERT_EQ(cal.meses[1].celdas.size(), 4u);
  EXPECT_EQ(cal.meses[1].celdas.front().fecha, "2026-01-04");
}

// Money received at delivery does not settle a scheduled collection. The cell shows the 300 and
// counts it in abonosEntrega, but its state stays SIN_REGISTRO and the date still adds to that
// counter.
TEST(Historial, UnAbonoDeEntregaEnFechaProgramadaDejaLaCuotaPendiente) {
  auto abono = registro(7, "2026-01-15", "Pago", 300);  // a Thursday: its period's collection is Sunday Jan 11
  abono.abonoInicial = true;
  const auto cal = calendarioCliente(semanal(), {abono}, 6, Periodo{}, "2026-01-10", "2026-01-20", std::nullopt, "2026-01-30");
  const auto& celda = cal.porFecha.at("2026-01-11");
  EXPECT_EQ(celda.estado, "SIN_REGISTRO");
  EXPECT_EQ(celda.abonosEntrega, 1);
  EXPECT_EQ(textoCeldaHistorial(celda, false), "$300 · Cuota pendiente");
  EXPECT_EQ(cal.sinRegistro, 2);  // Jan 11 and Jan 18
}

// With legado set and an amount of 0, the cell shows the record's own estado, accent included,
// instead of a zero amount.
TEST(Historial, UnPagoAntiguoSinMontoSeMuestraComoPago) {
  auto viejo = registro(9, "2026-01-11", "Pagó", 0);
  viejo.legado = true;
  const auto cal = calendarioCliente(semanal(), {viejo}, 6, Periodo{}, "2026-01-10", "2026-01-12", std::nullopt, "2026-01-30");
  EXPECT_TRUE(cal.porFecha.at("2026-01-11").legadoSinMonto);
  EXPECT_EQ(textoCeldaHistorial(cal.porFecha.at("2026-01-11"), false), "Pagó");
}

// Client b starts on January 12, so its first Sunday is January 18 and the fortnightly step skips
// January 25. The joint list is a sorted union: January 18 and February 1 belong to both clients
// but appear once.
TEST(Historial, LaVistaConjuntaUneLasFechasDeTodos) {
  auto a = semanal();
  auto b = semanal();
  b.id = 2;
  b.fechaInicioCredito = "2026-01-12";
  b.frecuenciaPago = "Quincenal";
  const auto cc = calendarioConjunto({a, b}, {registro(1, "2026-01-11", "Pago", 250), registro(2, "2026-01-18", "Pago", 400, 2)},
                                     6, Periodo{}, "2026-01-10", "2026-02-01", "2026-01-30");
  EXPECT_EQ(cc.fechas, (std::vector<std::string>{"2026-01-11", "2026-01-18", "2026-01-25", "2026-02-01"}));
  EXPECT_EQ(cc.porCliente.at("1").porFecha.size(), 4u);
  EXPECT_EQ(cc.porCliente.at("2").porFecha.size(), 2u);  // Jan 18 and Feb 1, every 14 days
  EXPECT_EQ(cc.porCliente.at("2").porFecha.at("2026-01-18").monto, 400);
}

// Feeds the same input to calendarioConjunto and vistaConjunta, so a change made to only one of
// them fails here. The literal texts at the end also catch an error common to both.
TEST(Historial, LaVistaDeUnaPaginaDaLasMismasCeldasQueElCalendarioDeTodos) {
  // Three clients, the middle one off the page: its dates still count, its cells do not travel.
  auto a = semanal();
  auto b = semanal();
  b.id = 2;
  b.fechaInicioCredito = "2026-01-20";  // first collection Jan 25
  auto c = semanal();
  c.id = 3;
  c.fechaInicioCredito = std::nullopt;
  c.proximaFecha = "2026-02-08";  // outside the range: only its records count
  auto abono = registro(5, "2026-01-27", "Pago", 300, 3);  // received Tuesday: attributed to Sunday Jan 25
  abono.abonoInicial = true;
  auto bajo = registro(6, "2026-01-18", "Pago", 100);
  bajo.bajoMinimo = true;
  bajo.corregidoEn = "2026-01-19T10:00:00Z";
  const std::vector<PagoHistorial> pagos{registro(1, "2026-01-11", "Pago", 250), bajo, registro(2, "2026-01-25", "Falta", 0, 2),
                                         registro(3, "2026-01-04", "Pago", 250, 2), abono};
  const auto todo = calendarioConjunto({a, b, c}, pagos, 6, Periodo{}, "2026-01-10", "2026-02-01", "2026-01-30");
  // The page is given as 3, 1 so that rows coming back as 1, 3 prove that the client list sets the
  // order.
  const auto vista = vistaConjunta({a, b, c}, pagos, 6, Periodo{}, "2026-01-10", "2026-02-01", "2026-01-30", {3, 1});
  EXPECT_EQ(vista.fechas, todo.fechas);
  EXPECT_EQ(vista.fechas, (std::vector<std::string>{"2026-01-11", "2026-01-18", "2026-01-25", "2026-02-01"}));
  ASSERT_EQ(vista.filas.size(), 2u);  // in the order of the clients, not of the page
  EXPECT_EQ(vista.filas[0].clienteId, 1);
  EXPECT_EQ(vista.filas[1].clienteId, 3);
  for (const auto& fila : vista.filas) {
    const auto& cal = todo.porCliente.at(std::to_string(fila.clienteId));
    // Equal sizes catch a dropped cell, and the lookup by date below throws if the view has a date
    // that the full calendar lacks.
    ASSERT_EQ(fila.celdas.size(), cal.porFecha.size());
    for (const auto& celda : fila.celdas) {
      const auto& igual = cal.porFecha.at(celda.fecha);
      EXPECT_EQ(celda.estado, igual.estado);
      EXPECT_EQ(celda.texto, textoCeldaHistorial(igual, true));
      EXPECT_EQ(celda.ayuda, ayudaCeldaHistorial(igual));
      EXPECT_EQ(celda.pagoId, igual.pagoId);
      EXPECT_EQ(celda.bajoMinimo, igual.bajoMinimo);
    }
  }
  EXPECT_EQ(vista.filas[0].celdas[1].texto, "$100 *");
  EXPECT_EQ(vista.filas[0].celdas[1].ayuda, "2026-01-18 · $100 · por ana · Bajo el mínimo · Corregido");
  EXPECT_EQ(vista.filas[1].celdas[0].texto, "$300 · Entrega");
}

}  // namespace

namespace {

// The January 7 payment goes to January 4, giving four columns: 4, 11, 18 and 25. Five frozen
// columns place the first date in F, hence the month title merged over F2:I2.
TEST(LibroDeHistorial, UnClienteUnaMatrizYSuDesglose) {
  auto abono = registro(4, "2026-01-07", "Pago", 300);
  abono.abonoInicial = true;
  DatosHistorial d{.clientes = {semanal()}, .pagos = {registro(1, "2026-01-11", "Pago", 1250), abono},
                   .diaCobro = 6, .periodo = Periodo{}, .desde = "2026-01-01", .hasta = "2026-01-25", .hoy = "2026-01-30"};
  d.clientes[0].nombre = "Rosa María / López";
  const auto l = libroHistorial(d);
  EXPECT_FALSE(l.vacio);
  // Runs of characters outside plain letters and digits become one underscore: the accented letter
  // gives Mar_a, and the space, slash and space give a single one. The date is the end of the
  // range.
  EXPECT_EQ(l.archivo, "historial_Rosa_Mar_a_L_pez_2026-01-25.xlsx");
  ASSERT_EQ(l.hojas.size(), 2u);
  EXPECT_EQ(l.hojas[0].nombre, "Historial_Rango");
  const auto& x = l.hojas[0].xml;
  EXPECT_NE(x.find("ROSA MAR"), std::string::npos);
  EXPECT_NE(x.find("<pane xSplit=\"5\" ySplit=\"3\""), std::string::npos);
  EXPECT_NE(x.find("$1,250"), std::string::npos);
  EXPECT_NE(x.find("$300 · Entrega (sin cuota programada)"), std::string::npos);
  EXPECT_NE(x.find("<mergeCell ref=\"F2:I2\"/>"), std::string::npos);  // January over its four dates
  EXPECT_EQ(l.hojas[1].nombre, "Desglose de recibos");
  EXPECT_NE(l.hojas[1].xml.find("Abono al entregar"), std::string::npos);
}

// Neither a start date nor a payment gives this client a collection date, so the book is flagged
// as vacio.
TEST(LibroDeHistorial, SinFechasNoSeGuardaNada) {
  auto c = semanal();
  c.fechaInicioCredito = std::nullopt;
  DatosHistorial d{.clientes = {c}, .diaCobro = 6, .desde = "2026-01-01", .hasta = "2026-01-25", .hoy = "2026-01-30"};
  EXPECT_TRUE(libroHistorial(d).vacio);
}

// Client 1 appears under General as well as under its own classification. Mercado and mercado
// differ only in case and give one group, and clients in Buro or Liquidado leave the ordinary
// groups even when they have a classification.
TEST(LibroDeHistorial, GruposPorClasificacionConBuroYLiquidadosAparte) {
  auto a = semanal();
  a.clasificacionId = 1;
  auto b = semanal();
  b.id = 2;
  b.estadoCredito = "Buro";
  b.clasificacionId = 1;
  auto c = semanal();
  c.id = 3;
  c.estadoCredito = "Liquidado";
  const auto g = gruposDeHistorial({a, b, c}, {{1, "Mercado"}, {2, "mercado"}, {3, "General"}}, std::nullopt);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].nombre, "General");
  EXPECT_EQ(g[0].clientes, std::vector<long long>{1});
  EXPECT_EQ(g[1].nombre, "Mercado");
  EXPECT_EQ(g[1].clientes, std::vector<long long>{1});
  EXPECT_EQ(g[2].nombre, "Buró");
  EXPECT_EQ(g[2].clientes, std::vector<long long>{2});
  EXPECT_EQ(g[3].clientes, std::vector<long long>{3});
  // Asking for classification 1 returns that group alone, without General or a Buró group for
  // client b.
  const auto solo = gruposDeHistorial({a, b}, {{1, "Mercado"}}, 1);
  ASSERT_EQ(solo.size(), 1u);
  EXPECT_EQ(solo[0].nombre, "Mercado");
}

}  // namespace
