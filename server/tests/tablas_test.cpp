// The table reads: the query reader, the SQL it becomes (hostile inputs included) and the
// answers over HTTP, with each table's row rule.
#include "ayuda.hpp"
#include "tablas/sql.hpp"

#include <gtest/gtest.h>

namespace {

using nube::Json;

// Runs `f` and hands back the ErrorServicio it throws; an exception of another type escapes. When
// `f` returns normally the failure is recorded and an error with status 0 and empty code comes
// back, so the caller's loop can go on to its next case.
nube::ErrorServicio errorDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const nube::ErrorServicio& e) {
    return e;
  }
  ADD_FAILURE() << "se esperaba un error";
  return nube::ErrorServicio(0, "", "");
}

TEST(LectorDeConsultas, SeleccionConIncrustadosRenombradosYRutasJson) {
  // Commas inside parentheses belong to the embedded list, so this reads as five items: two
  // columns, the embed and two JSON paths. Spaces around names are dropped, and the name before a
  // single colon becomes the alias.
  auto s = nube::leerSeleccion(
      "rol, usuario,empresa:empresas( id ,nombre,miembros(usuario)),estado_anterior:datos_antes->>estado_credito,datos->a->b");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].ref.columna, "rol");
  EXPECT_EQ(s[1].ref.columna, "usuario");
  EXPECT_EQ(s[2].clase, nube::ItemSeleccion::Clase::incrustado);
  EXPECT_EQ(s[2].alias, "empresa");
  EXPECT_EQ(s[2].tabla, "empresas");
  ASSERT_EQ(s[2].hijos.size(), 3u);
  EXPECT_EQ(s[2].hijos[2].tabla, "miembros");
  EXPECT_EQ(s[3].alias, "estado_anterior");
  EXPECT_EQ(s[3].ref.ruta, std::vector<std::string>{"estado_credito"});
  // `->>` ends a path as text while `->` keeps it as JSON; both fill `ruta`, and this flag tells
  // them apart.
  EXPECT_TRUE(s[3].ref.rutaComoTexto);
  EXPECT_EQ(s[4].ref.ruta, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(s[4].ref.rutaComoTexto);
}

TEST(LectorDeConsultas, FiltrosOrdenYPaginas) {
  auto plan = nube::leerConsulta(
      "pagos", {{"select", "id"}, {"accion", "in.(crear,\"a,b\",x)"}, {"anulado_en", "is.null"}, {"monto", "not.gt.0"},
                {"or", "(fecha_recepcion.eq.2026-03-11,and(fecha_recepcion.is.null,fecha.eq.2026-03-11))"},
                {"order", "fecha.desc.nullslast,id"}, {"limit", "1000"}, {"offset", "2000"}});
  // Eight parameters give four filters: select, order, limit and offset go to fields of their own,
  // and the whole `or` group counts as one filter.
  ASSERT_EQ(plan.filtros.size(), 4u);
  // The quotes keep the comma inside the second value and are themselves removed, so three values
  // come out, not four.
  EXPECT_EQ(plan.filtros[0].valores, (std::vector<std::string>{"crear", "a,b", "x"}));
  EXPECT_EQ(plan.filtros[1].operador, "is");
  EXPECT_TRUE(plan.filtros[2].negado);
  const auto& o = plan.filtros[3];
  EXPECT_EQ(o.clase, nube::Filtro::Clase::o);
  ASSERT_EQ(o.hijos.size(), 2u);
  EXPECT_EQ(o.hijos[0].ref.columna, "fecha_recepcion");
  EXPECT_EQ(o.hijos[1].clase, nube::Filtro::Clase::y);
  EXPECT_EQ(o.hijos[1].hijos[1].valores, std::vector<std::string>{"2026-03-11"});
  ASSERT_EQ(plan.orden.size(), 2u);
  EXPECT_TRUE(plan.orden[0].descendente);
  EXPECT_EQ(plan.orden[0].nulosPrimero, false);
  EXPECT_FALSE(plan.orden[1].descendente);
  EXPECT_EQ(plan.limite, 1000);
  EXPECT_EQ(plan.desplazamiento, 2000);
}

TEST(LectorDeConsultas, LoMalFormadoYLoHostilSeRechazaConPGRST100) {
  // Each pair is the key and value of one query parameter. The bad text sits in the value or in
  // the key, since a filter's key is a column name that also comes from the request.
  std::vector<std::pair<std::string, std::string>> casos = {
      {"select", "id;DROP TABLE cuentas"},
      {"select", "id,(select 1)"},
      {"select", "a::text"},
      {"select", "alias:empresas(id"},
      {"select", "x\"),y"},
      {"id", "eq"},
      {"id", "zz.1"},
      {"id;--", "eq.1"},
      {"datos->'x'", "eq.1"},
      {"datos->>a->b", "eq.1"},
      {"or", "(a.eq.1"},
      {"or", "a.eq.1"},
      {"or", "()"},
      {"or", std::string(20, '(') + "a.eq.1" + std::string(20, ')')},
      {"order", "id.sideways"},
      {"order", "id;DELETE"},
      {"limit", "-1"},
      {"limit", "1e3"},
      {"offset", "abc"},
      {"empresa.moneda", "eq.MXN"},
      {"in_sin_parentesis", "in.a,b"},
      {"estado", "is.maybe"},
  };
  for (const auto& [clave, valor] : casos) {
    // Only the reader runs here, with no database, so the refusal has to come from the syntax and
    // not from an unknown name.
    auto e = errorDe([&] { nube::leerConsulta("miembros", {{clave, valor}}); });
    EXPECT_EQ(e.codigo, "PGRST100") << clave << "=" << valor;
    EXPECT_EQ(e.estado, 400);
  }
}

class Tablas : public ::testing::Test {
 protected:
  // `s` must stay ahead of the other members: the two businesses and the client are built from it,
  // and members are initialised in declaration order.
  prueba::ServicioDePrueba s;
  prueba::EmpresaDePrueba e = prueba::crearEmpresaDePrueba(*s.servicio, "Tablas Uno");
  prueba::EmpresaDePrueba otra = prueba::crearEmpresaDePrueba(*s.servicio, "Tablas Dos");
  httplib::Client c = s.cliente();

  // Signs the user in anew for each call and adds the token to the headers the test passes in `h`,
  // so the request takes the whole HTTP path, unlike `correr`.
  httplib::Result leer(const std::string& userId, const std::string& ruta, httplib::Headers h = {}) {
    std::string token = prueba::sesionPara(*s.servicio, userId)["access_token"];
    h.emplace("Authorization", "Bearer " + token);
    return c.Get(ruta, s.conClave(h));
  }
  // Runs the plan without HTTP. The user's context goes into building the SQL, and an error can
  // come from that step or from running the query.
  std::vector<nube::datos::Fila> correr(const std::string& userId, const nube::Plan& plan) {
    auto ctx = prueba::contextoDe(*s.servicio, userId);
    auto q = nube::sqlDeLectura(plan, ctx, s.servicio->base().motor());
    auto db = s.servicio->base().tomar();
    return db->consultar(q.sql, q.parametros);
  }
};

TEST_F(Tablas, NingunTextoDeLaPeticionLlegaAlSql) {
  const std::string hostil = "x' OR '1'='1";
  // The same hostile text enters by three roads: a plain filter, a condition inside `or`, and a
  // quoted element of an `in` list.
  auto plan = nube::leerConsulta("miembros", {{"select", "usuario"}, {"usuario", "eq." + hostil},
                                              {"or", "(rol.eq." + hostil + ",rol.in.(\"" + hostil + "\"))"}});
  auto ctx = prueba::contextoDe(*s.servicio, e.adminId);
  auto q = nube::sqlDeLectura(plan, ctx, s.servicio->base().motor());
  // The text may travel in `q.parametros` but not in the statement. The shorter fragment checked
  // next also catches it if its start had been altered.
  EXPECT_EQ(q.sql.find(hostil), std::string::npos) << q.sql;
  EXPECT_EQ(q.sql.find("OR '1'"), std::string::npos);
  auto db = s.servicio->base().tomar();
  EXPECT_TRUE(db->consultar(q.sql, q.parametros).empty());
}

TEST_F(Tablas, NombresDesconocidosYValoresDeOtroTipo) {
  struct Caso {
    std::string tabla;
    std::vector<std::pair<std::string, std::string>> params;
    std::string codigo;
  };
  // The code tells what was wrong: PGRST205 the table, 42703 a column, PGRST200 an embed without a
  // relation, 22P02 a value that does not fit the column's type. Hidden names answer like unknown
  // ones: `dueno_cuenta_id` gets the same code as `nada`.
  std::vector<Caso> casos = {
      {"cuentas", {{"select", "clave_hash"}}, "PGRST205"},            // never exposed
      {"sqlite_master", {{"select", "sql"}}, "PGRST205"},
      {"empresas", {{"select", "dueno_cuenta_id"}}, "42703"},         // hidden column
      {"miembros", {{"select", "id,nada"}}, "42703"},
      {"miembros", {{"nada", "eq.1"}}, "42703"},
      {"miembros", {{"order", "nada.asc"}}, "42703"},
      {"miembros", {{"select", "cuentas(correo)"}}, "PGRST200"},
      {"auditoria", {{"select", "empresas(id)"}}, "PGRST200"},
      {"miembros", {{"empresa_id", "eq.no-uuid"}}, "22P02"},
      {"miembros", {{"id", "gt.uno"}}, "22P02"},
      {"empresas", {{"pago_sugerido", "gte.abc"}}, "22P02"},
  };
  for (const auto& caso : casos) {
    auto err = errorDe([&] { correr(e.adminId, nube::leerConsulta(caso.tabla, caso.params)); });
    EXPECT_EQ(err.codigo, caso.codigo) << caso.tabla << " " << caso.params.front().first;
  }
}

TEST_F(Tablas, MiembrosConSuEmpresaIncrustadaYSoloLasFilasPropias) {
  auto r = leer(e.cajeroId, "/rest/v1/miembros?select=rol,usuario,nombre_completo,permisos,"
                            "empresa:empresas(id,codigo,formas_pago,pago_sugerido,moneda,periodo_inicio,periodo_cambio_desde)"
                            "&user_id=eq." + e.cajeroId + "&estado=eq.activo");
  ASSERT_EQ(r->status, 200) << r->body;
  // Keys in select-list order.
  EXPECT_EQ(r->body.substr(0, 9), "[{\"rol\":\"");
  auto j = Json::parse(r->body);
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0]["permisos"], Json::array());
  EXPECT_EQ(j[0]["empresa"]["id"], e.id);
  EXPECT_EQ(j[0]["empresa"]["formas_pago"], Json::array({"Efectivo"}));
  EXPECT_EQ(j[0]["empresa"]["pago_sugerido"], 250);
  EXPECT_EQ(j[0]["empresa"]["periodo_inicio"], 4);
  EXPECT_TRUE(j[0]["empresa"]["periodo_cambio_desde"].is_null());
  // Positions are zero-based and inclusive, so one row is 0-0; the total is `*` because no count
  // was asked for.
  EXPECT_EQ(r->get_header_value("Content-Range"), "0-0/*");

  // Asking for someone else's rows gives nothing, not an error.
  auto ajenas = leer(e.cajeroId, "/rest/v1/miembros?select=usuario&user_id=eq." + otra.adminId);
  EXPECT_EQ(ajenas->body, "[]");
  // A business the caller does not belong to is not readable, directly or embedded.
  EXPECT_EQ(leer(e.cajeroId, "/rest/v1/empresas?select=id&id=eq." + otra.id)->body, "[]");
  {
    auto db = s.servicio->base().tomar();
    db->ejecutar("UPDATE empresas SET estado = 'suspendida' WHERE id = ?", {e.id});
  }
  // No filter is sent, yet one row returns: the row rule alone limits the cashier to their own.
  // That row stays when the business is suspended, and its embedded business turns null.
  auto suspendida = Json::parse(leer(e.cajeroId, "/rest/v1/miembros?select=usuario,empresa:empresas(id)")->body);
  ASSERT_EQ(suspendida.size(), 1u);
  EXPECT_TRUE(suspendida[0]["empresa"].is_null());
}

TEST_F(Tablas, UnSoloObjetoConteoPaginasYOrden) {
  std::string base = "/rest/v1/empresas?select=tipos_gasto&id=eq." + e.id;
  // This Accept value asks for a bare object instead of an array, so exactly one row is needed:
  // the request below finds none and gets 406.
  auto uno = leer(e.adminId, base, {{"Accept", "application/vnd.pgrst.object+json"}});
  ASSERT_EQ(uno->status, 200) << uno->body;
  EXPECT_EQ(Json::parse(uno->body), (Json{{"tipos_gasto", Json::array()}}));
  EXPECT_NE(uno->get_header_value("Content-Type").find("application/vnd.pgrst.object+json"), std::string::npos);
  auto ninguno = leer(e.adminId, "/rest/v1/empresas?select=id&id=eq." + otra.id, {{"Accept", "application/vnd.pgrst.object+json"}});
  EXPECT_EQ(ninguno->status, 406);
  EXPECT_EQ(Json::parse(ninguno->body)["code"], "PGRST116");

  // Audit rows: administrators only, paged, counted.
  {
    auto db = s.servicio->base().tomar();
    // Makes records 1 to 5. Odd `i` gets a balance, so record 2 holds 1501 and record 4 holds
    // 1503; the other three have null in datos_antes.
    for (int i = 0; i < 5; ++i)
      db->ejecutar("INSERT INTO auditoria (empresa_id, entidad, entidad_id, accion, datos_antes, creado_en) VALUES (?, 'cliente', ?, 'crear', ?, ?)",
                   {e.id, i + 1, i % 2 ? Json(Json{{"saldo_actual", 1500 + i}}.dump()) : Json(), nube::ahoraIso()});
  }
  std::string aud = "/rest/v1/auditoria?select=id,entidad_id,saldo_anterior:datos_antes->>saldo_actual&empresa_id=eq." + e.id +
        "&entidad=eq.cliente&accion=in.(crear,reactivar)&order=datos_antes->>saldo_actual.desc,id.asc&offset=1&limit=3";
  auto pagina = leer(e.adminId, aud, {{"Prefer", "count=exact"}});
  ASSERT_EQ(pagina->status, 200) << pagina->body;
  auto filas = Json::parse(pagina->body);
  // Of the full order 1, 3, 5, 4, 2, offset 1 drops record 1 and limit 3 stops before record 2.
  // The 5 in Content-Range still counts the matches before paging.
  ASSERT_EQ(filas.size(), 3u);
  // Descending puts nulls first, as PostgreSQL does: 1, 3, 5 (no balance), then 4 (1503), 2 (1501).
  EXPECT_EQ(filas[0]["entidad_id"], 3);
  EXPECT_EQ(filas[1]["entidad_id"], 5);
  EXPECT_TRUE(filas[1]["saldo_anterior"].is_null());
  EXPECT_EQ(filas[2]["entidad_id"], 4);
  EXPECT_EQ(filas[2]["saldo_anterior"], "1503");
  EXPECT_EQ(pagina->get_header_value("Content-Range"), "1-3/5");
  EXPECT_EQ(Json::parse(leer(e.cajeroId, aud)->body), Json::array());  // a cashier sees no audit rows

}

TEST_F(Tablas, SinSesionNiEscriturasPorTabla) {
  auto anon = c.Get("/rest/v1/miembros?select=id", s.conClave());
  EXPECT_EQ(anon->status, 401);
  EXPECT_EQ(Json::parse(anon->body)["code"], "42501");
  std::string token = prueba::sesionPara(*s.servicio, e.adminId)["access_token"];
  // The caller administers this very business, so the 403 comes from writing through a table path
  // and not from the row rule.
  auto escribir = c.Patch("/rest/v1/empresas?id=eq." + e.id, s.conClave({{"Authorization", "Bearer " + token}}),
                          R"({"nombre":"x"})", "application/json");
  EXPECT_EQ(escribir->status, 403);
  EXPECT_EQ(Json::parse(escribir->body)["message"], "permission denied for table empresas");
  auto otroEsquema = leer(e.adminId, "/rest/v1/miembros?select=id", {{"Accept-Profile", "auth"}});
  EXPECT_EQ(Json::parse(otroEsquema->body)["code"], "PGRST106");
}

}  // namespace
