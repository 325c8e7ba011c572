// The client file read in pages: the pages, walked to the oldest, give exactly the rows of
// the whole-file table reads, in their order; the first page holds no more than asked.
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
