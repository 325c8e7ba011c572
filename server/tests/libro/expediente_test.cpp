// The client file read in pages: the pages, walked to the oldest, give exactly the rows of
// the whole-file table reads, in their order; the first page holds no more than asked.
#include "clientes/expediente.hpp"
#include "clientes/historial.hpp"
#include "credito/filas.hpp"
#include "escenario.hpp"
#include "tablas/sql.hpp"

namespace prueba {

class Expediente : public Libro {
 protected:
  // A table read as GET /rest/v1/<tabla> answers it for the administrator.
  Json leerTabla(const std::string& tabla, std::vector<std::pair<std::string, std::string>> consulta) {
    auto db = s.servicio->base().tomar();
    auto sql = nube::sqlDeLectura(nube::leerConsulta(tabla, consulta), admin, db->motor());
    Json filas = Json::array();
    for (const auto& f : db->consultar(sql.sql, sql.parametros)) filas.push_back(Json::parse(f.texto("fila")));
    return filas;
  }
  Json completa(const std::string& tabla, const std::string& seleccion, long long c) {
    return leerTabla(tabla, {{"select", seleccion},
                             {"empresa_id", "eq." + e.id},
                             {"cliente_id", "eq." + std::to_string(c)},
                             {"order", "fecha.desc,id.desc"}});
  }
  Json expediente(long long c, Json extra = Json::object(), const nube::Contexto* quien = nullptr) {
    extra["p_cliente"] = c;
    return llamar("clientes_expediente", extra, "2026-03-02 10:00", quien);
  }
};

TEST_F(Expediente, LasPaginasDanElExpedienteCompleto) {
  long long c = alta("Irma Páginas", credito(3000));
  // Weekly payments and two new credits, two misses left to the close.
  cobrar(c, "Pago", 150, "2026-01-11 12:00");
  cobrar(c, "Pago", 150, "2026-01-18 12:00");
  llamar("clientes_nueva_disposicion", {{"p_cliente", c}, {"p_credito", credito(500, {{"fecha", "2026-01-20"}})}}, "2026-01-20 10:00");
  cobrar(c, "Pago", 150, "2026-02-01 12:00");
  llamar("clientes_nueva_disposicion", {{"p_cliente", c}, {"p_credito", credito(400, {{"fecha", "2026-02-03"}})}}, "2026-02-03 10:00");
  cobrar(c, "Pago", 150, "2026-02-08 12:00");
  cobrar(c, "Pago", 150, "2026-02-22 12:00");
  cerrar("2026-03-01 21:30");
  const Json pagos = completa("pagos", "*,asignaciones_abono(disposicion_id,monto)", c);
  const Json movimientos =
      completa("movimientos_cuenta", "id,fecha,tipo,monto,naturaleza,afecta_caja,motivo,capturado_por", c);
  ASSERT_GE(pagos.size(), 7u);
  ASSERT_GE(movimientos.size(), 3u);

  for (int limite : {1, 2, 3, 50}) {
    SCOPED_TRACE("p_limite " + std::to_string(limite));
    Json r = expediente(c, {{"p_limite", limite}});
    EXPECT_EQ(r["cliente"], leerTabla("clientes", {{"select", "*"}, {"empresa_id", "eq." + e.id}, {"id", "eq." + std::to_string(c)}})[0]);
    EXPECT_EQ(r["disposiciones"], leerTabla("disposiciones", {{"select", "*"},
                                                              {"empresa_id", "eq." + e.id},
                                                              {"cliente_id", "eq." + std::to_string(c)},
                                                              {"order", "fecha.asc,id.asc"}}));
    for (const auto& [clave, todas] : {std::pair{std::string("pagos"), pagos}, std::pair{std::string("movimientos"), movimientos}}) {
      SCOPED_TRACE(clave);
      EXPECT_EQ(r[clave].size(), std::min<size_t>(limite, todas.size()));
      Json juntas = r[clave];
      Json antes = r[clave + "_antes"];
      for (int vueltas = 0; !antes.is_null() && vueltas < 20; ++vueltas) {
        Json otra = expediente(c, {{"p_limite", limite}, {"p_" + clave + "_antes", antes}});
        EXPECT_FALSE(otra.contains("cliente"));  // older rows only
        ASSERT_LE(otra[clave].size(), static_cast<size_t>(limite));
        for (const auto& f : otra[clave]) juntas.push_back(f);
        antes = otra[clave + "_antes"];
      }
      EXPECT_TRUE(antes.is_null());
      EXPECT_EQ(juntas, todas);
    }
  }
}

// The figures sent with the first page equal the core's rules run over the whole file as its
// four table reads give it (what the interface computed before the file came in pages), for a
// client with a long history: misses by hand and by the close, payments below the minimum, a second cycle after
// the bureau, delivery payments that cover the first collection and apart (one this period),
// an adjustment, a credit cancelled after payments were shared to it, a corrected record.
TEST_F(Expediente, LasCifrasDeLaPrimeraPaginaSonLasDeTodoElHistorial) {
  long long c = alta("Flor Cifras", credito(20000, {{"pago_minimo", 150}}));
  std::string dia = "2026-01-11";
  for (int k = 0; k < 40; ++k, dia = nucleo::sumarDias(dia, 7)) {
    if (k % 6 == 4) continue;  // left to the close: an automatic miss
    if (k % 5 == 3) cobrar(c, "Falta", 0, dia + " 12:00");
    else cobrar(c, "Pago", k % 7 == 2 ? 123 : (k % 4 == 1 ? 99 : 150), dia + " 12:00");
    if (k % 6 == 5) cerrar(nucleo::sumarDias(dia, 5) + " 21:30");
  }
  cerrar(nucleo::sumarDias(dia, -2) + " 21:30");
  llamar("clientes_mandar_a_buro", {{"p_cliente", c}}, nucleo::sumarDias(dia, -1) + " 10:00");
  cobrar(c, "Pago", 80, dia + " 12:00");  // a payment while in the bureau
  // Back from the bureau: a new cycle, with a delivery payment that covers its first collection.
  const std::string ciclo = nucleo::sumarDias(dia, 1);
  llamar("clientes_disposicion_con_abono",
         {{"p_cliente", c}, {"p_credito", credito(3000, {{"fecha", ciclo}, {"pago_minimo", 150}})}, {"p_deuda_buro", "sumar"},
          {"p_abono", {{"monto", 200}, {"forma_pago", "Efectivo"}, {"cubre_primer_cobro", true}}}},
         ciclo + " 10:00");
  dia = nucleo::sumarDias(dia, 14);
  for (int k = 0; k < 12; ++k, dia = nucleo::sumarDias(dia, 7)) cobrar(c, k % 4 == 3 ? "Falta" : "Pago", k % 4 == 3 ? 0 : 175, dia + " 12:00");
  // A second credit with extra money apart; payments are shared to it; then it is cancelled.
  const std::string segundo = nucleo::sumarDias(dia, -6);
  llamar("clientes_disposicion_con_abono",
         {{"p_cliente", c}, {"p_credito", credito(900, {{"fecha", segundo}})},
          {"p_abono", {{"monto", 60}, {"forma_pago", "Efectivo"}, {"cubre_primer_cobro", false}}}},
         segundo + " 10:00");
  cobrar(c, "Pago", 300, dia + " 12:00");
  const long long cancelado =
      fila("SELECT id FROM disposiciones WHERE empresa_id = ? AND cliente_id = ? ORDER BY id DESC", {e.id, c})["id"];
  llamar("clientes_cancelar_credito", {{"p_cliente", c}, {"p_disposicion", cancelado}, {"p_motivo", "Lo devolvió"}},
         nucleo::sumarDias(dia, 1) + " 10:00");
  llamar("clientes_ajustar_saldo", {{"p_cliente", c}, {"p_importe", -101}, {"p_motivo", "Bonificación"}, {"p_categoria", "Bonificación"}},
         nucleo::sumarDias(dia, 1) + " 11:00");
  dia = nucleo::sumarDias(dia, 7);
  cobrar(c, "Pago", 150, dia + " 12:00");
  // A corrected record among the latest, which the rating shows whole.
  const long long corregido =
      fila("SELECT id FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND fecha = ?", {e.id, c, dia})["id"];
  Json sim = llamar("historial_preparar", {{"p_pago", corregido}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", 120}},
                    dia + " 13:00");
  llamar("historial_guardar", {{"p_pago", corregido}, {"p_accion", "corregir"}, {"p_estado", "Pago"}, {"p_monto", 120},
                               {"p_motivo", "Tecleó mal"}, {"p_revision", sim["revision"]}},
         dia + " 13:01");
  // This period's delivery payment apart, on a third credit.
  const std::string hoy = nucleo::sumarDias(dia, 2);
  llamar("clientes_disposicion_con_abono",
         {{"p_cliente", c}, {"p_credito", credito(500, {{"fecha", hoy}})},
          {"p_abono", {{"monto", 45}, {"forma_pago", "Efectivo"}, {"cubre_primer_cobro", false}}}},
         hoy + " 10:00");

  // The whole file as the four table reads answer it, read by the core's row readers.
  const std::string id = std::to_string(c);
  const Json cliente = leerTabla("clientes", {{"select", "*"}, {"empresa_id", "eq." + e.id}, {"id", "eq." + id}})[0];
  const Json creditos = leerTabla("disposiciones", {{"select", "*"}, {"empresa_id", "eq." + e.id}, {"cliente_id", "eq." + id},
                                                    {"order", "fecha.asc,id.asc"}});
  const Json pagos = completa("pagos", "*,asignaciones_abono(disposicion_id,monto)", c);
  const Json movimientos = completa("movimientos_cuenta", "id,fecha,tipo,monto,naturaleza,afecta_caja,motivo,capturado_por", c);
  ASSERT_GE(pagos.size(), 55u);
  const auto todo = nucleo::expedienteDeFilas(cliente.get<nucleo::FilaDe<nucleo::Cliente>>(),
                                              creditos.get<nucleo::Filas<nucleo::FilaDe<nucleo::Disposicion>>>(),
                                              pagos.get<nucleo::Filas<nucleo::FilaDe<nucleo::PagoConAsignaciones>>>(),
                                              movimientos.get<nucleo::Filas<nucleo::FilaDe<nucleo::MovimientoCuenta>>>());

  // Today as the business's, and the ratings counted up to another day the caller names.
  for (const std::string& hasta : {hoy, nucleo::sumarDias(hoy, -30)}) {
    SCOPED_TRACE("p_hoy " + hasta);
    const Json r = llamar("clientes_expediente", {{"p_cliente", c}, {"p_hoy", hasta}, {"p_limite", 5}}, hoy + " 12:00");
    const Json esperadas = nucleo::figurasDelExpediente(todo, hasta, hoy, libro::cargarNegocio(*s.servicio->base().tomar(), e.id).periodo);
    EXPECT_EQ(r["figuras"].dump(), esperadas.dump());
  }
  // The history covers what it claims: both cycles rated, misses and cents counted, money
  // to the cancelled credit left out, the adjustment and this period's delivery payment shown.
  const Json f = llamar("clientes_expediente", {{"p_cliente", c}, {"p_con_pagos", false}}, hoy + " 12:00")["figuras"];
  EXPECT_FALSE(f["calificaciones"]["anterior"].is_null());
  ASSERT_GE(f["calificaciones"]["ultimos"].size(), 10u);
  for (const auto& u : f["calificaciones"]["ultimos"]) EXPECT_EQ(u["capturadoPor"], "dueno");  // whole records
  EXPECT_EQ(f["calificaciones"]["ultimos"][0]["motivoCorreccion"], "Tecleó mal");
  EXPECT_GT(f["indicadores"]["faltas"].get<int>(), 10);
  EXPECT_DOUBLE_EQ(f["indicadores"]["ajustesYDescuentos"].get<double>(), 101);
  bool conCancelado = false;
  for (const auto& p : todo.pagos) conCancelado = conCancelado || p.montoCancelado > 0;
  EXPECT_TRUE(conCancelado);
  ASSERT_EQ(f["abonos"].size(), 1u);
  EXPECT_DOUBLE_EQ(f["abonos"][0]["monto"].get<double>(), 45);
  // Each record's period breakdown (the movement dialog's) equals the rule over the whole file;
  // the periods holding money apart have one.
  const auto negocio = libro::cargarNegocio(*s.servicio->base().tomar(), e.id);
  int conDesglose = 0;
  for (const auto& p : todo.pagos) {
    SCOPED_TRACE("registro " + std::to_string(p.id));
    const Json d = llamar("clientes_expediente", {{"p_cliente", c}, {"p_desglose", p.id}}, hoy + " 12:00");
    EXPECT_EQ(d["nombre"], "Flor Cifras");
    const auto esperado = nucleo::desglosePeriodo(todo.pagos, p.id, negocio.diaCobro, negocio.periodo);
    EXPECT_EQ(d["desglose"].dump(), esperado ? Json(*esperado).dump() : Json().dump());
    conDesglose += !d["desglose"].is_null();
  }
  EXPECT_GE(conDesglose, 4);
  EXPECT_EQ(rechazo("clientes_expediente", {{"p_cliente", c}, {"p_desglose", 987654}}, hoy + " 12:00"), "El registro ya no existe.");
  // Asked without the latest records, the first page has none of them.
  EXPECT_FALSE(llamar("clientes_expediente", {{"p_cliente", c}, {"p_con_pagos", false}}, hoy + " 12:00").contains("pagos"));
}

TEST_F(Expediente, RechazosDeLaLectura) {
  long long c = alta("Joel Rechazos", credito(1000));
  EXPECT_EQ(rechazo("clientes_expediente", {{"p_cliente", 987654}}, "2026-01-06 10:00"), "El cliente ya no existe.");
  EXPECT_EQ(rechazo("clientes_expediente", {{"p_cliente", c}, {"p_pagos_antes", {{"fecha", "2026-02-30"}, {"id", 3}}}},
                    "2026-01-06 10:00"),
            "La página pedida del expediente no es válida.");
  EXPECT_EQ(rechazo("clientes_expediente", {{"p_cliente", c}, {"p_movimientos_antes", {{"fecha", "2026-02-01"}, {"id", "3)"}}}},
                    "2026-01-06 10:00"),
            "La página pedida del expediente no es válida.");
  // Another business's member reads nothing of this one.
  auto otra = crearEmpresaDePrueba(*s.servicio, "Otra Empresa", {});
  nube::Contexto ajeno = contextoDe(*s.servicio, otra.adminId);
  EXPECT_EQ(rechazo("clientes_expediente", {{"p_cliente", c}}, "2026-01-06 10:00", &ajeno), nube::NO_PERTENECES);
  // The cashier, a member, reads the file.
  EXPECT_EQ(expediente(c, Json::object(), &cajero)["cliente"]["nombre"], "Joel Rechazos");
}

}  // namespace prueba
