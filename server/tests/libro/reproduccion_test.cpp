// The replay a collection runs from the stored balances (a recent account) gives what the
// replay of the whole history gives, for every client of the demo history: periodic
// interest, late fees, delivery payments, the bureau, settlements and the close's misses.
#include "calendario/fechas.hpp"
#include "escenario.hpp"
#include "comun/tiempo.hpp"
#include "libro/cuenta.hpp"
#include "libro/negocio.hpp"

#include <gtest/gtest.h>

namespace prueba {
namespace {

libro::RegistroLibro alFinal(const libro::Cuenta& c, const std::string& estado, const std::string& fecha,
                             const std::string& hoy, libro::Centavos monto) {
  libro::RegistroLibro r;
  for (const auto& x : c.registros) r.id = std::max(r.id, x.id);
  r.id += 1000000;
  r.fecha = fecha;
  r.fechaOrden = hoy;
  r.secuencia = 1LL << 60;
  r.estado = estado;
  r.monto = monto;
  r.eraBuro = c.cliente.estado == "Buro";
  return r;
}

TEST(LibroReproduccion, DesdeLoGuardadoIgualQueDesdeElPrincipio) {
  ServicioDePrueba s;
  ASSERT_TRUE(s.servicio->sembrarDemo());
  auto db = s.servicio->base().tomar();
  const std::string e = db->valor("SELECT id FROM empresas WHERE codigo = 'demo'").get<std::string>();
  const libro::Negocio n = libro::cargarNegocio(*db, e);
  const std::string hoy = n.hoy(nube::segundosUnix());
  // Windows of every client, however short its history.
  const libro::Ventana ventana{.lugar = hoy, .desdeFecha = n.inicioDe(hoy), .historiaCorta = 1};
  int parciales = 0;
  for (const auto& fila : db->consultar("SELECT id FROM clientes WHERE empresa_id = ? ORDER BY id", {e})) {
    const long long id = fila.entero("id");
    SCOPED_TRACE("cliente " + std::to_string(id));
    libro::Cuenta completa = *libro::cargarCuenta(*db, e, id);
    // What is stored is what the whole replay gives.
    {
      libro::Cuenta c = completa;
      auto a = libro::asentar(c, n, hoy);
      EXPECT_TRUE(a.recalculo.valido);
      EXPECT_TRUE(a.recalculo.registrosCambiados.empty());
      EXPECT_TRUE(a.recalculo.movimientosCambiados.empty());
      for (size_t i = 0; i < c.creditos.size(); ++i) EXPECT_EQ(c.creditos[i].saldo, completa.creditos[i].saldo);
      EXPECT_EQ(c.cliente.saldo, completa.cliente.saldo);
    }
    libro::Cuenta reciente = *libro::cargarCuentaReciente(*db, e, id, ventana);
    if (!reciente.completa) ++parciales;
    const std::string cobro = n.cobroDe(hoy);
    EXPECT_EQ(reciente.registroEn(cobro) != nullptr, completa.registroEn(cobro) != nullptr);
    for (const char* estado : {"Pago", "Falta"}) {
      SCOPED_TRACE(estado);
      libro::Cuenta a = completa, b = reciente;
      a.registros.push_back(alFinal(a, estado, cobro, hoy, 10000));
      a.datos.push_back({});
      b.registros.push_back(alFinal(a, estado, cobro, hoy, 10000));
      b.datos.push_back({});
      libro::asentar(a, n, hoy);
      libro::asentar(b, n, hoy);
      const auto& ra = a.registros.back();
      const auto& rb = b.registros.back();
      EXPECT_EQ(ra.interes(), rb.interes());
      EXPECT_EQ(ra.mora(), rb.mora());
      EXPECT_EQ(ra.asignaciones, rb.asignaciones);
      EXPECT_EQ(ra.saldoAntes, rb.saldoAntes);
      EXPECT_EQ(ra.saldoDespues, rb.saldoDespues);
      EXPECT_EQ(a.cliente.saldo, b.cliente.saldo);
      EXPECT_EQ(a.cliente.estado, b.cliente.estado);
      EXPECT_EQ(a.cliente.proximaFecha, b.cliente.proximaFecha);
      for (size_t i = 0; i < a.creditos.size(); ++i) EXPECT_EQ(a.creditos[i].saldo, b.creditos[i].saldo);
    }
  }
  EXPECT_GT(parciales, 30);  // the recent account is what these clients load
}

// Forty weeks of a client with periodic interest and late fees, through the procedures: past
// twenty records each collection replays from the stored balances, and the stored rows stay
// what a replay of the whole history gives, week by week.
TEST_F(Libro, UnaHistoriaLargaSeReproduceDesdeLoGuardado) {
  long long c = alta("Larga Historia", credito(100000, {{"interes_tipo", "Porcentaje periodico"}, {"interes_valor", 1},
                                                         {"interes_frecuencia", "Quincenal"}, {"mora_tipo", "Monto fijo"},
                                                         {"mora_valor", 15}, {"pago_minimo", 0}}));
  std::string domingo = "2026-01-11";
  for (int semana = 0; semana < 40; ++semana, domingo = nucleo::sumarDias(domingo, 7)) {
    SCOPED_TRACE(domingo);
    if (semana % 7 == 3) {
      cerrar(nucleo::sumarDias(domingo, 4) + " 21:00");  // nobody came: the close writes the miss
    } else {
      Json r = cobrar(c, semana % 5 == 4 ? "Falta" : "Pago", 700 + semana, domingo + " 12:00");
      ASSERT_TRUE(r.contains("saldo_actual")) << r.dump();
    }
    comprobarIdentidad(c);
    auto db = s.servicio->base().tomar();
    libro::Cuenta completa = *libro::cargarCuenta(*db, e.id, c);
    auto a = libro::asentar(completa, libro::cargarNegocio(*db, e.id), domingo);
    EXPECT_TRUE(a.recalculo.registrosCambiados.empty());
    EXPECT_EQ(a.recalculo.saldo, cliente(c)["saldo_actual"].get<long long>());
  }
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["n"], 40);
  EXPECT_GT(fila("SELECT SUM(interes_cargado) AS n FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, c})["n"], 0);
}

}  // namespace
}  // namespace prueba
