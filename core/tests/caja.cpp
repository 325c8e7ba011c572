// The shift close and the cash box as the cashier meets them: the checks before a cut is
// sent, the counted amounts, the card texts, the finance periods, the concept lines and
// the expense types. The shared case tables (casos/caja.json) pin the same rules for the
// wasm build.
#include "caja/caja.hpp"
#include "caja/corte.hpp"
#include "caja/cortes.hpp"
#include "dinero/moneda.hpp"

#include <gtest/gtest.h>

namespace {

using nucleo::Json;

// Sets just the name and the expected amount; a test that needs the breakdown fills in the other
// fields itself.
nucleo::FormaDelTurno forma(const std::string& nombre, double registrado) {
  nucleo::FormaDelTurno f;
  f.forma = nombre;
  f.registrado = registrado;
  return f;
}

// The currency is set for the whole process and shapes the texts compared here. Setting it before
// each test keeps the results independent of the order in which tests run.
class Caja : public ::testing::Test {
 protected:
  void SetUp() override { nucleo::fijarMoneda("MXN"); }
};

// The check has two steps: first it names the forms that expect money and have no readable amount,
// then it looks for negatives.
TEST_F(Caja, ComprobarCorteNombraCadaFormaSinMontoYLuegoLosNegativos) {
  const std::vector<nucleo::FormaDelTurno> formas = {forma("Efectivo", 1000), forma("Transferencia", 300),
                                                     forma("Tarjeta", 0)};
  // textos holds what the cashier typed for each form; no value in espera means that the cut can
  // be sent.
  struct Caso {
    Json textos;
    std::optional<std::string> espera;
  };
  // Blanks and "abc" count as not typed. A typed "0" is an answer, though, so a form that expected
  // 300 passes with it and the shortage shows up as a difference.
  const Caso casos[] = {
      {Json::object(), "Escribe cuánto hay de Efectivo y Transferencia."},
      {{{"Efectivo", "  "}, {"Transferencia", "abc"}}, "Escribe cuánto hay de Efectivo y Transferencia."},
      {{{"Efectivo", "$1,000.00"}}, "Escribe cuánto hay de Transferencia."},
      {{{"Efectivo", "950"}, {"Transferencia", "300"}}, std::nullopt},  // Tarjeta: nothing expected, nothing typed
      {{{"Efectivo", "-5"}, {"Transferencia", "300"}}, "Los montos no pueden ser negativos."},
      {{{"Efectivo", "0"}, {"Transferencia", "0"}, {"Tarjeta", "-1"}}, "Los montos no pueden ser negativos."},
      // Missing forms are named before a negative elsewhere is mentioned.
      {{{"Tarjeta", "-1"}}, "Escribe cuánto hay de Efectivo y Transferencia."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.textos.dump());
    EXPECT_EQ(nucleo::comprobarCorte(formas, c.textos), c.espera);
  }
  // A form whose expected net is negative (a loan delivered by transfer) is confirmed negative.
  EXPECT_EQ(nucleo::comprobarCorte({forma("Efectivo", 100), forma("Transferencia", -2000)},
                                   {{"Efectivo", "100"}, {"Transferencia", "-2000"}}),
            std::nullopt);
  // Left blank, the transfer form does not block the cut either: an amount is demanded when the
  // expected one is above zero, and here it is -2,000.
  EXPECT_EQ(nucleo::comprobarCorte({forma("Efectivo", 100), forma("Transferencia", -2000)}, {{"Efectivo", "100"}}),
            std::nullopt);
  // Three missing forms are all joined by " y ".
  EXPECT_EQ(nucleo::comprobarCorte({forma("A", 1), forma("B", 1), forma("C", 1)}, Json::object()),
            "Escribe cuánto hay de A y B y C.");
}

// The forms of the summary decide the keys of the result, not what was typed. "Otra" is dropped
// because the shift does not have it, and Transferencia gets 0 because it was left blank.
TEST_F(Caja, ElContadoLlevaCadaFormaDelResumenYCeroLaQueNoSeEscribio) {
  const std::vector<nucleo::FormaDelTurno> formas = {forma("Efectivo", 1250), forma("Transferencia", 0)};
  Json c = nucleo::contadoDelCorte(formas, {{"Efectivo", "$1,250.00"}, {"Otra", "5"}});
  EXPECT_EQ(c, (Json{{"Efectivo", 1250.0}, {"Transferencia", 0.0}}));
  // A space is accepted as a thousands separator, just as the comma and the currency sign are in
  // the case above.
  EXPECT_EQ(nucleo::contadoDelCorte(formas, {{"Efectivo", "1 020.50"}})["Efectivo"], 1020.5);
  EXPECT_EQ(nucleo::contadoDelCorte({forma("Transferencia", -2000)}, {{"Transferencia", "-2,000"}})["Transferencia"], -2000.0);
}

// The difference is what was typed less what was expected. Text that is empty or not a number
// gives no label at all, which is not the same as a typed 0 that matches.
TEST_F(Caja, TextosDeLaTarjetaDeCadaForma) {
  struct Caso {
    const char* texto;
    double registrado;
    std::optional<std::string> espera;
  };
  // 100.10 - 100.3 is not exactly -0.20 in binary, so the label depends on rounding to cents.
  const Caso casos[] = {
      {"950", 1000, "Faltan $50.00"},        {"1,020", 1000, "Sobran $20.00"}, {"$1,000.00", 1000, "Cuadra"},
      {"", 1000, std::nullopt},              {"x", 1000, std::nullopt},        {"0", 0, "Cuadra"},
      {"100.10", 100.3, "Faltan $0.20"},     {"0.1", 0, "Sobran $0.10"},
  };
  for (const auto& c : casos) EXPECT_EQ(nucleo::textoDiferencia(c.texto, c.registrado), c.espera) << c.texto;

  nucleo::FormaDelTurno f = forma("Efectivo", 950);
  // With nothing collected, taken in or paid out there is no sum to explain, so the line is left
  // out.
  EXPECT_EQ(nucleo::lineaDebeHaber(f), std::nullopt);
  // 900 + 100 - 50 = 950. A part that is zero disappears from the text, as the next case shows
  // without the money taken in.
  f.cobrado = 900, f.entradas = 100, f.salidas = 50;
  EXPECT_EQ(nucleo::lineaDebeHaber(f), "Cobrado $900.00 + entradas $100.00 − salidas $50.00 = debe haber $950.00");
  f.entradas = 0, f.registrado = 850;
  EXPECT_EQ(nucleo::lineaDebeHaber(f), "Cobrado $900.00 − salidas $50.00 = debe haber $850.00");
  f.movimientos = 4;
  EXPECT_EQ(nucleo::resumenDeForma(f), "4 movimiento(s) · esperado $850.00");
  // Cash is counted by hand and a transfer is confirmed against the bank, so the label depends on
  // the form.
  EXPECT_EQ(nucleo::etiquetaContado("Efectivo"), "Efectivo contado en caja");
  EXPECT_EQ(nucleo::etiquetaContado("Transferencia"), "Transferencia confirmada (lo que viste en el banco)");

  EXPECT_FALSE(nucleo::hayDiferencia({forma("Efectivo", 1000)}, {{"Efectivo", "1000"}}));
  // A form not yet typed is not a difference; otherwise one would be announced before the cashier
  // had entered anything.
  EXPECT_FALSE(nucleo::hayDiferencia({forma("Efectivo", 1000)}, Json::object()));
  EXPECT_TRUE(nucleo::hayDiferencia({forma("Efectivo", 1000)}, {{"Efectivo", "950"}}));
}

// Covers the shift's cash lines and its list of faltas. The sign comes from naturaleza, since the
// amount is stored as positive.
TEST_F(Caja, LineasDeCajaYFaltasDelTurno) {
  nucleo::MovimientoDeCajaDelTurno m;
  m.tipo = "Gasto", m.categoria = "Gasolina", m.motivo = "Moto", m.naturaleza = "salida", m.monto = 80;
  EXPECT_EQ(nucleo::lineaDeCajaDelTurno(m).texto, "Gasto · Gasolina · Moto");
  // The sign is the typographic minus, not a hyphen, and the comparison tells them apart.
  EXPECT_EQ(nucleo::lineaDeCajaDelTurno(m).monto, "−$80.00");
  m.tipo = "Devolución del cliente", m.categoria.reset(), m.cliente = "Ana", m.naturaleza = "entrada";
  EXPECT_EQ(nucleo::lineaDeCajaDelTurno(m).texto, "Devolución del cliente · Ana");  // a client hides the reason
  EXPECT_EQ(nucleo::lineaDeCajaDelTurno(m).monto, "+$80.00");

  // A falta is recognised in several spellings: "Falta", "FALTA" and "Faltó". The names keep the
  // order of the records and the payment of Ana is skipped.
  std::vector<nucleo::MovimientoDelCorte> movs = {
      {"Efectivo", "Ana", 250, "Pago"}, {"", "Luis", 0, "Falta"}, {"", "Rosa", 0, "FALTA"}, {"", "Eva", 0, "Faltó"}};
  EXPECT_EQ(nucleo::lineaDeFaltas(movs), "Faltas: Luis, Rosa, Eva");
  // Without faltas there is no line, rather than a heading with no names.
  EXPECT_EQ(nucleo::lineaDeFaltas({movs[0]}), std::nullopt);
}

// The saved cut is put together from two sources: number, totals and forms from the answer to the
// close, and start, counts and records from the summary the cashier had on screen.
TEST_F(Caja, ElCorteGuardadoTomaLaRespuestaYElResumen) {
  nucleo::CorteCerrado r;
  r.corte_id = 7, r.cobrado_total = 1250, r.diferencia_total = -50;
  r.por_forma = {{"Efectivo", 1000, 950, -50}, {"Transferencia", 250, 250, 0}};
  nucleo::ResumenDelTurno s;
  s.desde = "2026-01-05T15:00:00.000000+00:00", s.clientes_cobrados = 4, s.faltas = 1;
  s.cobrado_total = 999;  // the answer wins: the service recomputed the shift
  s.movimientos = {{"Efectivo", "Ana", 250, "Pago"}};
  // User and closing time are passed in by the caller, and the reason is trimmed. A reason made of
  // spaces is stored as no reason, as the last check shows.
  auto c = nucleo::corteGuardado(r, s, "caja1", "2026-01-05T23:00:00.000Z", "  faltó cambio ");
  EXPECT_EQ(c.id, 7);
  EXPECT_EQ(c.usuario, "caja1");
  EXPECT_EQ(c.desde, s.desde);
  EXPECT_EQ(c.cierre, "2026-01-05T23:00:00.000Z");
  EXPECT_EQ(c.cobradoTotal, 1250);
  EXPECT_EQ(c.diferenciaTotal, -50);
  EXPECT_EQ(c.clientesCobrados, 4);
  EXPECT_EQ(c.faltas, 1);
  EXPECT_EQ(c.razon, "faltó cambio");
  // A cut that has just been closed starts without later changes.
  EXPECT_FALSE(c.cambiosPosteriores);
  ASSERT_EQ(c.porForma.size(), 2u);
  ASSERT_EQ(c.movimientos.size(), 1u);
  EXPECT_EQ(nucleo::corteGuardado(r, s, "caja1", "x", "   ").razon, std::nullopt);
}

// The order decides which message appears when several things are missing: the amount goes first,
// so the first case does not mention the expense type.
TEST_F(Caja, ComprobarMovimientoEnSuOrden) {
  struct Caso {
    const char* tipo;
    std::optional<double> monto;
    std::optional<std::string> categoria, motivo, espera;
  };
  // After the amount, a Gasto needs its type, and Fondo and Retiro need a reason. Text made of
  // spaces counts as missing in both fields.
  const Caso casos[] = {
      {"Gasto", std::nullopt, std::nullopt, std::nullopt, "Escribe un monto mayor que cero."},
      {"Fondo", 0, std::nullopt, std::nullopt, "Escribe un monto mayor que cero."},
      {"Retiro", 0.004, std::nullopt, "x", "Escribe un monto mayor que cero."},  // rounds to 0 cents
      {"Gasto", -5, "Renta", std::nullopt, "Escribe un monto mayor que cero."},
      {"Gasto", 50, std::nullopt, "Gasolina", "Elige el tipo de gasto."},
      {"Gasto", 50, "  ", std::nullopt, "Elige el tipo de gasto."},
      {"Gasto", 50, "Gasolina", std::nullopt, std::nullopt},  // a Gasto needs no reason
      {"Fondo", 500, std::nullopt, std::nullopt, "Escribe el motivo."},
      {"Retiro", 500, std::nullopt, "   ", "Escribe el motivo."},
      {"Retiro", 500, std::nullopt, "Retiro del dueño", std::nullopt},
      {"Préstamo", 500, std::nullopt, "x", "Elige si es gasto, retiro o fondo."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    EXPECT_EQ(nucleo::comprobarMovimientoCaja(c.tipo, c.monto, c.categoria, c.motivo), c.espera);
  }
  EXPECT_EQ(nucleo::naturalezaDeMovimientoCaja("Gasto"), "salida");
  EXPECT_EQ(nucleo::naturalezaDeMovimientoCaja("Retiro"), "salida");
  EXPECT_EQ(nucleo::naturalezaDeMovimientoCaja("Fondo"), "entrada");
  // A loan is not a movement entered by hand on this screen, so it gets no direction here even
  // though it takes money out of the box.
  EXPECT_EQ(nucleo::naturalezaDeMovimientoCaja("Préstamo"), std::nullopt);
}

// Gasto, Retiro and Fondo can be voided once. Loans and refunds are refused, and the name must
// match exactly: "gasto" in lower case is not accepted.
TEST_F(Caja, SoloLosMovimientosAManoSinAnularSeAnulan) {
  struct Caso {
    const char* tipo;
    bool anulado, espera;
  };
  const Caso casos[] = {{"Gasto", false, true},           {"Retiro", false, true},
                        {"Fondo", false, true},           {"Gasto", true, false},
                        {"Préstamo", false, false},       {"Devolución de pagos", false, false},
                        {"Devolución del cliente", false, false}, {"gasto", false, false}};
  for (const auto& c : casos) EXPECT_EQ(nucleo::esAnulableEnCaja(c.tipo, c.anulado), c.espera) << c.tipo;
}

// Covers two operations: adding one type to a list, and checking a whole list. Both trim the names
// and reject duplicates, but they treat a blank one differently.
TEST_F(Caja, TiposDeGasto) {
  const std::vector<std::string> tipos = {"Gasolina", "Renta"};
  EXPECT_EQ(nucleo::agregarTipoGasto(tipos, "  Papelería ").tipos,
            (std::vector<std::string>{"Gasolina", "Renta", "Papelería"}));
  // Adding a blank name does nothing and gives no error, while a blank inside a full list is
  // rejected further down.
  EXPECT_EQ(nucleo::agregarTipoGasto(tipos, "   ").tipos, tipos);
  EXPECT_EQ(nucleo::agregarTipoGasto(tipos, "   ").error, std::nullopt);
  EXPECT_EQ(nucleo::agregarTipoGasto(tipos, "RENTA").error, "Ese tipo ya está.");
  // Upper and lower case are compared for accented letters too: Í must match í, which a conversion
  // limited to ASCII would miss.
  EXPECT_EQ(nucleo::agregarTipoGasto({"Papelería"}, "PAPELERÍA").error, "Ese tipo ya está.");
  // On an error the list comes back as it was, so the caller can go on using it.
  EXPECT_EQ(nucleo::agregarTipoGasto(tipos, "RENTA").tipos, tipos);
  // The limit is inclusive: 40 letters are accepted and 41 are not.
  EXPECT_EQ(nucleo::agregarTipoGasto(tipos, std::string(40, 'x')).error, std::nullopt);
  EXPECT_EQ(nucleo::agregarTipoGasto(tipos, std::string(41, 'x')).error, "Cada tipo de gasto lleva de 1 a 40 letras.");
  // Forty letters with accents are forty, not their UTF-8 bytes.
  std::string acentos;
  for (int i = 0; i < 40; ++i) acentos += "é";
  EXPECT_EQ(nucleo::agregarTipoGasto({}, acentos).error, std::nullopt);

  EXPECT_EQ(nucleo::normalizarTiposGasto({" Renta ", "Luz"}).tipos, (std::vector<std::string>{"Renta", "Luz"}));
  // The duplicate shows up once the trailing space is removed, so trimming has to come before the
  // comparison.
  EXPECT_EQ(nucleo::normalizarTiposGasto({"Renta", "renta "}).error, "Ese tipo ya está.");
  EXPECT_EQ(nucleo::normalizarTiposGasto({"Renta", ""}).error, "Cada tipo de gasto lleva de 1 a 40 letras.");
  EXPECT_EQ(nucleo::normalizarTiposGasto({}).tipos.size(), 0u);
}

// "semana" means the last seven days including today and not a calendar week: from 3 Mar 2026 back
// six days is 25 Feb.
TEST_F(Caja, PeriodosDeLaPantallaDeFinanzas) {
  struct Caso {
    const char* eleccion;
    const char* hoy;
    std::optional<std::string> desde, hasta;
    const char *esperaDesde, *esperaHasta;
  };
  // "otro" without dates behaves as the month so far. With dates they are returned as given, even
  // when the start is later than the end, so this function does not check their order.
  const Caso casos[] = {
      {"dia", "2026-03-03", std::nullopt, std::nullopt, "2026-03-03", "2026-03-03"},
      {"semana", "2026-03-03", std::nullopt, std::nullopt, "2026-02-25", "2026-03-03"},
      {"semana", "2028-03-03", std::nullopt, std::nullopt, "2028-02-26", "2028-03-03"},  // leap year
      {"", "2026-01-02", std::nullopt, std::nullopt, "2025-12-27", "2026-01-02"},      // default: the week
      {"mes", "2026-03-03", std::nullopt, std::nullopt, "2026-03-01", "2026-03-03"},
      {"otro", "2026-03-03", std::nullopt, std::nullopt, "2026-03-01", "2026-03-03"},
      {"otro", "2026-03-03", "2026-04-10", "2026-02-01", "2026-04-10", "2026-02-01"},  // taken as typed
  };
  for (const auto& c : casos) {
    auto r = nucleo::rangoDeCaja(c.eleccion, c.hoy, c.desde, c.hasta);
    EXPECT_EQ(r.desde, c.esperaDesde) << c.eleccion << " " << c.hoy;
    EXPECT_EQ(r.hasta, c.esperaHasta) << c.eleccion << " " << c.hoy;
  }
}

// Movements are added up by concept whatever the payment form, except goods, which get their own
// line. Each side is sorted from the largest amount to the smallest.
TEST_F(Caja, ConceptosAgrupadosYOrdenados) {
  std::vector<nucleo::CobroPorForma> cobros = {{"Efectivo", 3000}, {"Transferencia", 500}};
  // The two fuel expenses, 100 in cash and 150.5 by transfer, have to end up as one line of 250.5.
  // The expense without a type stays separate with its 20.
  std::vector<nucleo::EntradaDeCaja> caja = {
      {"Gasto", "Gasolina", "Efectivo", "salida", 100},
      {"Préstamo", std::nullopt, "Efectivo", "salida", 2000},
      {"Gasto", "Gasolina", "Transferencia", "salida", 150.5},
      {"Gasto", std::nullopt, "Efectivo", "salida", 20},
      {"Préstamo", std::nullopt, "Mercancía", "salida", 900},
      {"Fondo", std::nullopt, "Efectivo", "entrada", 100},
      {"Devolución del cliente", std::nullopt, "Efectivo", "entrada", 400},
      {"Devolución del cliente", std::nullopt, "Mercancía", "entrada", 50},
  };
  auto r = nucleo::conceptosDeCaja(cobros, caja);
  // Copied into pairs so that concept, amount and order are checked in a single comparison.
  std::vector<std::pair<std::string, double>> entradas, salidas;
  for (const auto& l : r.entradas) entradas.emplace_back(l.concepto, l.monto);
  for (const auto& l : r.salidas) salidas.emplace_back(l.concepto, l.monto);
  EXPECT_EQ(entradas, (std::vector<std::pair<std::string, double>>{{"Cobros · Efectivo", 3000},
                                                                   {"Cobros · Transferencia", 500},
                                                                   {"Devolución del cliente", 400},
                                                                   {"Fondo", 100},
                                                                   {"Devolución del cliente (mercancía)", 50}}));
  EXPECT_EQ(salidas, (std::vector<std::pair<std::string, double>>{{"Préstamo", 2000},
                                                                  {"Préstamo (mercancía)", 900},
                                                                  {"Gasto · Gasolina", 250.5},
                                                                  {"Gasto", 20}}));
  // With no collections and no movements the lists are empty; no lines with zero are made up.
  EXPECT_TRUE(nucleo::conceptosDeCaja({}, {}).entradas.empty());
}

// Follows one row through its states: valid, voided with a reason and voided without one.
TEST_F(Caja, FilaDeLaTablaDeMovimientos) {
  nucleo::FilaDeCaja f;
  f.tipo = "Gasto", f.categoria = "Renta", f.naturaleza = "salida", f.monto = 1500;
  auto v = nucleo::vistaDeFilaDeCaja(f);
  EXPECT_EQ(v.movimiento, "Gasto · Renta");
  EXPECT_EQ(v.monto, "−$1,500.00");
  EXPECT_TRUE(v.anulable);
  EXPECT_EQ(v.anulado, std::nullopt);
  // Voiding changes two things at once: the row shows the reason and can no longer be voided
  // again.
  f.anulado = true, f.motivo_anulacion = "Duplicado";
  v = nucleo::vistaDeFilaDeCaja(f);
  EXPECT_EQ(v.anulado, "Anulado: Duplicado");
  EXPECT_FALSE(v.anulable);
  f.motivo_anulacion.reset();
  EXPECT_EQ(nucleo::vistaDeFilaDeCaja(f).anulado, "Anulado");
  nucleo::FilaDeCaja p;
  p.tipo = "Préstamo", p.cliente = "Ana López", p.naturaleza = "salida", p.monto = 2000;
  // A movement without a category shows the client's name next to its type.
  EXPECT_EQ(nucleo::vistaDeFilaDeCaja(p).movimiento, "Préstamo · Ana López");
  EXPECT_FALSE(nucleo::vistaDeFilaDeCaja(p).anulable);
}

// Covers the list of cuts from the chosen dates to the totals of the period.
TEST_F(Caja, ListaDeCortes) {
  struct Caso {
    const char *modo, *fecha, *desde, *hasta;
  };
  // In month mode the day is ignored and may be missing, as in "2026-02". The end is the real last
  // day of the month, 29 Feb in 2028.
  const Caso casos[] = {{"dia", "2026-03-03", "2026-03-03", "2026-03-03"},
                        {"mes", "2026-02", "2026-02-01", "2026-02-28"},
                        {"mes", "2028-02-14", "2028-02-01", "2028-02-29"},
                        {"mes", "2026-12", "2026-12-01", "2026-12-31"}};
  for (const auto& c : casos) {
    auto r = nucleo::rangoDeCortes(c.modo, c.fecha);
    EXPECT_EQ(r.desde, c.desde) << c.fecha;
    EXPECT_EQ(r.hasta, c.hasta) << c.fecha;
  }
  nucleo::CorteDeCaja a, b;
  a.cobradoTotal = 0.1, b.cobradoTotal = 0.2;
  a.porForma = {{"Efectivo", 1000, 950, -50}, {"Transferencia", 200, 200, 0}};
  a.clientesCobrados = 5, a.faltas = 1, a.razon = "faltó cambio";
  auto t = nucleo::totalesDeCortes({a, b});
  EXPECT_EQ(t.total, 0.3);  // cents, not binary fractions
  EXPECT_EQ(t.cuenta, "2 corte(s)");
  EXPECT_EQ(t.textoTotal, "Total $0.30");
  auto cajas = nucleo::cajasDelCorte(a);
  ASSERT_EQ(cajas.size(), 2u);
  // Cash says "Cont." for counted and the transfer "Conf." for confirmed, the same distinction as
  // in the labels of the close.
  EXPECT_EQ(cajas[0].detalle, "Reg. $1,000.00 · Cont. $950.00");
  // The negative amount carries a plain hyphen here, unlike the cash lines of the shift, which use
  // the typographic minus.
  EXPECT_EQ(cajas[0].resultado, "-$50.00");
  EXPECT_EQ(cajas[1].detalle, "Reg. $200.00 · Conf. $200.00");
  EXPECT_EQ(cajas[1].resultado, "Cuadró");
  EXPECT_EQ(nucleo::pieDelCorte(a), "5 cobrado(s) · 1 falta(s) · Razón: faltó cambio");
  // Without a reason the footer ends after the counts.
  EXPECT_EQ(nucleo::pieDelCorte(b), "0 cobrado(s) · 0 falta(s)");

  // The period is built up one cut at a time on the same object, which starts at zero.
  nucleo::CortesDelPeriodo p;
  nucleo::sumarCorte(p, a.porForma);
  // This cut has a surplus of 30.5 and a shortage of 10, which are not offset against each other.
  nucleo::sumarCorte(p, {{"Efectivo", 100, 130.5, 30.5}, {"Transferencia", 100, 90, -10}});
  nucleo::sumarCorte(p, {{"Efectivo", 100, 100, 0}});
  EXPECT_EQ(p.n, 3);
  // Cuts are counted, not forms: the second one has two differences and adds one, and the third
  // has none.
  EXPECT_EQ(p.con_diferencia, 2);
  // Shortages keep their negative sign: -50 from the first cut and -10 from the second.
  EXPECT_EQ(p.faltantes, -60);
  EXPECT_EQ(p.sobrantes, 30.5);
}

}  // namespace
