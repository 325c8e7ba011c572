// Credit rules over whole client records: which record stands for a collection date, the
// rating windows, the worst pace among credits, and reading records from table rows.
#include "credito/calificacion.hpp"
#include "credito/cobros.hpp"
#include "credito/filas.hpp"
#include "credito/ritmo.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace nucleo;

// The state defaults to a payment, so the calls that spell one out are mostly the misses.
RegistroPago registro(long long id, std::string fecha, std::string estado = "Pago") {
  RegistroPago r;
  r.id = id;
  r.fecha = std::move(fecha);
  r.estado = std::move(estado);
  return r;
}

std::vector<long long> ids(const std::vector<RegistroPago>& v) {
  std::vector<long long> r;
  for (const auto& x : v) r.push_back(x.id);
  return r;
}

// Voided records must go before the highest id is picked: id 9 would otherwise win 01-11 and then
// leave that date empty or wrong. A delivery takes part when it covers the first collection, as id
// 6 does; id 8 does not, or 01-18 would head the result.
TEST(CobrosDelCalendario, UnRegistroPorFechaElDeMayorIdYLaFechaMasNuevaPrimero) {
  auto anulado = registro(9, "2026-01-11");
  anulado.anuladoEn = "2026-01-12T08:00:00Z";
  auto entregaAparte = registro(8, "2026-01-18");
  entregaAparte.abonoInicial = true;
  auto entregaQueCubre = registro(6, "2025-12-28");
  entregaQueCubre.abonoInicial = entregaQueCubre.cubrePrimerCobro = true;
  std::vector<RegistroPago> registros{registro(1, "2026-01-04", "Falta"), registro(3, "2026-01-04"),
                                      registro(2, "2026-01-11"), anulado, entregaAparte, entregaQueCubre,
                                      registro(7, "2026-01-11T00:00:00")};
  // The date-and-time record shares the date of id 2 and, being newer, replaces it.
  EXPECT_EQ(ids(cobrosDelCalendario(registros)), (std::vector<long long>{7, 3, 6}));
}

// The delivery hides the 06-01 record and then counts in neither cycle: the current one keeps 19
// of the 20 weekly dates, and the previous one has one payment and one miss, hence 50.
TEST(CalificacionesDelCliente, CicloActualAnteriorYUltimosQuince) {
  ClienteResumen cliente;
  cliente.fechaInicioCredito = "2025-06-01";
  cliente.proximaFecha = "2025-01-01";  // ignored: the start date comes first
  std::vector<RegistroPago> registros;
  // The miss at i == 3 falls on 06-22, so it lowers the current cycle to 18 of 19 but lies before
  // the window of latest collections, which reaches back to 07-06.
  for (int i = 0; i < 20; ++i)  // weekly from 2025-06-01: 19 paid, one miss
    registros.push_back(registro(100 + i, sumarDias("2025-06-01", 7 * i), i == 3 ? "Falta" : "Pago"));
  registros.push_back(registro(50, "2025-05-25", "Falta"));  // previous cycle
  registros.push_back(registro(51, "2025-05-18"));
  auto entrega = registro(200, "2025-06-01");  // newer than the record of that date, so it hides it
  entrega.abonoInicial = entrega.cubrePrimerCobro = true;
  registros.push_back(entrega);
  registros.push_back(registro(300, "2026-01-04"));  // after today: in neither cycle

  auto c = calificacionesDelCliente(cliente, registros, "2025-10-12");
  // Current cycle: 2025-06-08 … 2025-10-12 = 19 dates, one of them a miss.
  EXPECT_EQ(c.actual.texto, "EXCELENTE");
  EXPECT_DOUBLE_EQ(c.actual.porcentaje, 18 * 100.0 / 19);
  ASSERT_TRUE(c.anterior.has_value());
  EXPECT_EQ(c.anterior->texto, "MALA");
  EXPECT_DOUBLE_EQ(c.anterior->porcentaje, 50);
  // Stops the test on a wrong size, since front() and back() on an empty vector are undefined.
  ASSERT_EQ(c.ultimos.size(), ULTIMOS_COBROS_CALIFICADOS);
  EXPECT_EQ(c.ultimos.front().fecha, "2025-10-12");
  EXPECT_EQ(c.ultimos.back().fecha, sumarDias("2025-10-12", -7 * 14));

  // With no dates and no records there is nothing to divide by; the answer is the "NUEVO" text and
  // no previous rating.
  ClienteResumen nuevo;
  auto sinNada = calificacionesDelCliente(nuevo, {}, "2025-10-12");
  EXPECT_EQ(sinNada.actual.texto, "NUEVO");
  EXPECT_FALSE(sinNada.anterior.has_value());
  EXPECT_TRUE(sinNada.ultimos.empty());
}

// Credit 2 has recovered 1000 - 960 = 40 and credit 3 nothing, but both have the same state. The
// tie is not broken by how far behind they are, so 40 identifies credit 2 as the one chosen.
TEST(RitmoDelCliente, GanaElPeorYEnEmpateElCreditoMasAntiguo) {
  Cliente cliente;
  cliente.frecuenciaPago = "Semanal";
  // All credits share date, total and term, so the balance and the state alone separate them. At
  // 1000 over 10 periods, each period is worth 100, exactly what credit 1 has recovered.
  auto credito = [](long long id, double pendiente, std::string estado = CREDITO_ACTIVA) {
    Disposicion d;
    d.id = id;
    d.fecha = "2026-01-05";
    d.montoTotal = 1000;
    d.saldoPendiente = pendiente;
    d.plazoObjetivoPeriodos = 10;
    d.estado = std::move(estado);
    return d;
  };
  // 1: En tiempo; 2 and 3: Atrasado (3 even more behind); 4 is worse still but settled.
  auto r = ritmoDelCliente(cliente, {credito(1, 900), credito(2, 960), credito(3, 1000), credito(4, 1000, "Liquidada")},
                           6, "2026-01-12");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->estado, RITMO_ATRASADO);
  EXPECT_DOUBLE_EQ(r->recuperado, 40);  // credit 2, the older of the two Atrasado
  EXPECT_FALSE(ritmoDelCliente(cliente, {}, 6, "2026-01-12").has_value());
}

// One cent recovered in a week out of 1e12 would need about 1e14 weeks to finish, beyond any
// usable date, so the projection must be empty while the pace is still rated. A double near 1e12
// still resolves 0.01, so the recovered amount does not round to zero.
TEST(RitmoDeRecuperacion, UnRitmoLentisimoNoProyectaFechaFueraDelCalendario) {
  auto r = ritmoDeRecuperacion("2026-01-05", 1e12, 1e12 - 0.01, 10, "Semanal", 6, "2026-01-12");
  EXPECT_EQ(r.estado, RITMO_ATRASADO);
  EXPECT_FALSE(r.fechaProyectada.has_value());
}

// A service row as the tree reader takes it.
template <typename T> FilaDe<T> fila(const char* texto) { return Json::parse(texto).get<FilaDe<T>>(); }
// The list form of the reader above. Json::parse throws on malformed text, so a typo in a literal
// fails the test instead of yielding an empty list.
template <typename T> Filas<FilaDe<T>> filas(const char* texto) { return Json::parse(texto).get<Filas<FilaDe<T>>>(); }

// Numbers may arrive as text, as in "17" and "1250.50". A null number becomes 0, while a null
// pause date stays empty.
TEST(RegistrosDeFilas, ClienteConNulosYTextosNumericos) {
  auto c = clienteDeFila(fila<Cliente>(R"({
    "id": "17", "empresa_id": "e-1", "version": 4, "nombre": "Ana Pérez", "estado_credito": "Activo",
    "saldo_actual": "1250.50", "proxima_fecha": "2026-01-11", "monto_inicial": null, "veces_buro": null,
    "tiene_aval": true, "aval_nombre": "Luis", "pago_minimo": 250, "cobros_pausados_hasta": null})"));
  EXPECT_EQ(c.id, 17);
  EXPECT_EQ(c.empresaId, "e-1");
  // version is compared as a Json value, so it must stay a number: the text "4" would not be
  // equal.
  EXPECT_EQ(c.version, Json(4));
  EXPECT_DOUBLE_EQ(c.saldoActual, 1250.5);
  EXPECT_DOUBLE_EQ(c.montoInicial, 0);
  EXPECT_EQ(c.vecesBuro, 0);
  EXPECT_TRUE(c.tieneAval);
  EXPECT_EQ(c.avalNombre, "Luis");
  EXPECT_FALSE(c.cobrosPausadosHasta.has_value());
  Json j = c;
  EXPECT_EQ(j.at("estadoCredito"), "Activo");
  // The row had no start date, yet the key must be written as null; at() would throw if it were
  // left out.
  EXPECT_TRUE(j.at("fechaInicioCredito").is_null());
}

// Only shares assigned to a cancelled credit add up: 120.10 + 0.2 = 120.3, leaving out the 100 of
// active credit 1. The second row points at credit 1 alone and gets 0.
TEST(RegistrosDeFilas, DerivadosDelPagoContraLosCreditosCancelados) {
  Disposicion activa, cancelada;
  activa.id = 1;
  activa.estado = CREDITO_ACTIVA;
  cancelada.id = 2;
  cancelada.estado = CREDITO_CANCELADA;
  auto r = registroPagoDeFila(fila<PagoConAsignaciones>(R"({
    "id": 5, "fecha": "2026-01-11", "estado": "Pago", "monto_abonado": "300", "abono_inicial": true,
    "cubre_primer_cobro": null, "abono_disposicion_id": 2, "anulado_en": null, "anulado": true,
    "asignaciones_abono": [{"disposicion_id": 2, "monto": "120.10"}, {"disposicion_id": 1, "monto": 100},
                           {"disposicion_id": 2, "monto": 0.2}]})"),
                              {activa, cancelada});
  // The row says "anulado": true with a null anulado_en, so the flag in the row must not be
  // copied.
  EXPECT_FALSE(r.anulado);  // only anulado_en decides
  EXPECT_TRUE(r.abonoInicial);
  EXPECT_FALSE(r.cubrePrimerCobro);
  EXPECT_TRUE(r.creditoCancelado);
  EXPECT_DOUBLE_EQ(r.montoCancelado, 120.3);

  auto otro = registroPagoDeFila(fila<PagoConAsignaciones>(R"({"id": 6, "abono_disposicion_id": 1, "anulado_en": "2026-01-12T10:00:00Z",
    "asignaciones_abono": [{"disposicion_id": 1, "monto": 100}]})"), {activa, cancelada});
  EXPECT_TRUE(otro.anulado);
  EXPECT_FALSE(otro.creditoCancelado);
  EXPECT_DOUBLE_EQ(otro.montoCancelado, 0);
}

// Credits go oldest first with ties by rising id, giving 2, 3, 1; payments go newest first with
// ties by falling id, giving 9, 7, 4. Both inputs arrive in another order, so passing rows through
// unsorted would fail.
TEST(RegistrosDeFilas, ElExpedienteOrdenaCadaLista) {
  auto e = expedienteDeFilas(
      fila<Cliente>(R"({"id": 1, "nombre": "Ana"})"),
      filas<Disposicion>(R"([{"id": 3, "fecha": "2026-01-01"}, {"id": 1, "fecha": "2026-02-01"}, {"id": 2, "fecha": "2026-01-01"}])"),
      filas<PagoConAsignaciones>(R"([{"id": 4, "fecha": "2026-01-04"}, {"id": 9, "fecha": "2026-01-11"}, {"id": 7, "fecha": "2026-01-11"}])"),
      filas<MovimientoCuenta>(R"([{"id": 1, "fecha": "2026-01-04T10:00:00", "tipo": "Crédito inicial", "afecta_caja": true}])"));
  std::vector<long long> creditos;
  for (const auto& d : e.disposiciones) creditos.push_back(d.id);
  EXPECT_EQ(creditos, (std::vector<long long>{2, 3, 1}));
  EXPECT_EQ(ids(e.pagos), (std::vector<long long>{9, 7, 4}));
  EXPECT_TRUE(e.movimientos.at(0).afectaCaja);
  EXPECT_EQ(e.cliente.nombre, "Ana");
}

}  // namespace
