// The demo business's history, written through the ledger's procedures, holds the story
// the screens need and adds up.
#include "../ayuda.hpp"

#include <gtest/gtest.h>

namespace prueba {

// Seeds the demo business through the service and then reads its tables with plain SQL, without
// calling a ledger procedure itself. The business id found by its code is bound into the later
// queries, so rows of other businesses don't count. The checks go from the presence of clients,
// credit types, payments, misses and charges to a final query that looks for clients whose stored
// balance differs from their credits.
TEST(LibroDemo, HistoriaCreibleYCuadrada) {
  ServicioDePrueba s;
  ASSERT_TRUE(s.servicio->sembrarDemo());
  auto db = s.servicio->base().tomar();
  const std::string e = db->valor("SELECT id FROM empresas WHERE codigo = 'demo'").get<std::string>();
  auto contar = [&](const std::string& sql) { return db->valor(sql, {e}).get<long long>(); };
  EXPECT_EQ(contar("SELECT COUNT(*) FROM clientes WHERE empresa_id = ?"), 40);
  EXPECT_GE(contar("SELECT COUNT(*) FROM clientes WHERE empresa_id = ? AND estado_credito = 'Liquidado'"), 1);
  EXPECT_EQ(contar("SELECT COUNT(*) FROM clientes WHERE empresa_id = ? AND estado_credito = 'Buro'"), 1);
  // Each frequency is checked on its own, and the value streamed after the assertion names the one
  // that has no client.
  for (const char* f : {"Semanal", "Quincenal", "Mensual"})
    EXPECT_GT(db->valor("SELECT COUNT(*) FROM clientes WHERE empresa_id = ? AND frecuencia_pago = ?", {e, f}).get<long long>(), 0) << f;
  for (const char* t : {"Sin interes", "Monto fijo", "Porcentaje unico", "Porcentaje periodico"})
    EXPECT_GT(db->valor("SELECT COUNT(*) FROM disposiciones WHERE empresa_id = ? AND interes_tipo = ?", {e, t}).get<long long>(), 0) << t;
  EXPECT_GT(contar("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND estado = 'Pago'"), 100);
  EXPECT_GT(contar("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND estado = 'Falta' AND capturado_por = 'Cierre automático'"), 0);
  // SQL's <> does not match NULL, so a miss without capturado_por counts neither here nor in the
  // check above.
  EXPECT_GT(contar("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND estado = 'Falta' AND capturado_por <> 'Cierre automático'"), 0);
  EXPECT_GT(contar("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND mora_cargada > 0"), 0);
  EXPECT_GT(contar("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND interes_cargado > 0"), 0);
  // Every client's balance is the sum of its credits.
  EXPECT_EQ(contar("SELECT COUNT(*) FROM clientes c WHERE empresa_id = ? AND saldo_actual <> (SELECT COALESCE(SUM("
                   "saldo_pendiente), 0) FROM disposiciones d WHERE d.empresa_id = c.empresa_id AND d.cliente_id = c.id)"),
            0);
}

}  // namespace prueba
