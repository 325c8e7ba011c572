// The demo business's cash history: daily cuts of both members that add up to the rows
// they hold, expenses, funds and withdrawals, one cut changed by a later correction and
// one by a voided expense, and nothing of an earlier day left out of a cut.
#include "../ayuda.hpp"
#include "rpc/registro.hpp"

#include <gtest/gtest.h>

namespace prueba {

TEST(CajaDemo, CortesDiariosQueCuadranConSusFilas) {
  ServicioDePrueba s;
  ASSERT_TRUE(s.servicio->sembrarDemo());
  auto db = s.servicio->base().tomar();
  const std::string e = db->valor("SELECT id FROM empresas WHERE codigo = 'demo'").get<std::string>();
  auto contar = [&](const std::string& sql) { return db->valor(sql, {e}).get<long long>(); };
  EXPECT_GT(contar("SELECT COUNT(*) FROM cortes_turno WHERE empresa_id = ?"), 60);
  EXPECT_EQ(contar("SELECT COUNT(DISTINCT usuario) FROM cortes_turno WHERE empresa_id = ?"), 2);
  EXPECT_GE(contar("SELECT COUNT(*) FROM cortes_turno WHERE empresa_id = ? AND cambios_posteriores = 1"), 2);
  EXPECT_GT(contar("SELECT COUNT(*) FROM cortes_turno WHERE empresa_id = ? AND diferencia_total < 0 AND razon IS NOT NULL"), 0);
  for (const char* t : {"Gasto", "Fondo", "Retiro"})
    EXPECT_GT(db->valor("SELECT COUNT(*) FROM caja_movimientos WHERE empresa_id = ? AND tipo = ?", {e, t}).get<long long>(), 0) << t;
  EXPECT_EQ(contar("SELECT COUNT(*) FROM caja_movimientos WHERE empresa_id = ? AND anulado = 1"), 1);
  // Each cut's collected total is the sum of its detail, which was the rows it took.
  for (const auto& c : db->consultar("SELECT id, cobrado_total, detalle, cambios_posteriores FROM cortes_turno WHERE "
                                     "empresa_id = ?",
                                     {e})) {
    long long detalle = 0;
    for (const auto& d : c.json("detalle"))
      if (d["estado"].get<std::string>().rfind("Pag", 0) == 0) detalle += std::llround(d["monto"].get<double>() * 100);
    EXPECT_EQ(detalle, c.entero("cobrado_total")) << "corte " << c.entero("id");
    if (c.entero("cambios_posteriores")) continue;
    EXPECT_EQ(db->valor("SELECT COALESCE(SUM(monto_abonado), 0) FROM pagos WHERE empresa_id = ? AND corte_id = ? AND "
                        "estado LIKE 'Pag%'",
                        {e, c.entero("id")})
                  .get<long long>(),
              c.entero("cobrado_total"))
        << "corte " << c.entero("id");
  }
  // The daily collection totals equal the records, after the correction too.
  EXPECT_EQ(contar("SELECT COALESCE(SUM(monto), 0) FROM cobros_por_dia WHERE empresa_id = ?"),
            contar("SELECT COALESCE(SUM(monto_abonado), 0) FROM pagos WHERE empresa_id = ? AND anulado_en IS NULL AND "
                   "monto_abonado > 0"));
  // Every member's record of an earlier day is in a cut: no reminder on the first sign-in.
  for (const auto& m : db->consultar("SELECT user_id FROM miembros WHERE empresa_id = ?", {e})) {
    nube::Json r = nube::ejecutarProcedimiento(*db, contextoDe(*s.servicio, m.texto("user_id")), s.servicio->ajustes(),
                                         "turno_pendiente_anterior", {{"p_empresa", e}});
    EXPECT_TRUE(r.is_null()) << r;
  }
}

}  // namespace prueba
