// Backups read page by page and restored into a fresh business give back the same ledger,
// row for row; a restore that does not add up, or into a business with clients, changes
// nothing. Client imports check every row again and write all of it or nothing.
#include "../libro/escenario.hpp"
#include "importacion/cargav1.hpp"
#include "libro/dinero.hpp"
#include "respaldo/revision.hpp"
#include "respaldo/tablas.hpp"
#include "rpc/registro.hpp"

#include <algorithm>

namespace prueba {
namespace {

class Respaldo : public Libro {
 protected:
  Respaldo() : otra(crearEmpresaDePrueba(*s.servicio, "Préstamos Nuevos")) {
    adminOtra = contextoDe(*s.servicio, otra.adminId);
  }

  Json en(const EmpresaDePrueba& emp, const nube::Contexto& quien, const std::string& proc, Json p,
          const std::string& cuando = "2026-01-20 12:00") {
    p["p_empresa"] = emp.id;
    auto db = s.servicio->base().tomar();
    return libro::llamarEn(*db, quien, s.servicio->ajustes(), proc, p, local(cuando));
  }
  std::string rechazoEn(const EmpresaDePrueba& emp, const nube::Contexto& quien, const std::string& proc, Json p) {
    try {
      en(emp, quien, proc, std::move(p));
    } catch (const nube::ErrorServicio& x) {
      return x.mensaje;
    }
    return "";
  }

  // What the interface does: the summary, then each table page after page.
  Json sacarRespaldo(int limite) {
    Json resumen = en(e, admin, "respaldo_resumen", Json::object());
    Json tablas = Json::object();
    for (const auto& t : nucleo::tablasRespaldo()) {
      tablas[t] = Json::array();
      Json despues = nullptr;
      for (int paginas = 0;; ++paginas) {
        if (paginas >= 1000) throw std::runtime_error("el cursor no termina: " + t);
        Json pagina = en(e, admin, "respaldo_tabla", {{"p_tabla", t}, {"p_despues", despues}, {"p_limite", limite}});
        for (auto& f : pagina["filas"]) tablas[t].push_back(f);
        if (pagina["siguiente"].is_null()) break;
        despues = pagina["siguiente"];
      }
    }
    return Json{{"manifiesto", Json::parse(nucleo::manifiestoRespaldo(resumen.dump()))}, {"tablas", tablas}};
  }

  // The rows of a ledger table as the business holds them, without the business itself.
  Json filas(const std::string& empresa, const std::string& tabla, const std::string& orden) {
    auto db = s.servicio->base().tomar();
    Json v = Json::array();
    for (const auto& f : db->consultar("SELECT * FROM " + tabla + " WHERE empresa_id = ? ORDER BY " + orden, {empresa})) {
      Json o = Json::object();
      for (size_t i = 0; i < f.size(); ++i)
        if (f.columnas()[i] != "empresa_id") o[f.columnas()[i]] = f[i];
      v.push_back(o);
    }
    return v;
  }
  long long contar(const std::string& empresa, const std::string& tabla) {
    auto db = s.servicio->base().tomar();
    return db->valor("SELECT count(*) FROM " + tabla + " WHERE empresa_id = ?", {empresa}).get<long long>();
  }

  // A business with history: interest, late fees, misses, a correction-free run of weeks.
  void historia() {
    const long long ana = alta("Ana Pérez", credito(1000, {{"pago_minimo", 250}, {"interes_tipo", "Porcentaje periodico"},
                                                           {"interes_valor", 5}, {"interes_frecuencia", "Semanal"},
                                                           {"mora_tipo", "Porcentaje"}, {"mora_valor", 2}}));
    const long long beto = alta("Beto Ruiz", credito(500, {{"mora_tipo", "Monto fijo"}, {"mora_valor", 30}}));
    cobrar(ana, "Pago", 250, "2026-01-11 10:00");
    cobrar(beto, "Falta", 0, "2026-01-11 11:00");
    cobrar(ana, "Falta", 0, "2026-01-18 10:00");
    cobrar(beto, "Pago", 120, "2026-01-18 11:00");
  }

  // The archive's business copied `copias` times over (ids moved by a multiple of 1,000, in the
  // JSON columns too; names numbered): every copy a ledger that adds up on its own.
  static Json multiplicar(const Json& archivo, int copias) {
    Json a = archivo;
    const Json& t = archivo["tablas"];
    auto mover = [](const Json& id, int k) { return id.is_number_integer() ? Json(id.get<long long>() + 1000LL * k) : id; };
    auto moverJson = [&](const Json& texto, int k) {
      if (!texto.is_string()) return texto;
      Json v = Json::parse(texto.get<std::string>());
      for (auto& e : v)
        if (e.is_object() && e.contains("disposicion_id")) e["disposicion_id"] = mover(e["disposicion_id"], k);
      return Json(v.dump());
    };
    long long centavos = 0;
    for (const char* n : {"clientes", "disposiciones", "pagos", "asignaciones_abono", "movimientos_cuenta", "gestiones",
                          "caja_movimientos", "auditoria"})
      a["tablas"][n] = Json::array();
    for (int k = 0; k < copias; ++k) {
      for (Json f : t["clientes"]) {
        f["id"] = mover(f["id"], k);
        if (k) f["nombre"] = f["nombre"].get<std::string>() + " " + std::to_string(k + 1);
        centavos += f["saldo_actual"].get<long long>();
        a["tablas"]["clientes"].push_back(f);
      }
      for (Json f : t["disposiciones"]) {
        f["id"] = mover(f["id"], k), f["cliente_id"] = mover(f["cliente_id"], k);
        a["tablas"]["disposiciones"].push_back(f);
      }
      for (Json f : t["pagos"]) {
        f["id"] = mover(f["id"], k), f["cliente_id"] = mover(f["cliente_id"], k);
        f["abono_disposicion_id"] = mover(f["abono_disposicion_id"], k), f["cargos"] = moverJson(f["cargos"], k);
        if (k) f["corte_id"] = nullptr;
        a["tablas"]["pagos"].push_back(f);
      }
      for (Json f : t["asignaciones_abono"]) {
        f["pago_id"] = mover(f["pago_id"], k), f["disposicion_id"] = mover(f["disposicion_id"], k);
        a["tablas"]["asignaciones_abono"].push_back(f);
      }
      for (Json f : t["movimientos_cuenta"]) {
        f["id"] = mover(f["id"], k), f["cliente_id"] = mover(f["cliente_id"], k);
        f["disposicion_id"] = mover(f["disposicion_id"], k), f["efectos"] = moverJson(f["efectos"], k);
        a["tablas"]["movimientos_cuenta"].push_back(f);
      }
      for (Json f : t["gestiones"]) {
        f["id"] = mover(f["id"], k), f["cliente_id"] = mover(f["cliente_id"], k);
        a["tablas"]["gestiones"].push_back(f);
      }
      for (Json f : t["caja_movimientos"]) {
        f["id"] = mover(f["id"], k), f["cliente_id"] = mover(f["cliente_id"], k);
        f["disposicion_id"] = mover(f["disposicion_id"], k);
        if (k) f["corte_id"] = nullptr;
        a["tablas"]["caja_movimientos"].push_back(f);
      }
      for (Json f : t["auditoria"]) {
        f["cliente_id"] = mover(f["cliente_id"], k);
        a["tablas"]["auditoria"].push_back(f);
      }
    }
    for (auto it = a["tablas"].begin(); it != a["tablas"].end(); ++it) a["manifiesto"]["conteos"][it.key()] = it.value().size();
    a["manifiesto"]["saldo_total"] = libro::dinero(centavos);
    return a;
  }

  EmpresaDePrueba otra;
  nube::Contexto adminOtra;
};

TEST_F(Respaldo, RestaurarDaElMismoLibroAlCentavo) {
  historia();
  const Json archivo = sacarRespaldo(2);  // small pages: the cursor is walked
  EXPECT_EQ(archivo["tablas"]["clientes"].size(), 2u);
  EXPECT_EQ(archivo["tablas"]["pagos"].size(), archivo["manifiesto"]["conteos"]["pagos"].get<size_t>());

  const Json r = en(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", nube::uuidNuevo()}, {"p_respaldo", archivo}});
  EXPECT_EQ(r["clientes"], 2);
  EXPECT_EQ(r["pagos"], contar(e.id, "pagos"));
  EXPECT_EQ(r["respaldo_de"], "Préstamos Prueba");
  EXPECT_EQ(r["saldo_total"], archivo["manifiesto"]["saldo_total"]);

  const std::vector<std::pair<std::string, std::string>> tablas = {
      {"clientes", "id"}, {"disposiciones", "id"}, {"pagos", "id"}, {"asignaciones_abono", "pago_id, disposicion_id"},
      {"movimientos_cuenta", "id"}, {"clasificaciones", "id"},
      // What the reports keep summed from the records comes out as the records were written.
      {"dinero_recibido", "dia, forma, usuario"}, {"cobros_por_dia", "fecha, estado, forma"}};
  for (const auto& [t, orden] : tablas) EXPECT_EQ(filas(otra.id, t, orden), filas(e.id, t, orden)) << t;

  // The restored business goes on from there: new ids follow the restored ones.
  Json nuevo = en(otra, adminOtra, "clientes_crear", {{"p_solicitud", nube::uuidNuevo()},
                                                     {"p_datos", {{"nombre", "Carla"}}},
                                                     {"p_credito", credito(300, {{"fecha", "2026-01-20"}})}});
  EXPECT_EQ(nuevo["cliente_id"], 3);
}

TEST_F(Respaldo, RestaurarEsTodoONada) {
  historia();
  Json archivo = sacarRespaldo(2000);
  const auto solicitud = [] { return nube::uuidNuevo(); };

  struct Caso {
    std::string nombre;
    std::function<void(Json&)> danar;
    std::string mensaje;
  };
  const std::vector<Caso> casos = {
      {"otro formato", [](Json& a) { a["manifiesto"]["formato"] = "Otro programa"; }, "Ese zip no es un respaldo de Tandara 2.0."},
      {"conteo distinto", [](Json& a) { a["tablas"]["pagos"].erase(0); }, "El respaldo está incompleto (pagos)."},
      {"falta tabla", [](Json& a) { a["tablas"].erase("clientes"); }, "Al respaldo le falta la tabla clientes."},
      {"saldo que no cuadra",
       [](Json& a) { a["tablas"]["clientes"][0]["saldo_actual"] = a["tablas"]["clientes"][0]["saldo_actual"].get<long long>() + 1; },
       "El saldo de Ana Pérez no cuadra con sus movimientos; no se restauró nada."},
      {"id repetido", [](Json& a) { a["tablas"]["pagos"][1]["id"] = a["tablas"]["pagos"][0]["id"]; },
       "El respaldo tiene datos que no cuadran en la tabla pagos."},
      {"renglón que no es objeto", [](Json& a) { a["tablas"]["pagos"][2] = 5; }, "La tabla pagos del respaldo está dañada."},
      // The first fault of the table is the one reported.
      {"id repetido antes de un renglón dañado",
       [](Json& a) {
         a["tablas"]["pagos"][1]["id"] = a["tablas"]["pagos"][0]["id"];
         a["tablas"]["pagos"][2] = 5;
       },
       "El respaldo tiene datos que no cuadran en la tabla pagos."},
  };
  for (const auto& c : casos) {
    Json a = archivo;
    c.danar(a);
    EXPECT_EQ(rechazoEn(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", solicitud()}, {"p_respaldo", a}}), c.mensaje)
        << c.nombre;
    for (const char* t : {"clientes", "disposiciones", "pagos", "movimientos_cuenta"}) EXPECT_EQ(contar(otra.id, t), 0) << c.nombre;
  }

  // Only an administrator, and only into a business without clients.
  const auto cajeroOtra = contextoDe(*s.servicio, otra.cajeroId);
  EXPECT_FALSE(rechazoEn(otra, cajeroOtra, "respaldo_restaurar", {{"p_solicitud", solicitud()}, {"p_respaldo", archivo}}).empty());
  EXPECT_FALSE(rechazoEn(e, cajero, "respaldo_resumen", Json::object()).empty());
  EXPECT_EQ(rechazoEn(e, admin, "respaldo_restaurar", {{"p_solicitud", solicitud()}, {"p_respaldo", archivo}}),
            "Solo se puede restaurar un respaldo en un negocio sin clientes.");

  // The same request twice applies once.
  const auto id = solicitud();
  const Json r1 = en(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", id}, {"p_respaldo", archivo}});
  const Json r2 = en(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", id}, {"p_respaldo", archivo}});
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(contar(otra.id, "clientes"), 2);
  // The same identifier with another archive is refused (the fingerprint runs beside the body).
  Json otroArchivo = archivo;
  otroArchivo["tablas"]["clientes"][0]["nombre"] = "Ana Otra";
  EXPECT_EQ(rechazoEn(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", id}, {"p_respaldo", otroArchivo}}),
            nube::SOLICITUD_CON_OTROS_DATOS);
}

// Hundreds of accounts are replayed side by side: the refusal still names the first client,
// by id, whose balance does not follow from its rows, and a sound archive comes in whole.
TEST_F(Respaldo, RestaurarRevisaMuchasCuentas) {
  historia();
  const Json archivo = multiplicar(sacarRespaldo(2000), 150);
  ASSERT_EQ(archivo["tablas"]["clientes"].size(), 300u);
  Json danado = archivo;
  for (int i : {251, 170, 290}) {
    Json& c = danado["tablas"]["clientes"][i];
    c["saldo_actual"] = c["saldo_actual"].get<long long>() + 100;
  }
  const std::string primero = danado["tablas"]["clientes"][170]["nombre"];
  EXPECT_EQ(rechazoEn(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", nube::uuidNuevo()}, {"p_respaldo", danado}}),
            "El saldo de " + primero + " no cuadra con sus movimientos; no se restauró nada.");
  EXPECT_EQ(contar(otra.id, "clientes"), 0);

  const Json r = en(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", nube::uuidNuevo()}, {"p_respaldo", archivo}});
  EXPECT_EQ(r["clientes"], 300);
  EXPECT_EQ(r["saldo_total"], archivo["manifiesto"]["saldo_total"]);
  EXPECT_EQ(filas(otra.id, "clientes", "id").size(), 300u);
}

// A long table arrives whole and in its order, also when its rows do not all carry the same
// columns (an archive from another version) and across however many statements it takes.
TEST_F(Respaldo, RestaurarEscribeTablasLargasEnteras) {
  historia();
  Json archivo = sacarRespaldo(2000);
  const Json modelo = archivo["tablas"]["auditoria"][0];
  Json bitacora = Json::array();
  for (int i = 0; i < 1234; ++i) {
    Json f = modelo;
    f["id"] = i + 1;
    f["detalle"] = Json{{"n", i}}.dump();
    f["creado_en"] = "2026-01-1" + std::to_string(i % 10) + "T10:00:00Z";
    if (i % 7 == 3) f.erase("equipo");
    if (i % 11 == 5) f["columna_de_otra_version"] = "x";
    if (i % 13 == 0) f["cliente_id"] = i;
    bitacora.push_back(f);
  }
  archivo["tablas"]["auditoria"] = bitacora;
  archivo["manifiesto"]["conteos"]["auditoria"] = bitacora.size();
  en(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", nube::uuidNuevo()}, {"p_respaldo", archivo}});

  Json llegadas = filas(otra.id, "auditoria", "id");
  ASSERT_EQ(llegadas.size(), bitacora.size() + 1);  // and the restore's own entry
  EXPECT_EQ(llegadas.back()["accion"], "respaldo:restaurar");
  for (size_t i = 0; i < bitacora.size(); ++i) {
    Json esperada = bitacora[i];
    esperada.erase("id");
    esperada.erase("columna_de_otra_version");
    esperada.erase("empresa_id");  // the restoring business's own
    if (!esperada.contains("equipo")) esperada["equipo"] = nullptr;
    Json llegada = llegadas[i];
    llegada.erase("id");
    ASSERT_EQ(llegada, esperada) << "renglón " << i;
  }
}

// The day totals and report marks a restore writes once for all its records are the rows the
// per-record triggers leave when the same records go in one by one in the archive's order
// (which need not be the order of their ids), and the triggers count this business's new
// records again afterwards.
TEST_F(Respaldo, RestaurarDejaLasTablasDeInformesComoRegistroPorRegistro) {
  historia();
  const long long carla = alta("Carla Díaz", credito(800, {{"pago_minimo", 100}}), "2026-01-06 09:00");
  cobrar(carla, "Pago", 150, "2026-01-11 12:00");
  cobrar(carla, "Pago", 100, "2026-01-18 12:00");
  Json archivo = sacarRespaldo(2000);
  // Dates interleaved: the last record of a date in the archive is not the one with its highest id.
  Json& pagos = archivo["tablas"]["pagos"];
  ASSERT_GE(pagos.size(), 6u);
  std::reverse(pagos.begin(), pagos.end());
  std::swap(pagos[0], pagos[pagos.size() / 2]);

  // The same records one by one through the triggers, in a business of their own.
  const auto tercera = crearEmpresaDePrueba(*s.servicio, "Préstamos Uno a Uno");
  {
    auto db = s.servicio->base().tomar();
    nube::datos::Transaccion t(*db);
    for (const auto& f : pagos) {
      std::string columnas = "empresa_id", marcas = "?";
      nube::datos::Parametros valores = {tercera.id};
      for (auto it = f.begin(); it != f.end(); ++it) {
        if (it.key() == "empresa_id") continue;
        columnas += ", " + it.key();
        marcas += ", ?";
        valores.push_back(it.value());
      }
      db->ejecutar("INSERT INTO pagos (" + columnas + ") VALUES (" + marcas + ")", valores);
    }
    t.confirmar();
  }
  en(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", nube::uuidNuevo()}, {"p_respaldo", archivo}});

  const std::vector<std::pair<std::string, std::string>> derivadas = {
      {"dinero_recibido", "dia, forma, usuario"}, {"cobros_por_dia", "fecha, estado, forma"}, {"informes_marcas", "fecha"}};
  for (const auto& [t, orden] : derivadas) {
    const Json llegadas = filas(otra.id, t, orden);
    EXPECT_FALSE(llegadas.empty()) << t;
    EXPECT_EQ(llegadas, filas(tercera.id, t, orden)) << t;
  }

  // A record written after the restore is counted by the triggers again.
  auto db = s.servicio->base().tomar();
  const long long marcaMayor =
      db->valor("SELECT max(marca) FROM informes_marcas WHERE empresa_id = ?", {otra.id}).get<long long>();
  const long long recibidoAntes =
      db->valor("SELECT coalesce(sum(monto), 0) FROM dinero_recibido WHERE empresa_id = ?", {otra.id}).get<long long>();
  const long long cobradoAntes =
      db->valor("SELECT coalesce(sum(monto), 0) FROM cobros_por_dia WHERE empresa_id = ?", {otra.id}).get<long long>();
  const long long ana = db->valor("SELECT id FROM clientes WHERE empresa_id = ? AND nombre = 'Ana Pérez'", {otra.id}).get<long long>();
  const Json plan = en(otra, adminOtra, "cobranza_preparar", {{"p_cliente", ana}, {"p_estado", "Pago"}}, "2026-01-25 10:00");
  en(otra, adminOtra, "cobranza_registrar",
     {{"p_solicitud", nube::uuidNuevo()}, {"p_cliente", ana}, {"p_estado", "Pago"}, {"p_revision", plan["revision"]},
      {"p_monto", 40}, {"p_confirmar_menor", true}, {"p_forma_pago", "Efectivo"}},
     "2026-01-25 10:00");
  EXPECT_GT(db->valor("SELECT max(marca) FROM informes_marcas WHERE empresa_id = ?", {otra.id}).get<long long>(), marcaMayor);
  EXPECT_EQ(db->valor("SELECT sum(monto) FROM dinero_recibido WHERE empresa_id = ?", {otra.id}), recibidoAntes + 4000);
  EXPECT_EQ(db->valor("SELECT sum(monto) FROM cobros_por_dia WHERE empresa_id = ?", {otra.id}), cobradoAntes + 4000);
}

TEST_F(Respaldo, ExportarDaUnaHojaPorTabla) {
  historia();
  const Json x = en(e, admin, "exportar_respaldo", Json::object());
  EXPECT_EQ(x["empresa"]["hoy"], "2026-01-20");
  std::map<std::string, Json> hojas;
  for (const auto& h : x["hojas"]) hojas[h["titulo"]] = h;
  ASSERT_TRUE(hojas.count("Clientes"));
  EXPECT_EQ(hojas["Clientes"]["filas"].size(), 2u);
  EXPECT_EQ(hojas["Movimientos"]["filas"].size(), static_cast<size_t>(contar(e.id, "pagos")));
  // Money in currency units in the money columns.
  const Json& beto = hojas["Clientes"]["filas"][1];
  EXPECT_EQ(beto[1], "Beto Ruiz");
  EXPECT_DOUBLE_EQ(beto[6].get<double>(), saldo(2));
  EXPECT_FALSE(rechazoEn(e, cajero, "exportar_respaldo", Json::object()).empty());
}

TEST_F(Respaldo, ImportarRevisaCadaRenglonYEscribeTodoONada) {
  alta("Ana Pérez", credito(1000));
  const Json buenos = Json::array({
      {{"nombre", "Luis Gómez"}, {"saldo", "1500"}, {"pago_minimo", "200"}, {"mora_tipo", "Monto fijo"}, {"mora_valor", "30"}},
      {{"nombre", "Marta Díaz"}, {"saldo", "820.5"}, {"frecuencia", "Quincenal"}, {"interes_valor", "5"}},
      {{"nombre", "ana pérez"}, {"saldo", "10"}},  // already a client: skipped
  });
  Json conMalo = buenos;
  conMalo.push_back({{"nombre", "Sin Saldo"}});
  conMalo.push_back({{"nombre", "Fecha Rara"}, {"saldo", "5"}, {"proximo_cobro", "31/02/2026"}});

  try {
    en(e, admin, "importar_clientes", {{"p_solicitud", nube::uuidNuevo()}, {"p_filas", conMalo}});
    ADD_FAILURE() << "se aceptó una carga con errores";
  } catch (const nube::ErrorServicio& x) {
    EXPECT_EQ(x.mensaje, "No se guardó nada: 2 renglón(es) con errores. Renglón 4: Falta el saldo que debe hoy.");
    ASSERT_EQ(x.detalles["renglones"].size(), 2u);
    EXPECT_EQ(x.detalles["renglones"][1]["renglon"], 5);
  }
  EXPECT_EQ(contar(e.id, "clientes"), 1);

  const auto id = nube::uuidNuevo();
  const Json r = en(e, admin, "importar_clientes", {{"p_solicitud", id}, {"p_filas", buenos}});
  EXPECT_EQ(r["creados"], 2);
  EXPECT_EQ(r["saltados"], Json::array({"ana pérez"}));
  EXPECT_EQ(en(e, admin, "importar_clientes", {{"p_solicitud", id}, {"p_filas", buenos}}), r);
  EXPECT_EQ(contar(e.id, "clientes"), 3);

  const Json luis = fila("SELECT * FROM clientes WHERE empresa_id = ? AND nombre = 'Luis Gómez'", {e.id});
  EXPECT_EQ(luis["saldo_actual"], 150000);
  EXPECT_EQ(luis["pago_minimo"], 20000);
  EXPECT_EQ(luis["mora_tipo"], "Monto fijo");
  EXPECT_EQ(luis["origen"], "importacion");
  const Json marta = fila("SELECT * FROM clientes WHERE empresa_id = ? AND nombre = 'Marta Díaz'", {e.id});
  EXPECT_EQ(marta["saldo_actual"], 82050);
  EXPECT_EQ(marta["frecuencia_pago"], "Quincenal");
  const Json mov = fila("SELECT * FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ?", {e.id, luis["id"]});
  EXPECT_EQ(mov["tipo"], "Crédito inicial");
  EXPECT_EQ(mov["monto"], 150000);
  const Json cred = fila("SELECT * FROM disposiciones WHERE empresa_id = ? AND cliente_id = ?", {e.id, marta["id"]});
  EXPECT_EQ(cred["interes_tipo"], "Porcentaje periodico");
  EXPECT_EQ(cred["origen"], "importacion");
  comprobarIdentidad(luis["id"]);
  comprobarIdentidad(marta["id"]);

  EXPECT_FALSE(rechazoEn(e, cajero, "importar_clientes", {{"p_solicitud", nube::uuidNuevo()}, {"p_filas", buenos}}).empty());
}


// A load of the previous version as it leaves it: clients of every state with their recent
// payments and misses.
Json cargaV1() {
  return Json{{"origen", "AppTandara v1"},
              {"version", 1},
              {"generado", "2026-01-19T20:10:00"},
              {"ultimo_cobro", "2026-01-18"},
              {"sucursal", "Centro"},
              {"clientes",
               Json::array({
                   {{"nombre", "Ana Pérez"}, {"estado", "Activo"}, {"saldo_final", 1500.1}, {"pago_minimo", 200},
                    {"telefono", "9991234567"}, {"id_v1", 17},
                    {"eventos", Json::array({{{"t", "pago"}, {"fecha", "2026-01-18"}, {"monto", 200}},
                                             {{"t", "falta"}, {"fecha", "2026-01-11"}},
                                             {{"t", "nota"}, {"texto", "paga los domingos"}}})}},
                   {{"nombre", "Carla Díaz"}, {"estado", "Buro"}, {"saldo_final", 3200.5},
                    {"eventos", Json::array({{{"t", "falta"}, {"fecha", "2026-01-18"}}, {{"t", "falta"}, {"fecha", "2026-01-11"}}})}},
                   {{"nombre", "Dora Luna"}, {"estado", "Liquidado"}, {"saldo_final", 999},
                    {"eventos", Json::array({{{"t", "pago"}, {"fecha", "2025-12-28"}, {"monto", 50}}})}},
                   {{"nombre", "Eva Sol"}, {"estado", "Activo"}, {"saldo_final", 0}, {"frecuencia", "Quincenal"}},
               })}};
}

TEST_F(Respaldo, CargaDeLaV1LlegaConLoQueSuResumenPromete) {
  const Json carga = cargaV1();
  const auto resumen = nucleo::resumenDeCargaV1(carga);
  const auto id = nube::uuidNuevo();
  const Json r = en(e, admin, "migracion_v1_cargar", {{"p_solicitud", id}, {"p_carga", carga}});
  EXPECT_EQ(r, (Json{{"clientes", 4}, {"activos", 1}, {"buro", 1}, {"liquidados", 2}, {"pagos", 2}, {"faltas", 3},
                     {"saldo_total", 4700.6}}));
  EXPECT_EQ(r["clientes"], resumen.clientes);
  EXPECT_EQ(r["pagos"], resumen.pagos);
  EXPECT_EQ(r["faltas"], resumen.faltas);
  EXPECT_DOUBLE_EQ(r["saldo_total"].get<double>(), resumen.saldoActivos + resumen.saldoBuro);
  // The same request again is the same answer; another one finds the business with clients.
  EXPECT_EQ(en(e, admin, "migracion_v1_cargar", {{"p_solicitud", id}, {"p_carga", carga}}), r);
  EXPECT_EQ(rechazoEn(e, admin, "migracion_v1_cargar", {{"p_solicitud", nube::uuidNuevo()}, {"p_carga", carga}}),
            "La empresa ya tiene clientes. La carga de la v1 solo se hace en una empresa sin clientes.");
  EXPECT_EQ(contar(e.id, "clientes"), 4);

  const Json ana = fila("SELECT * FROM clientes WHERE empresa_id = ? AND nombre = 'Ana Pérez'", {e.id});
  EXPECT_EQ(ana["estado_credito"], "Activo");
  EXPECT_EQ(ana["saldo_actual"], 150010);
  EXPECT_EQ(ana["pago_minimo"], 20000);
  EXPECT_EQ(ana["telefono"], "9991234567");
  EXPECT_EQ(ana["origen"], "v1");
  // The collection after the last one the file covers (Sunday the 18th).
  EXPECT_EQ(ana["proxima_fecha"], "2026-01-25");
  const Json cred = fila("SELECT * FROM disposiciones WHERE empresa_id = ? AND cliente_id = ?", {e.id, ana["id"]});
  EXPECT_EQ(cred["monto_total"], 150010);
  EXPECT_EQ(cred["origen"], "v1");
  EXPECT_EQ(cred["notas"], "Saldo traído de la v1");
  EXPECT_EQ(cred["entrega"], nullptr);
  const Json mov = fila("SELECT * FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ?", {e.id, ana["id"]});
  EXPECT_EQ(mov["tipo"], "Crédito inicial");
  EXPECT_EQ(mov["monto"], 150010);
  const Json pago = fila("SELECT * FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND estado = 'Pagó'", {e.id, ana["id"]});
  EXPECT_EQ(pago["monto_abonado"], 20000);
  EXPECT_EQ(pago["fecha"], "2026-01-18");
  EXPECT_EQ(pago["legado"], 1);
  EXPECT_EQ(pago["origen"], "v1");
  EXPECT_EQ(pago["pago_minimo_aplicado"], nullptr);
  EXPECT_EQ(pago["interes_cargado"], 0);
  // Legacy records pay no credit and take no cash: they happened before the balance.
  EXPECT_EQ(contar(e.id, "asignaciones_abono"), 0);
  EXPECT_EQ(contar(e.id, "caja_movimientos"), 0);

  const Json carla = fila("SELECT * FROM clientes WHERE empresa_id = ? AND nombre = 'Carla Díaz'", {e.id});
  EXPECT_EQ(carla["estado_credito"], "Buro");
  EXPECT_EQ(carla["monto_buro"], 320050);
  EXPECT_EQ(carla["saldo_actual"], 320050);
  const Json dora = fila("SELECT * FROM clientes WHERE empresa_id = ? AND nombre = 'Dora Luna'", {e.id});
  EXPECT_EQ(dora["estado_credito"], "Liquidado");
  EXPECT_EQ(dora["saldo_actual"], 0);
  const Json eva = fila("SELECT * FROM clientes WHERE empresa_id = ? AND nombre = 'Eva Sol'", {e.id});
  EXPECT_EQ(eva["estado_credito"], "Liquidado");
  EXPECT_EQ(eva["frecuencia_pago"], "Quincenal");
  for (const Json& c : {ana, carla, dora, eva}) comprobarIdentidad(c["id"]);
  // The other events stay in the client's log row; the load leaves one row for the business.
  const Json bitacora = fila("SELECT detalle FROM auditoria WHERE empresa_id = ? AND entidad = 'cliente' AND accion = 'migracion_v1' AND entidad_id = ?",
                             {e.id, ana["id"]});
  ASSERT_FALSE(bitacora.is_null());
  EXPECT_NE(bitacora["detalle"].get<std::string>().find("paga los domingos"), std::string::npos);
  EXPECT_EQ(fila("SELECT count(*) AS n FROM auditoria WHERE empresa_id = ? AND entidad = 'empresa' AND accion = 'migracion_v1'", {e.id})["n"], 1);

  // The business goes on from there: a payment is taken from today's balance, and the loaded
  // business comes back whole from its own backup.
  cobrar(ana["id"], "Pago", 100, "2026-01-25 10:00");
  EXPECT_DOUBLE_EQ(saldo(ana["id"]), 1400.1);
  comprobarIdentidad(ana["id"]);
  const Json archivo = sacarRespaldo(2000);
  const Json restaurado = en(otra, adminOtra, "respaldo_restaurar", {{"p_solicitud", nube::uuidNuevo()}, {"p_respaldo", archivo}});
  EXPECT_EQ(restaurado["clientes"], 4);
  EXPECT_EQ(filas(otra.id, "pagos", "id"), filas(e.id, "pagos", "id"));
}

TEST_F(Respaldo, CargaDeLaV1EsTodoONada) {
  struct Caso {
    std::string nombre;
    std::function<void(Json&)> danar;
    std::string mensaje;
  };
  const std::vector<Caso> casos = {
      {"versión en texto", [](Json& c) { c["version"] = "1"; }, "Ese archivo no es una carga de la v1. Elige carga_v1.json de la carpeta migracion_v1."},
      {"otro origen", [](Json& c) { c["origen"] = "Otro"; }, "Ese archivo no es una carga de la v1. Elige carga_v1.json de la carpeta migracion_v1."},
      {"sin clientes", [](Json& c) { c["clientes"] = Json::array(); }, "El archivo no tiene clientes."},
      {"un cliente sin nombre", [](Json& c) { c["clientes"][2].erase("nombre"); },
       "El cliente 3 de la carga no se pudo leer: le falta el nombre."},
      {"un saldo en texto", [](Json& c) { c["clientes"][1]["saldo_final"] = "3200"; },
       "El cliente 2 de la carga no se pudo leer: el saldo final no es un número."},
      {"un evento de mañana", [](Json& c) { c["clientes"][3]["eventos"] = Json::array({{{"t", "pago"}, {"fecha", "2026-01-21"}}}); },
       "El cliente 4 de la carga no se pudo leer: el evento 1 es del 21 ene 2026, después de hoy."},
  };
  for (const auto& c : casos) {
    Json carga = cargaV1();
    c.danar(carga);
    EXPECT_EQ(rechazoEn(e, admin, "migracion_v1_cargar", {{"p_solicitud", nube::uuidNuevo()}, {"p_carga", carga}}), c.mensaje)
        << c.nombre;
    for (const char* t : {"clientes", "disposiciones", "pagos", "movimientos_cuenta"}) EXPECT_EQ(contar(e.id, t), 0) << c.nombre;
  }
  EXPECT_FALSE(rechazoEn(e, cajero, "migracion_v1_cargar", {{"p_solicitud", nube::uuidNuevo()}, {"p_carga", cargaV1()}}).empty());
  EXPECT_EQ(contar(e.id, "clientes"), 0);
}
}  // namespace
}  // namespace prueba
