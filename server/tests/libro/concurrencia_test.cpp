// Two members record the same client at the same moment, through the real registry with
// its transactions: exactly one payment is recorded, the others are refused.
#include "../ayuda.hpp"
#include "calendario/fechas.hpp"
#include "libro/negocio.hpp"
#include "rpc/registro.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace prueba {

// Eight threads, alternating between admin and cashier, each prepare the collection, wait for one
// another, then all try to register it. The wait makes the plans equally fresh, so the refusals
// must come from the registration itself.
TEST(LibroConcurrencia, MismoClienteAlMismoTiempoSoloUnoRegistra) {
  ServicioDePrueba s;
  auto e = crearEmpresaDePrueba(*s.servicio, "Concurrencia", {"cobranza_registrar"});
  auto admin = contextoDe(*s.servicio, e.adminId);
  auto cajero = contextoDe(*s.servicio, e.cajeroId);
  std::string hoy;
  {
    auto db = s.servicio->base().tomar();
    hoy = libro::cargarNegocio(*db, e.id).hoy(nube::segundosUnix());
  }
  // A credit given two weeks ago, so the current period's collection is due today.
  nlohmann::json credito{{"fecha", nucleo::sumarDias(hoy, -14)}, {"frecuencia_pago", "Semanal"}, {"capital", 1000},
                         {"interes_tipo", "Sin interes"}, {"mora_tipo", "Sin mora"}, {"entrega", "Efectivo"}};
  long long cliente;
  {
    auto db = s.servicio->base().tomar();
    cliente = nube::ejecutarProcedimiento(*db, admin, s.servicio->ajustes(), "clientes_crear",
                                          {{"p_solicitud", nube::uuidNuevo()}, {"p_empresa", e.id},
                                           {"p_datos", {{"nombre", "Cliente Disputado"}}}, {"p_credito", credito}})["cliente_id"];
  }
  constexpr int N = 8;
  std::atomic<int> listos{0}, exitos{0};
  // Sized up front, with each thread writing only its own slot, so no lock is needed.
  std::vector<std::string> rechazos(N);
  std::vector<std::thread> hilos;
  for (int i = 0; i < N; ++i)
    hilos.emplace_back([&, i] {
      const auto& quien = i % 2 ? cajero : admin;
      try {
        nlohmann::json plan;
        {
          // The inner block gives the connection back before the wait below, so no thread holds
          // one while waiting for the rest.
          auto db = s.servicio->base().tomar();
          plan = nube::ejecutarProcedimiento(*db, quien, s.servicio->ajustes(), "cobranza_preparar",
                                             {{"p_empresa", e.id}, {"p_cliente", cliente}, {"p_estado", "Pago"}});
        }
        ++listos;
        while (listos < N) std::this_thread::yield();  // everybody holds the same plan
        auto db = s.servicio->base().tomar();
        // Each attempt carries a new request id, so the service sees eight separate requests and
        // not retries of one.
        nube::ejecutarProcedimiento(*db, quien, s.servicio->ajustes(), "cobranza_registrar",
                                    {{"p_solicitud", nube::uuidNuevo()}, {"p_empresa", e.id}, {"p_cliente", cliente},
                                     {"p_estado", "Pago"}, {"p_revision", plan["revision"]}, {"p_monto", 100},
                                     {"p_confirmar_menor", false}, {"p_forma_pago", "Efectivo"}});
        ++exitos;
      } catch (const nube::ErrorServicio& x) {
        rechazos[i] = x.mensaje;
        // A thread refused during preparation must still be counted, or the others would wait
        // forever. After the wait the extra increment is harmless, because the loop tests for less
        // than N.
        ++listos;
      }
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(exitos, 1);
  int vistos = 0;
  // Which refusal a loser gets depends on timing, so either message is accepted. An empty slot is
  // a thread that was not refused.
  for (const auto& r : rechazos)
    if (!r.empty()) {
      ++vistos;
      EXPECT_TRUE(r.rfind("Cobro ya registrado", 0) == 0 || r.rfind("El cliente cambió", 0) == 0) << r;
    }
  // Together with the single success this accounts for all 8 threads: 1 + 7.
  EXPECT_EQ(vistos, N - 1);
  auto db = s.servicio->base().tomar();
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND cliente_id = ?", {e.id, cliente}).get<long long>(), 1);
  // In cents, 100000 less one payment of 10000. A second payment slipping through would leave
  // 80000.
  EXPECT_EQ(db->valor("SELECT saldo_actual FROM clientes WHERE empresa_id = ? AND id = ?", {e.id, cliente}).get<long long>(), 90000);
}

}  // namespace prueba
