// The analysis read: one client's whole history as the analysis rules take it, voided records
// included, scoped to the caller's business; and what the rules conclude from it.
#include "../libro/escenario.hpp"
#include "analisis/evaluacion.hpp"

namespace prueba {
namespace {

class Analisis : public Libro {
 protected:
  // A read takes no request id.
  Json datos(long long cliente, const std::string& cuando, const nube::Contexto* quien = nullptr) {
    Json p{{"p_empresa", e.id}, {"p_cliente", cliente}};
    auto db = s.servicio->base().tomar();
    return libro::llamarEn(*db, quien ? *quien : admin, s.servicio->ajustes(), "analisis_cliente_datos", p, local(cuando));
  }
  std::string rechazoAlLeer(long long cliente, const std::string& cuando, const nube::Contexto* quien = nullptr) {
    try {
      datos(cliente, cuando, quien);
    } catch (const nube::ErrorServicio& x) {
      return x.mensaje;
    }
    return "";
  }
};

TEST_F(Analisis, EntregaLaHistoriaCompletaConSusAnuladosYSusRepartos) {
  // Weekly, minimum 250, total 2,000 in 8 periods; the business collects on Sundays.
  const long long id = alta("Rosa Pérez", credito(2000, {{"pago_minimo", 250}, {"plazo", 8}}));
  cobrar(id, "Pago", 250, "2026-01-11 10:00");
  cerrar("2026-01-22 22:00");  // the second collection (Jan 18) is left without a record: a miss
  cobrar(id, "Pago", 500, "2026-01-25 10:00");
  const Json d = datos(id, "2026-01-26 09:00");

  EXPECT_EQ(d["hoy"], "2026-01-26");
  EXPECT_FALSE(d["condiciones_cambiadas"].get<bool>());
  EXPECT_EQ(d["cliente"]["id"], id);
  EXPECT_EQ(d["cliente"]["nombre"], "Rosa Pérez");
  EXPECT_EQ(d["cliente"]["pago_minimo"], 250);
  EXPECT_EQ(d["cliente"]["saldo_actual"], 1250);
  EXPECT_FALSE(d["cliente"]["importado"].get<bool>());
  EXPECT_EQ(d["empresa"]["dia_cobro"], 6);
  ASSERT_EQ(d["prestamos"].size(), 1u);
  EXPECT_EQ(d["prestamos"][0]["monto_total"], 2000);
  EXPECT_EQ(d["prestamos"][0]["plazo_objetivo_periodos"], 8);

  std::vector<std::string> estados;
  for (const auto& p : d["pagos"]) estados.push_back(p["estado"]);
  EXPECT_EQ(estados, (std::vector<std::string>{"Pago", "Falta", "Pago"}));
  // Each payment is fully applied to the one credit.
  const long long credito = d["prestamos"][0]["id"];
  for (const auto& p : d["pagos"]) {
    if (p["estado"] != "Pago") continue;
    double aplicado = 0;
    for (const auto& a : d["asignaciones"])
      if (a["pago_id"] == p["id"] && a["disposicion_id"] == credito) aplicado += a["monto"].get<double>();
    EXPECT_EQ(aplicado, p["monto_abonado"].get<double>()) << p.dump();
  }

  // The rules find the plan checkable: short by 250 after the miss, caught up by the double payment.
  const auto ev = nucleo::evaluarCliente(d.get<nucleo::DatosAnalisis>(), std::nullopt);
  EXPECT_TRUE(ev.limitaciones.empty()) << nucleo::Json(ev.limitaciones).dump();
  EXPECT_EQ(ev.perfil, "Al corriente, con atraso recuperado");
  ASSERT_EQ(ev.recuperaciones.size(), 1u);
  EXPECT_EQ(ev.recuperaciones[0].diferenciaAnterior, 250);
}

TEST_F(Analisis, UnCambioDeCondicionesQuedaSenalado) {
  const long long id = alta("Luis Mora", credito(1000, {{"pago_minimo", 100}}));
  cobrar(id, "Pago", 100, "2026-01-11 10:00");
  llamar("clientes_cambiar_condiciones",
         {{"p_cliente", id}, {"p_frecuencia", "Semanal"}, {"p_pago_minimo", 150}, {"p_plazo", 6}},
         "2026-01-12 10:00");
  const Json d = datos(id, "2026-01-12 11:00");
  EXPECT_TRUE(d["condiciones_cambiadas"].get<bool>());
  EXPECT_EQ(d["cliente"]["pago_minimo"], 150);
  // So the rules do not hold the whole history to the new minimum.
  const auto ev = nucleo::evaluarCliente(d.get<nucleo::DatosAnalisis>(), std::nullopt);
  EXPECT_NE(std::find(ev.limitaciones.begin(), ev.limitaciones.end(),
                      "Hubo cambios de condiciones; no se aplica el mínimo actual a toda la historia."),
            ev.limitaciones.end());
}

TEST_F(Analisis, SoloDentroDeLaEmpresaDelQueLlama) {
  const long long id = alta("Ana Ruiz", credito(800));
  // A cashier of this business reads it: the gate is membership.
  EXPECT_EQ(datos(id, "2026-01-06 10:00", &cajero)["cliente"]["nombre"], "Ana Ruiz");
  EXPECT_EQ(rechazoAlLeer(id + 99, "2026-01-06 10:00"), "El cliente ya no existe.");
  // Someone of another business cannot read this one's client.
  const auto otra = crearEmpresaDePrueba(*s.servicio, "Otro Negocio");
  const auto ajeno = contextoDe(*s.servicio, otra.adminId);
  EXPECT_EQ(rechazoAlLeer(id, "2026-01-06 10:00", &ajeno), "No perteneces a esta empresa o tu acceso está desactivado.");
}

}  // namespace
}  // namespace prueba
