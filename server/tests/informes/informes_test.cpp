// The dashboard, the weekly report and the late list on a small business followed week by
// week and on the demo business: every figure matches a sum made again over the stored
// rows, and the three procedures agree with each other.
#include "../libro/escenario.hpp"
#include "rpc/registro.hpp"
#include "suma.hpp"

#include <cmath>

namespace prueba {
namespace {

long long cts(const Json& v) { return std::llround(v.get<double>() * 100); }

// Checks every figure of the three procedures against the rows, for the period holding `fecha`.
void comprobarContraFilas(nube::datos::Conexion& db, const std::string& empresa, const Json& resumen,
                          const Json& semana, const Json& lista) {
  const auto l = suma::Libro::leer(db, empresa);
  const auto& s = resumen["semana"];
  const std::string desde = s["desde"], hasta = s["hasta"], fecha = s["fecha_cobro"];
  const bool actual = s["es_actual"];
  SCOPED_TRACE("cobro " + fecha);
  const auto esperado = l.semana(fecha, actual);
  EXPECT_EQ(cts(s["cobrado"]), l.recibido(desde, hasta));
  EXPECT_EQ(cts(s["esperado"]), esperado.esperado);
  EXPECT_EQ(s["clientes"], esperado.clientes);
  EXPECT_EQ(s["pagaron"], esperado.pagaron);
  EXPECT_EQ(s["faltas"], esperado.faltas);
  EXPECT_EQ(s["pendientes"], esperado.pendientes);
  long long porDias = 0;
  for (const auto& d : resumen["dias"]) {
    EXPECT_EQ(cts(d["cobrado"]), l.recibido(d["fecha"], d["fecha"])) << d["fecha"];
    porDias += cts(d["cobrado"]);
  }
  EXPECT_EQ(porDias, l.recibido(desde, hasta));
  // The twelve weeks end with this one and each adds up on its own.
  ASSERT_EQ(resumen["semanas"].size(), 12u);
  EXPECT_EQ(resumen["semanas"].back()["fecha"], fecha);
  EXPECT_EQ(cts(resumen["semanas"].back()["esperado"]), esperado.esperado);
  EXPECT_EQ(cts(resumen["semanas"].back()["cobrado"]), l.recibido(desde, hasta));
  for (const auto& w : resumen["semanas"]) {
    const std::string f = w["fecha"];
    const bool estaActual = f == fecha && actual;
    const auto x = l.semana(f, estaActual);
    EXPECT_EQ(cts(w["esperado"]), x.esperado) << f;
    EXPECT_EQ(w["estimados"], x.estimados) << f;
  }
  long long meses = 0;
  for (const auto& m : resumen["meses"]) meses += cts(m["cobrado"]);
  const std::string primerMes = resumen["meses"].front()["mes"];
  EXPECT_EQ(meses, l.recibido(primerMes + "-01", hasta.substr(0, 7) + "-31"));

  // The week says the same as the dashboard.
  EXPECT_EQ(semana["fecha"], fecha);
  EXPECT_EQ(semana["cobrado"], s["cobrado"]);
  EXPECT_EQ(semana["esperado"], s["esperado"]);
  EXPECT_EQ(semana["pagaron"], s["pagaron"]);
  EXPECT_EQ(semana["faltas"], s["faltas"]);
  EXPECT_EQ(semana["pendientes"], s["pendientes"]);
  EXPECT_EQ(semana["bajo_minimo"], esperado.bajoMinimo);
  EXPECT_EQ(cts(semana["mora"]), esperado.mora);
  const auto [cayeron, alCorriente] = l.cambios(fecha);
  EXPECT_EQ(semana["cayeron"], cayeron);
  EXPECT_EQ(semana["al_corriente"], alCorriente);
  std::map<std::string, int> porEstado;
  for (const auto& f : semana["filas"]) ++porEstado[f["estado"].get<std::string>()];
  EXPECT_EQ(porEstado["Pago"], esperado.pagaron);
  EXPECT_EQ(porEstado["Falta"], esperado.faltas);
  EXPECT_EQ(porEstado["Pendiente"], esperado.pendientes);
  long long porForma = 0;
  for (const auto& f : semana["por_forma"]) porForma += cts(f["monto"]);
  EXPECT_EQ(porForma, l.recibido(desde, hasta));

  // The late list holds exactly the clients whose calendar ends in misses.
  const auto atrasados = l.atrasados();
  std::map<long long, Json> enLista;
  for (const auto& c : lista["clientes"]) enLista[c["id"]] = c;
  EXPECT_EQ(enLista.size(), atrasados.size());
  for (const auto& [id, a] : atrasados) {
    ASSERT_TRUE(enLista.count(id)) << "cliente " << id;
    EXPECT_EQ(enLista[id]["semanas"], a.semanas) << "cliente " << id;
    EXPECT_EQ(cts(enLista[id]["atraso"]), a.atraso) << "cliente " << id;
    EXPECT_EQ(cts(enLista[id]["saldo"]), l.clientes.at(id).saldo);
  }
  // The dashboard's risk list is the same clients.
  if (resumen.contains("cartera")) {
    std::set<long long> riesgo;
    for (const auto& r : resumen["riesgo"]) riesgo.insert(r["id"].get<long long>());
    std::set<long long> late;
    for (const auto& [id, a] : atrasados) late.insert(id);
    EXPECT_EQ(riesgo, late);
    long long activos = 0;
    for (const auto& [id, c] : l.clientes)
      if (c.estado == "Activo" && c.saldo > 0) activos += c.saldo;
    EXPECT_EQ(cts(resumen["cartera"]["saldo_activos"]), activos);
  }
}

class Informes : public Libro {
 protected:
  Json resumen(const std::string& cuando, Json p = Json::object(), const nube::Contexto* quien = nullptr) {
    return llamar("dashboard_resumen", p, cuando, quien);
  }
  Json semana(const std::string& cuando, Json p = Json::object()) { return llamar("informes_semana", p, cuando); }
  Json lista(const std::string& cuando, const nube::Contexto* quien = nullptr) {
    return llamar("atrasados_lista", Json::object(), cuando, quien);
  }
  Json anotar(long long cliente, const std::string& tipo, Json nota, const std::string& cuando, Json extra = {}) {
    Json p{{"p_cliente", cliente}, {"p_cobro", ""}, {"p_tipo", tipo}, {"p_nota", nota}, {"p_compromiso", nullptr}};
    if (extra.is_object()) p.update(extra);
    return llamar("gestion_cobro_anotar", p, cuando);
  }
  void comprobar(const std::string& cuando) {
    auto r = resumen(cuando);
    auto w = semana(cuando);
    auto l = lista(cuando);
    auto db = s.servicio->base().tomar();
    comprobarContraFilas(*db, e.id, r, w, l);
  }

  // Four weekly clients with a minimum of 250 and one without, collected on Sundays:
  // A pays then misses twice, B (no minimum) pays 300 and 200 and is still pending on the
  // 25th, C misses once and catches up, D falls behind on the 25th, E starts late and misses.
  void historia() {
    auto cred = [](double minimo, const std::string& fecha = "2026-01-05") {
      return credito(1000, {{"pago_minimo", minimo}, {"fecha", fecha}});
    };
    a = alta("Ana Atrasada", cred(250));
    b = alta("Beto Sin Mínimo", cred(0));
    c = alta("Carla Cumplida", cred(250));
    d = alta("Dario Nuevo Atraso", cred(250));
    cobrar(a, "Pago", 250, "2026-01-11 12:00");
    cobrar(b, "Pago", 300, "2026-01-11 12:00");
    cobrar(c, "Pago", 250, "2026-01-11 12:00");
    cobrar(d, "Pago", 250, "2026-01-11 12:00");
    cerrar("2026-01-16 08:00");
    cobrar(a, "Falta", 0, "2026-01-18 12:00");
    cobrar(b, "Pago", 200, "2026-01-18 12:00");
    cobrar(c, "Falta", 0, "2026-01-18 12:00");
    cobrar(d, "Pago", 250, "2026-01-18 12:00");
    e2 = llamar("clientes_crear", {{"p_datos", {{"nombre", "Elena Recién"}}}, {"p_credito", cred(200, "2026-01-19")}},
                "2026-01-19 10:00")["cliente_id"];
    cerrar("2026-01-23 08:00");
    cobrar(a, "Falta", 0, "2026-01-25 12:00");
    cobrar(c, "Pago", 250, "2026-01-25 12:00");
    cobrar(d, "Falta", 0, "2026-01-25 12:00");
    cobrar(e2, "Falta", 0, "2026-01-25 12:00");
  }
  long long a = 0, b = 0, c = 0, d = 0, e2 = 0;
};

// The worked example: each figure by hand, then the same against the rows.
TEST_F(Informes, SemanaEnCursoCifraPorCifra) {
  historia();
  const std::string lunes = "2026-01-26 10:00";
  auto r = resumen(lunes);
  ASSERT_EQ(r["semana"]["fecha_cobro"], "2026-01-25") << r["semana"].dump();
  EXPECT_TRUE(r["semana"]["es_actual"].get<bool>());
  // 250 (A) + 250 (B: median of 300 and 200) + 250 (C) + 250 (D) + 200 (E).
  EXPECT_DOUBLE_EQ(r["semana"]["esperado"].get<double>(), 1200);
  EXPECT_DOUBLE_EQ(r["semana"]["cobrado"].get<double>(), 250);
  EXPECT_EQ(r["semana"]["clientes"], 5);
  EXPECT_EQ(r["semana"]["pagaron"], 1);
  EXPECT_EQ(r["semana"]["faltas"], 3);
  EXPECT_EQ(r["semana"]["pendientes"], 1);
  EXPECT_EQ(r["semanas"].back()["estimados"], 1);
  EXPECT_TRUE(r["vista_completa"].get<bool>());
  ASSERT_TRUE(r.contains("cartera"));

  auto w = semana(lunes);
  EXPECT_TRUE(w["abierta"].get<bool>());
  // Each row says how, when and by whom it was taken.
  for (const auto& f : w["filas"])
    if (f["cliente_id"] == c) {
      EXPECT_EQ(f["estado"], "Pago");
      EXPECT_EQ(f["forma"], "Efectivo");
      EXPECT_EQ(f["cobro_por"], "dueno");
      EXPECT_EQ(f["recibido"], "2026-01-25");
      EXPECT_DOUBLE_EQ(f["monto"].get<double>(), 250);
    } else if (f["cliente_id"] == b) {
      EXPECT_EQ(f["estado"], "Pendiente");
      EXPECT_EQ(f["recibido"], nullptr);
    }
  EXPECT_EQ(w["cayeron"], 2);       // D after a payment, E with no record before
  EXPECT_EQ(w["al_corriente"], 1);  // C
  auto l = lista(lunes);
  std::map<long long, int> semanas;
  for (const auto& x : l["clientes"]) semanas[x["id"]] = x["semanas"];
  EXPECT_EQ(semanas, (std::map<long long, int>{{a, 2}, {d, 1}, {e2, 1}}));
  for (const auto& x : l["clientes"])
    if (x["id"] == a) EXPECT_DOUBLE_EQ(x["atraso"].get<double>(), 500);
  EXPECT_EQ(l["cayeron"], 2);
  EXPECT_EQ(l["al_corriente"], 1);
  // The weekly management, open from Monday: B without a record, and the misses by hand.
  const auto& g = l["gestion_cobro"];
  EXPECT_TRUE(g["abierta"].get<bool>());
  EXPECT_EQ(g["cobro"], "2026-01-25");
  std::map<long long, Json> pendientes;
  for (const auto& x : g["clientes"]) pendientes[x["id"]] = x["estado_cobro"];
  EXPECT_EQ(pendientes, (std::map<long long, Json>{{a, "Falta"}, {b, nullptr}, {d, "Falta"}, {e2, "Falta"}}));
  comprobar(lunes);
  comprobar("2026-01-20 10:00");  // a closed week, seen from the next one
  EXPECT_EQ(resumen(lunes, {{"p_fecha", "2026-01-18"}})["semana"]["es_actual"], false);
  auto pasada = resumen(lunes, {{"p_fecha", "2026-01-18"}});
  // B had no minimum: its one earlier instalment (300) stands for it.
  EXPECT_DOUBLE_EQ(pasada["semana"]["esperado"].get<double>(), 1050);
  EXPECT_EQ(pasada["semana"]["pendientes"], 0);
}

// After the close the week is no longer open, its pending client got an automatic miss
// that the management leaves out, and the chart counts the late clients of each week.
TEST_F(Informes, DespuesDelCierre) {
  historia();
  cerrar("2026-01-30 08:00");
  const std::string despues = "2026-01-30 10:00";
  auto w = semana(despues, {{"p_fecha", "2026-01-25"}});
  EXPECT_FALSE(w["abierta"].get<bool>());
  EXPECT_EQ(w["pendientes"], 0);
  EXPECT_EQ(w["faltas"], 4);
  auto l = lista(despues);
  EXPECT_EQ(l["cobro_cerrado"], "2026-01-25");
  ASSERT_EQ(l["semanas_grafica"].size(), 12u);
  EXPECT_EQ(l["semanas_grafica"].back(), (Json{{"fecha", "2026-01-25"}, {"clientes", 4}}));
  EXPECT_EQ(l["semanas_grafica"][10], (Json{{"fecha", "2026-01-18"}, {"clientes", 2}}));
  EXPECT_FALSE(l["gestion_cobro"]["abierta"].get<bool>());  // Friday: before this week's collection
  EXPECT_TRUE(l["gestion_cobro"]["clientes"].empty());
  comprobar(despues);
  // A past record changed behind the reports' back (voided, then its amount and form
  // changed): the money per day and the closed weeks kept in memory follow the rows.
  auto db = s.servicio->base().tomar();
  db->ejecutar("UPDATE pagos SET anulado_en = '2026-01-30T16:00:00Z' WHERE empresa_id = ? AND cliente_id = ? AND fecha = "
               "'2026-01-11'",
               {e.id, b});
  comprobar(despues);
  db->ejecutar("UPDATE pagos SET anulado_en = NULL, monto_abonado = 12345, forma_pago = 'Transferencia' WHERE "
               "empresa_id = ? AND cliente_id = ? AND fecha = '2026-01-11'",
               {e.id, b});
  comprobar(despues);
  auto r = resumen(despues, {{"p_fecha", "2026-01-18"}});
  // B's one instalment before the 18th is now 123.45.
  EXPECT_DOUBLE_EQ(r["semana"]["esperado"].get<double>(), 873.45);
}

// A note shows at once in the late list; calls, visits and messages attend the client for
// today, a note alone does not; a repeated request writes once; refusals in Spanish.
TEST_F(Informes, GestionesAnotadas) {
  historia();
  const std::string lunes = "2026-01-26 10:00";
  Json p{{"p_solicitud", nube::uuidNuevo()}, {"p_cliente", a}, {"p_cobro", "2026-01-25"}, {"p_tipo", "Nota"},
         {"p_nota", "  Dice que paga el viernes  "}, {"p_compromiso", "2026-01-30"}};
  llamar("gestion_cobro_anotar", p, lunes);
  auto buscar = [&](const Json& lista, long long id) {
    for (const auto& x : lista["clientes"])
      if (x["id"] == id) return x;
    return Json();
  };
  auto x = buscar(lista(lunes), a);
  EXPECT_EQ(x["gestion"], (Json{{"tipo", "Nota"}, {"fecha", "2026-01-26"}, {"usuario", "dueno"},
                                {"nota", "Dice que paga el viernes"}, {"compromiso", "2026-01-30"}}));
  EXPECT_FALSE(x["atendido_hoy"].get<bool>());
  anotar(a, "Llamada", nullptr, lunes);
  x = buscar(lista(lunes), a);
  EXPECT_EQ(x["gestion"]["tipo"], "Llamada");
  EXPECT_TRUE(x["atendido_hoy"].get<bool>());
  EXPECT_FALSE(buscar(lista("2026-01-27 10:00"), a)["atendido_hoy"].get<bool>());

  struct Caso {
    Json cambios;
    std::string rechazo;
  } casos[] = {
      {{{"p_tipo", "Correo"}}, "Tipo de gestión no válido."},
      {{{"p_tipo", "Nota"}, {"p_nota", "   "}}, "Escribe la nota."},
      {{{"p_nota", std::string(301, 'a')}}, "La nota admite hasta 300 letras."},
      {{{"p_compromiso", "2026-01-25"}}, "La fecha de la promesa debe ser hoy o después."},
      {{{"p_compromiso", "mañana"}}, "La fecha de la promesa debe ser hoy o después."},
      {{{"p_cliente", 9999}}, "El cliente ya no existe."},
  };
  for (const auto& k : casos) {
    Json q{{"p_cliente", a}, {"p_cobro", ""}, {"p_tipo", "Visita"}, {"p_nota", nullptr}, {"p_compromiso", nullptr}};
    q.update(k.cambios);
    EXPECT_EQ(rechazo("gestion_cobro_anotar", q, lunes), k.rechazo) << k.cambios.dump();
  }
  // 300 letters with accents are still 300.
  std::string acentos;
  for (int i = 0; i < 300; ++i) acentos += "á";
  EXPECT_EQ(rechazo("gestion_cobro_anotar", {{"p_cliente", a}, {"p_tipo", "Visita"}, {"p_nota", acentos}}, lunes), "");
  // A cashier without the key is refused.
  EXPECT_NE(rechazo("gestion_cobro_anotar", {{"p_cliente", a}, {"p_tipo", "Visita"}}, lunes, &cajero), "");

  // Through the registry, a repeated request identifier writes once and answers the same.
  const auto antes = fila("SELECT COUNT(*) AS n FROM gestiones WHERE empresa_id = ?", {e.id})["n"].get<long long>();
  Json q{{"p_empresa", e.id}, {"p_solicitud", nube::uuidNuevo()}, {"p_cliente", b}, {"p_cobro", ""},
         {"p_tipo", "Visita"}, {"p_nota", nullptr}, {"p_compromiso", nullptr}};
  auto db = s.servicio->base().tomar();
  const Json r1 = nube::ejecutarProcedimiento(*db, admin, s.servicio->ajustes(), "gestion_cobro_anotar", q);
  const Json r2 = nube::ejecutarProcedimiento(*db, admin, s.servicio->ajustes(), "gestion_cobro_anotar", q);
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(fila("SELECT COUNT(*) AS n FROM gestiones WHERE empresa_id = ?", {e.id})["n"].get<long long>(), antes + 1);
}

// A cashier without the full view: no portfolio, empty lists, only its own income today.
// The late clients as the lists answer them, key by key and value by value (the rows are the
// core's late-client record): a client with a follow-up and one with none, the weekly
// management's rows with and without a record at the collection date.
TEST_F(Informes, ClientesAtrasadosTalComoSeResponden) {
  historia();
  const std::string lunes = "2026-01-26 10:00";
  llamar("gestion_cobro_anotar",
         {{"p_solicitud", nube::uuidNuevo()}, {"p_cliente", a}, {"p_cobro", "2026-01-25"}, {"p_tipo", "Llamada"},
          {"p_nota", "Paga el viernes"}, {"p_compromiso", "2026-01-30"}},
         lunes);
  anotar(d, "Visita", nullptr, lunes);
  const std::map<long long, std::string> nombres{{a, "A"}, {b, "B"}, {c, "C"}, {d, "D"}, {e2, "E"}};
  auto conNombres = [&](Json filas) {
    for (auto& f : filas) f["id"] = nombres.at(f["id"].get<long long>());
    return filas;
  };
  const Json l = lista(lunes);
  // Both texts as the lists answered before their rows were the core's record.
  // Compared as text: a whole number turned from 500.0 into 500 is a change too.
  EXPECT_EQ(conNombres(l["clientes"]).dump(), Json::parse(R"([{"atendido_hoy":true,"atraso":500.0,"direccion":null,"frecuencia":"Semanal","gestion":{"compromiso":"2026-01-30","fecha":"2026-01-26","nota":"Paga el viernes","tipo":"Llamada","usuario":"dueno"},"id":"A","nombre":"Ana Atrasada","saldo":750.0,"semanas":2,"telefono":null,"ultimo_pago":"2026-01-11","ultimo_pago_monto":250.0},{"atendido_hoy":true,"atraso":250.0,"direccion":null,"frecuencia":"Semanal","gestion":{"compromiso":null,"fecha":"2026-01-26","nota":null,"tipo":"Visita","usuario":"dueno"},"id":"D","nombre":"Dario Nuevo Atraso","saldo":500.0,"semanas":1,"telefono":null,"ultimo_pago":"2026-01-18","ultimo_pago_monto":250.0},{"atendido_hoy":false,"atraso":200.0,"direccion":null,"frecuencia":"Semanal","gestion":null,"id":"E","nombre":"Elena Recién","saldo":1000.0,"semanas":1,"telefono":null,"ultimo_pago":null,"ultimo_pago_monto":0.0}])").dump());
  EXPECT_EQ(conNombres(l["gestion_cobro"]["clientes"]).dump(), Json::parse(R"([{"atendido_hoy":true,"atraso":500.0,"direccion":null,"estado_cobro":"Falta","fecha_cobro":"2026-01-25","frecuencia":"Semanal","gestion":{"compromiso":"2026-01-30","fecha":"2026-01-26","nota":"Paga el viernes","tipo":"Llamada","usuario":"dueno"},"id":"A","nombre":"Ana Atrasada","saldo":750.0,"semanas":2,"telefono":null,"ultimo_pago":"2026-01-11","ultimo_pago_monto":250.0},{"atendido_hoy":false,"atraso":0.0,"direccion":null,"estado_cobro":null,"fecha_cobro":"2026-01-25","frecuencia":"Semanal","gestion":null,"id":"B","nombre":"Beto Sin Mínimo","saldo":500.0,"semanas":0,"telefono":null,"ultimo_pago":"2026-01-18","ultimo_pago_monto":200.0},{"atendido_hoy":true,"atraso":250.0,"direccion":null,"estado_cobro":"Falta","fecha_cobro":"2026-01-25","frecuencia":"Semanal","gestion":{"compromiso":null,"fecha":"2026-01-26","nota":null,"tipo":"Visita","usuario":"dueno"},"id":"D","nombre":"Dario Nuevo Atraso","saldo":500.0,"semanas":1,"telefono":null,"ultimo_pago":"2026-01-18","ultimo_pago_monto":250.0},{"atendido_hoy":false,"atraso":200.0,"direccion":null,"estado_cobro":"Falta","fecha_cobro":"2026-01-25","frecuencia":"Semanal","gestion":null,"id":"E","nombre":"Elena Recién","saldo":1000.0,"semanas":1,"telefono":null,"ultimo_pago":null,"ultimo_pago_monto":0.0}])").dump());
  // The same keys, not only equal values: nothing added, nothing left out.
  for (const auto* filas : {&l["clientes"], &l["gestion_cobro"]["clientes"]})
    for (const auto& f : *filas) EXPECT_EQ(f.size(), filas == &l["clientes"] ? 12u : 14u) << f.dump();
}

TEST_F(Informes, VistaLimitada) {
  historia();
  const std::string lunes = "2026-01-26 12:00";
  auto r = resumen(lunes, Json::object(), &cajero);
  EXPECT_FALSE(r["vista_completa"].get<bool>());
  EXPECT_FALSE(r.contains("cartera"));
  EXPECT_TRUE(r["riesgo"].empty());
  EXPECT_TRUE(r["mayores"].empty());
  EXPECT_TRUE(r["pausas"].empty());
  EXPECT_EQ(r["semana"]["clientes"], 5);
  auto l = lista(lunes, &cajero);
  EXPECT_FALSE(l["vista_completa"].get<bool>());
  EXPECT_FALSE(l["es_admin"].get<bool>());
  EXPECT_EQ(resumen(lunes, Json::object(), &cajero)["turno"], (Json{{"cobrado", 0}, {"movimientos", 0}, {"desde", nullptr}}));
  // The cashier's own collection: in its day and in its open shift; the owner sees it in
  // the business's day, and the owner's shift stays as it was.
  const Json turnoDelDueno = resumen(lunes)["turno"];
  Json pc = llamar("cobranza_preparar", {{"p_cliente", b}, {"p_estado", "Pago"}}, "2026-01-26 12:30", &cajero);
  ASSERT_TRUE(pc.contains("revision")) << pc.dump();
  llamar("cobranza_registrar",
         {{"p_cliente", b}, {"p_estado", "Pago"}, {"p_revision", pc["revision"]}, {"p_monto", 100}, {"p_confirmar_menor", true},
          {"p_forma_pago", "Efectivo"}},
         "2026-01-26 12:30", &cajero);
  auto propio = resumen("2026-01-26 13:00", Json::object(), &cajero);
  EXPECT_DOUBLE_EQ(propio["hoy"]["total"].get<double>(), 100);
  EXPECT_DOUBLE_EQ(propio["turno"]["cobrado"].get<double>(), 100);
  EXPECT_EQ(propio["turno"]["movimientos"], 1);
  EXPECT_DOUBLE_EQ(resumen("2026-01-26 13:00")["hoy"]["total"].get<double>(), 100);
  EXPECT_EQ(resumen("2026-01-26 13:00")["turno"], turnoDelDueno);
  EXPECT_TRUE(propio["turno"]["desde"].is_string());
}

// A computation past its budget answers the code the dashboard words for itself.
TEST(InformesPresupuesto, CodigoDeTiempoAgotado) {
  ServicioDePrueba s(std::map<std::string, std::string>{{"limite_informes_filas", "20"}});
  ASSERT_TRUE(s.servicio->sembrarDemo());
  auto db = s.servicio->base().tomar();
  const std::string e = db->valor("SELECT id FROM empresas WHERE codigo = 'demo'").get<std::string>();
  const std::string admin = db->valor("SELECT user_id FROM miembros WHERE empresa_id = ? AND rol = 'administrador'", {e}).get<std::string>();
  try {
    nube::ejecutarProcedimiento(*db, contextoDe(*s.servicio, admin), s.servicio->ajustes(), "dashboard_resumen",
                                {{"p_empresa", e}});
    FAIL() << "sin tiempo agotado";
  } catch (const nube::ErrorServicio& x) {
    EXPECT_EQ(x.codigo, "57014");
  }
}

// The demo business: every figure of this week and of a past one against its rows, and
// the demo's follow-up notes in the late list.
TEST(InformesDemo, CifrasDeLaDemoContraSusFilas) {
  ServicioDePrueba s;
  ASSERT_TRUE(s.servicio->sembrarDemo());
  auto db = s.servicio->base().tomar();
  const std::string e = db->valor("SELECT id FROM empresas WHERE codigo = 'demo'").get<std::string>();
  const std::string admin = db->valor("SELECT user_id FROM miembros WHERE empresa_id = ? AND rol = 'administrador'", {e}).get<std::string>();
  const auto ctx = contextoDe(*s.servicio, admin);
  auto llamar = [&](const std::string& proc, Json p) {
    p["p_empresa"] = e;
    return nube::ejecutarProcedimiento(*db, ctx, s.servicio->ajustes(), proc, p);
  };
  auto l = llamar("atrasados_lista", Json::object());
  EXPECT_GT(l["clientes"].size(), 0u);
  int conGestion = 0;
  for (const auto& c : l["clientes"]) conGestion += c["gestion"].is_object();
  EXPECT_GT(conGestion, 0);
  EXPECT_GT(db->valor("SELECT COUNT(*) FROM gestiones WHERE empresa_id = ?", {e}).get<long long>(), 5);
  const std::vector<Json> fechas{Json(), Json(nucleo::sumarDias(l["hoy"].get<std::string>(), -21))};
  for (const Json& fecha : fechas) {
    Json p = fecha.is_null() ? Json::object() : Json{{"p_fecha", fecha}};
    if (!fecha.is_null()) {
      const auto pasada = llamar("dashboard_resumen", p)["semana"];
      EXPECT_GT(pasada["clientes"].get<int>(), 10);
      EXPECT_GT(pasada["cobrado"].get<double>(), 0);
    }
    comprobarContraFilas(*db, e, llamar("dashboard_resumen", p), llamar("informes_semana", p), l);
  }
}

}  // namespace
}  // namespace prueba
