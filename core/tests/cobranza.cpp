// Collection rules over whole records: the recent-movements grid with delivery payments,
// voided records and missing collections, and the client list's order and search.
#include "cobranza/disponibilidad.hpp"
#include "cobranza/lista.hpp"
#include "cobranza/movimientos.hpp"
#include "cobranza/plan.hpp"
#include "dinero/moneda.hpp"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using namespace nucleo;

// The remaining fields keep the defaults of RegistroPago, so a test sets just the extra ones it
// needs. fecha and estado are both strings: swapping them compiles and only shows up as a wrong
// result.
RegistroPago registro(long long id, std::string fecha, std::string estado, double monto) {
  RegistroPago r;
  r.id = id;
  r.fecha = std::move(fecha);
  r.estado = std::move(estado);
  r.montoAbonado = monto;
  return r;
}

// A delivery carries two dates: fecha is the record's own, recibido is when the money came in. The
// movements grid places it by the second, so a test that swaps them checks another period.
// cubrePrimerCobro is not set here.
RegistroPago entrega(long long id, std::string fecha, std::string recibido, double monto) {
  auto r = registro(id, std::move(fecha), "Pago", monto);
  r.abonoInicial = true;
  r.fechaRecepcion = std::move(recibido);
  return r;
}

// Each record tests one rule by its effect on four cells. An amount of 999 marks money that must
// not appear, so a total that is far too high shows that a voided delivery or an older cycle
// leaked in.
TEST(UltimosMovimientos, EntregasAtribuidasAnuladosYCuotasPendientes) {
  ClienteResumen cliente;
  cliente.estadoCredito = ESTADO_ACTIVO;
  cliente.frecuenciaPago = "Semanal";
  cliente.fechaInicioCredito = "2026-01-02";  // Friday: collections on Sundays from 2026-01-04
  // Apart from its void date this is a normal payment for 01-18. If it counted, that cell would
  // hold id 3, total 550 and stop being pending.
  auto anulado = registro(3, "2026-01-18", "Pago", 250);
  anulado.anuladoEn = "2026-01-19T09:00:00Z";
  auto entregaAnulada = entrega(8, "2026-01-20", "2026-01-22", 999);
  entregaAnulada.anuladoEn = "2026-01-23T09:00:00Z";
  // The two live deliveries pin how a reception date finds its collection: 01-02 moves forward two
  // days to 01-04, while 01-22 moves back four days to 01-18. Neither "next collection" nor
  // "previous collection" alone would satisfy both.
  const std::vector<RegistroPago> pagos{
      registro(1, "2026-01-04", "Pago", 250),
      registro(2, "2026-01-11", "Falta", 0),
      registro(5, "2026-01-11", "Pago", 100),  // the newer record of that date wins
      anulado,
      entrega(4, "2026-01-02", "2026-01-02", 500),  // received in the period collected on 01-04
      entrega(6, "2026-01-20", "2026-01-22", 300),  // received in the period collected on 01-18
      entregaAnulada,
      registro(7, "2025-12-28", "Pago", 999),  // an earlier credit cycle
  };
  auto celdas = ultimosMovimientos(cliente, pagos, "2026-01-27", 6, std::nullopt);
  // This must stop the test on a mismatch, because the loop below uses the cell index to read the
  // four expected rows.
  ASSERT_EQ(celdas.size(), 4u);

  struct Esperada {
    const char* fecha;
    long long pago;  // 0 = no record
    double monto;
    int entregas;
    bool pendiente;
  };
  // In the first row 750 is the 250 collected plus the 500 delivered. In the third, the 300
  // delivered adds to the total but does not stand for the collection, so the cell has no record
  // and stays pending.
  const Esperada esperadas[] = {
      {"2026-01-04", 1, 750, 1, false},
      {"2026-01-11", 5, 100, 0, false},
      {"2026-01-18", 0, 300, 1, true},
      {"2026-01-25", 0, 0, 0, true},
  };
  for (std::size_t i = 0; i < celdas.size(); ++i) {
    SCOPED_TRACE(esperadas[i].fecha);
    EXPECT_EQ(celdas[i].fecha, esperadas[i].fecha);
    // An absent record is turned into 0 to match the table, which works because no test record
    // uses id 0.
    EXPECT_EQ(celdas[i].pago ? celdas[i].pago->id : 0, esperadas[i].pago);
    EXPECT_DOUBLE_EQ(celdas[i].montoTotal, esperadas[i].monto);
    EXPECT_EQ(celdas[i].abonosEntrega, esperadas[i].entregas);
    EXPECT_EQ(celdas[i].cuotaPendiente, esperadas[i].pendiente);
  }
}

// The miss of 01-04 predates the start of 01-05, yet the delivery opens a cell for that date and
// the miss joins it. In the test above, id 7 also predates the start but no delivery falls on its
// date, so it is left out.
TEST(UltimosMovimientos, UnRegistroAnteriorAlInicioCuentaSiCaeEnLaFechaDeUnaEntrega) {
  ClienteResumen cliente;
  cliente.estadoCredito = ESTADO_LIQUIDADO;  // no pending collections
  cliente.frecuenciaPago = "Quincenal";
  cliente.fechaInicioCredito = "2026-01-05";
  // The delivery payment was received on 2026-01-02, a period collected on 2026-01-04.
  auto celdas = ultimosMovimientos(cliente, {registro(1, "2026-01-04", "Falta", 0), entrega(2, "2026-01-05", "2026-01-02", 200)},
                                   "2026-03-01", 6, std::nullopt);
  ASSERT_EQ(celdas.size(), 1u);
  EXPECT_EQ(celdas[0].fecha, "2026-01-04");
  ASSERT_TRUE(celdas[0].pago.has_value());
  EXPECT_EQ(celdas[0].pago->estado, "Falta");
  EXPECT_DOUBLE_EQ(celdas[0].montoTotal, 200);
  EXPECT_FALSE(celdas[0].cuotaPendiente);
}

// With a start on 01-05 the dates run 01-11, 01-25, 02-08 and 02-22; the next step, 03-08, is past
// the cutoff of 02-23. The record on 01-25 clears the pending mark of its own date and leaves the
// others alone.
TEST(UltimosMovimientos, QuincenalPasoDeCatorceDias) {
  ClienteResumen cliente;
  cliente.estadoCredito = ESTADO_ACTIVO;
  cliente.frecuenciaPago = "Quincenal";
  cliente.fechaInicioCredito = "2026-01-05";
  auto celdas = ultimosMovimientos(cliente, {registro(1, "2026-01-25", "Pago", 100)}, "2026-02-23", 6, std::nullopt);
  std::vector<std::string> fechas;
  // The "!" suffix marks a pending cell, so one vector comparison checks dates, order and pending
  // state together.
  for (const auto& c : celdas) fechas.push_back(c.fecha + (c.cuotaPendiente ? "!" : ""));
  EXPECT_EQ(fechas, (std::vector<std::string>{"2026-01-11!", "2026-01-25", "2026-02-08!", "2026-02-22!"}));
}

std::vector<ClienteResumen> clientes(std::initializer_list<std::pair<long long, const char*>> filas) {
  std::vector<ClienteResumen> v;
  for (auto [id, nombre] : filas) {
    ClienteResumen c;
    c.id = id;
    c.nombre = nombre;
    v.push_back(c);
  }
  return v;
}

std::vector<long long> ids(const std::vector<ClienteResumen>& v) {
  std::vector<long long> r;
  for (const auto& c : v) r.push_back(c.id);
  return r;
}

// Folding accents must not turn Ñ into N here: as plain N, "Ñandú" would come before "Nora", but
// it is expected after it and before "Oscar". "Ana María" precedes "Anabel" because the space
// sorts before a letter. "álvaro" and "Alvaro" tie and keep their input order, which is also their
// id order.
TEST(ListaDeCobranza, OrdenEspanolSinMayusculasNiAcentos) {
  auto orden = ordenarClientesPorNombre(
      clientes({{1, "zoe"}, {2, "Ñandú"}, {3, "Nora"}, {4, "álvaro"}, {5, "Alvaro"}, {6, "Oscar"}, {7, "Ana María"}, {8, "Anabel"}}));
  EXPECT_EQ(ids(orden), (std::vector<long long>{4, 5, 7, 8, 3, 2, 6, 1}));
}

// Matches come back in the order of the list, not by id. Unlike the sort, the search does treat ñ
// as n, so "nunez" finds "Núñez". Blank text filters nothing, and "#12" is not read as a folio.
TEST(ListaDeCobranza, BusquedaPorFolioExactoONombreNormalizado) {
  auto lista = clientes({{12, "José Núñez"}, {120, "María López"}, {7, "Lupita 12"}, {3, "JOSEFINA"}});
  struct Caso {
    const char* busqueda;
    std::vector<long long> esperados;
  };
  const Caso casos[] = {
      {"", {12, 120, 7, 3}},
      {"   ", {12, 120, 7, 3}},
      {"12", {12, 7}},  // folio 12 exactly, and the name that contains "12"; never folio 120
      {"jose", {12, 3}},
      {"  NÚÑEZ ", {12}},
      {"nunez", {12}},
      {"maria lo", {120}},
      {"#12", {}},
      {"xyz", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.busqueda);
    EXPECT_EQ(ids(filtrarClientesCobranza(lista, c.busqueda)), c.esperados);
  }
}

// pago is queued twice and both entries count: 1000 - 2 × 333.33 = 333.34. Equal entries are
// therefore not merged.
TEST(PlanSinConexion, LaColaDeOtrosClientesYLasFaltasNoDescuentan) {
  Cliente cliente;
  cliente.id = 4;
  cliente.saldoActual = 1000;
  CapturaPendiente pago, falta, otro;
  pago.clienteId = falta.clienteId = 4;
  otro.clienteId = 5;
  // otro is a real payment, so its client id is the one thing that keeps its 500 out; falta has
  // the right client, so its type must keep out the 50.
  pago.estado = otro.estado = TIPO_PAGO;
  falta.estado = TIPO_FALTA;
  pago.monto = 333.33;
  falta.monto = 50;  // a miss never carries money, but a bad entry must not lower the balance
  otro.monto = 500;
  auto p = planSinConexion(cliente, {pago, falta, otro, pago}, TIPO_PAGO, "2026-01-10", 6, std::nullopt, std::nullopt);
  EXPECT_DOUBLE_EQ(p.saldo_anterior, 333.34);
  EXPECT_DOUBLE_EQ(p.sugerido, 250);
  EXPECT_EQ(p.revision, Json(REVISION_SIN_CONEXION));
}

}  // namespace

namespace nucleo {
namespace {

// Each refusal carries its code beside its sentence, and the text rule reads the typed amount
// into cents and gives the cents rule's sentence.
TEST(RazonesDeCobro, CadaFraseConSuCodigo) {
  struct Caso {
    const char* texto;
    double total;
    const char* codigo;  // nullptr: valid
  };
  // Cents are refused in 250.50 against 1000 but accepted in 100.5 against 100.5, where the
  // payment clears the whole debt.
  const Caso casos[] = {
      {"250", 1000, nullptr},       {"100.5", 100.5, nullptr},          {"0", 1000, razon::NO_POSITIVO},
      {"1001", 1000, razon::SUPERA_DEUDA}, {"99999999999999", 10, razon::SUPERA_DEUDA},
      {"250.50", 1000, razon::CON_CENTAVOS},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    auto r = razonMontoCobro(aCentavos(std::strtod(c.texto, nullptr)), aCentavos(c.total));
    auto m = montoCobroValido(c.texto, c.total);
    // Both checks come before the dereferences below and hold the cents rule and the text rule to
    // the same verdict.
    ASSERT_EQ(r.has_value(), c.codigo != nullptr);
    ASSERT_EQ(m.has_value(), c.codigo != nullptr);
    if (c.codigo) {
      EXPECT_EQ(r->codigo, c.codigo);
      EXPECT_EQ(*m, r->mensaje);
    }
  }
  // Kept out of the table because strtod would stop at the comma and read 12, a valid amount, so
  // the two rules would disagree.
  EXPECT_EQ(montoCobroValido("12,5", 100), MENSAJE_IMPORTE_INVALIDO);

  ClienteResumen cliente;
  cliente.estadoCredito = ESTADO_ACTIVO;
  cliente.saldoActual = 500;
  // This date stays fixed for every row and lies after the queried 01-12. The second row is thus
  // also an early miss, yet it expects BURO_SIN_FALTAS, which shows that reason taking precedence
  // over ANTES_DE_FECHA.
  cliente.proximaFecha = "2026-01-18";
  struct Estado {
    const char* estado;
    double saldo;
    std::optional<std::string> pausa;
    const char* tipo;
    const char* codigo;
  };
  const Estado estados[] = {
      {ESTADO_LIQUIDADO, 0, std::nullopt, TIPO_PAGO, razon::SIN_SALDO},
      {ESTADO_BURO, 500, std::nullopt, TIPO_FALTA, razon::BURO_SIN_FALTAS},
      {ESTADO_ACTIVO, 500, std::string("2026-01-20"), TIPO_PAGO, razon::PAUSADO},
      {ESTADO_ACTIVO, 500, std::nullopt, TIPO_FALTA, razon::ANTES_DE_FECHA},
  };
  // The client is reused, so each pass sets all three varying fields; skipping one would let the
  // previous row's pause or balance decide the answer.
  for (const auto& e : estados) {
    SCOPED_TRACE(e.codigo);
    cliente.estadoCredito = e.estado;
    cliente.saldoActual = e.saldo;
    cliente.cobrosPausadosHasta = e.pausa;
    auto r = razonNoDisponible(cliente, "2026-01-12", e.tipo, 0, std::nullopt);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->codigo, e.codigo);
    EXPECT_EQ(motivoNoDisponible(cliente, "2026-01-12", e.tipo, 0, std::nullopt), r->mensaje);
  }
}

}  // namespace
}  // namespace nucleo
