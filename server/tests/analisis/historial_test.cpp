// The joint history as the service builds it: the same dates and cells the core rule gives
// over every record of the range, while reading only the page's records and those that can
// add a date; scoped to the caller's business.
#include "../libro/escenario.hpp"
#include "historial/calendario.hpp"

namespace prueba {
namespace {

class HistorialConjunto : public Libro {
 protected:
  Json conjunto(const Json& clientes, const Json& pagina, const nube::Contexto* quien = nullptr) {
    Json p{{"p_empresa", e.id}, {"p_desde", "2025-12-20"}, {"p_hasta", "2026-02-01"}, {"p_clientes", clientes},
           {"p_pagina", pagina}};
    auto db = s.servicio->base().tomar();
    return libro::llamarEn(*db, quien ? *quien : admin, s.servicio->ajustes(), "historiales_conjunto", p,
                           local("2026-01-30 10:00"));
  }
  // A record written as an import or an old version would leave it.
  void registro(long long id, long long cliente, const std::string& fecha, const std::string& estado,
                std::optional<std::string> recepcion = std::nullopt, bool entrega = false) {
    auto db = s.servicio->base().tomar();
    db->ejecutar("INSERT INTO pagos (empresa_id, id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, "
                 "abono_inicial, capturado_por, fecha_orden, secuencia) VALUES (?, ?, ?, ?, ?, ?, 30000, ?, 'ana', ?, ?)",
                 {e.id, id, cliente, fecha, recepcion ? Json(*recepcion) : Json(nullptr), estado, entrega ? 1 : 0, fecha, id});
  }
  // What the core rule gives over every record of the range, read here on its own.
  nucleo::CalendarioConjunto esperado(const std::vector<long long>& ids) {
    std::vector<nucleo::ClienteResumen> clientes;
    for (long long id : ids) {
      const Json c = cliente(id);
      nucleo::ClienteResumen r;
      r.id = id;
      r.frecuenciaPago = c["frecuencia_pago"];
      if (c["fecha_inicio_credito"].is_string()) r.fechaInicioCredito = c["fecha_inicio_credito"];
      if (c["proxima_fecha"].is_string()) r.proximaFecha = c["proxima_fecha"];
      if (c["cobros_pausados_hasta"].is_string()) r.cobrosPausadosHasta = c["cobros_pausados_hasta"];
      clientes.push_back(r);
    }
    std::vector<nucleo::PagoHistorial> pagos;
    auto db = s.servicio->base().tomar();
    for (const auto& f : db->consultar("SELECT * FROM pagos WHERE empresa_id = ? AND anulado_en IS NULL "
                                       "AND fecha >= '2025-12-14' AND fecha <= '2026-02-07'",
                                       {e.id})) {
      nucleo::PagoHistorial p;
      p.id = f.entero("id");
      p.clienteId = f.entero("cliente_id");
      p.fecha = f.texto("fecha");
      p.fechaRecepcion = f.textoOpcional("fecha_recepcion");
      p.estado = f.texto("estado");
      p.montoAbonado = f.entero("monto_abonado") / 100.0;
      p.abonoInicial = f.entero("abono_inicial") != 0;
      p.cubrePrimerCobro = f.entero("cubre_primer_cobro") != 0;
      p.bajoMinimo = f.entero("bajo_minimo") != 0;
      p.legado = f.entero("legado") != 0;
      p.capturadoPor = f.textoOpcional("capturado_por");
      p.corregidoEn = f.textoOpcional("corregido_en");
      pagos.push_back(p);
    }
    libro::Negocio n = libro::cargarNegocio(*db, e.id);
    return nucleo::calendarioConjunto(clientes, pagos, n.diaCobro, n.periodo, "2025-12-20", "2026-02-01", "2026-01-30");
  }
};

TEST_F(HistorialConjunto, DaLasFechasYCeldasDeTodosLeyendoSoloLoQueLasCambia) {
  const long long rosa = alta("Rosa Pérez", credito(2000, {{"pago_minimo", 250}}));
  const long long luis = alta("Luis Mora", credito(1000, {{"frecuencia_pago", "Quincenal"}}));
  const long long ana = alta("Ana Ruiz", credito(800));
  const long long fuera = alta("Beto Sol", credito(500));  // not among the filtered clients
  cobrar(rosa, "Pago", 250, "2026-01-11 10:00");
  cobrar(luis, "Pago", 100, "2026-01-11 11:00");
  cerrar("2026-01-22 22:00");  // misses for the collections left without a record
  registro(900001, luis, "2026-01-14", "Pagó");  // an imported record on a Wednesday: only Luis has that date
  // A delivery payment filed under a known date but received on Thursday Jan 1: its period's
  // collection is Sunday Dec 28, a date no plan has.
  registro(900002, ana, "2026-01-11", "Pago", "2026-01-01", true);
  registro(900003, fuera, "2026-01-15", "Pagó");  // a client left out: its date is not a column

  const Json filtrados{ana, luis, rosa};
  const Json r = conjunto(filtrados, Json{rosa});
  const auto todo = esperado({ana, luis, rosa});
  EXPECT_EQ(r["fechas"].get<std::vector<std::string>>(), todo.fechas);
  EXPECT_NE(std::find(todo.fechas.begin(), todo.fechas.end(), "2026-01-14"), todo.fechas.end());
  EXPECT_NE(std::find(todo.fechas.begin(), todo.fechas.end(), "2025-12-28"), todo.fechas.end());
  EXPECT_EQ(std::find(todo.fechas.begin(), todo.fechas.end(), "2026-01-15"), todo.fechas.end());

  // Only the page's client brings its cells, as the core rule shows them.
  ASSERT_EQ(r["filas"].size(), 1u);
  EXPECT_EQ(r["filas"][0]["clienteId"], rosa);
  const auto& cal = todo.porCliente.at(std::to_string(rosa));
  ASSERT_EQ(r["filas"][0]["celdas"].size(), cal.porFecha.size());
  for (const auto& celda : r["filas"][0]["celdas"]) {
    const auto& igual = cal.porFecha.at(celda["fecha"].get<std::string>());
    EXPECT_EQ(celda["estado"], igual.estado);
    EXPECT_EQ(celda["texto"], nucleo::textoCeldaHistorial(igual, true));
    EXPECT_EQ(celda["pagoId"], igual.pagoId ? Json(*igual.pagoId) : Json(nullptr));
  }
  EXPECT_EQ(cal.porFecha.at("2026-01-11").estado, "PAGO");
  EXPECT_EQ(cal.porFecha.at("2026-01-18").estado, "FALTA");

  // Every page of the same filter counts the same dates.
  const Json otra = conjunto(filtrados, Json{ana, luis});
  EXPECT_EQ(otra["fechas"], r["fechas"]);
  ASSERT_EQ(otra["filas"].size(), 2u);
  EXPECT_EQ(otra["filas"][0]["clienteId"], ana);
  EXPECT_EQ(otra["filas"][0]["celdas"][0]["fecha"], "2025-12-28");
  EXPECT_EQ(otra["filas"][0]["celdas"][0]["texto"], "$300 · Entrega");
}

TEST_F(HistorialConjunto, SoloClientesDeLaEmpresaDelQueLlama) {
  const long long id = alta("Ana Ruiz", credito(800));
  // A cashier reads it; folios of another business are simply not there.
  EXPECT_EQ(conjunto(Json{id, id + 99}, Json{id, id + 99}, &cajero)["filas"].size(), 1u);
  const auto otra = crearEmpresaDePrueba(*s.servicio, "Otro Negocio");
  const auto ajeno = contextoDe(*s.servicio, otra.adminId);
  try {
    conjunto(Json{id}, Json{id}, &ajeno);
    ADD_FAILURE() << "leyó otra empresa";
  } catch (const nube::ErrorServicio& x) {
    EXPECT_EQ(x.mensaje, "No perteneces a esta empresa o tu acceso está desactivado.");
  }
  try {
    conjunto(Json{"uno"}, Json::array());
    ADD_FAILURE() << "aceptó un folio que no es número";
  } catch (const nube::ErrorServicio& x) {
    EXPECT_EQ(x.mensaje, "Cada cliente debe ser un folio numérico.");
  }
}

}  // namespace
}  // namespace prueba
