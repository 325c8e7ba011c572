// The backup's pages are written as text straight from the statement: every page of every
// table must be, byte for byte, the text the rows as objects give (keys, order, types,
// escapes), with the same cursors; over HTTP that text goes out as it is.
#include "../libro/escenario.hpp"
#include "respaldo/archivo.hpp"
#include "respaldo/tablas.hpp"
#include "rpc/registro.hpp"
#include "comun/escritura.hpp"
#include "rpc/texto_json.hpp"

#include <limits>
#include <random>

namespace prueba {
namespace {

std::string comoLoDaJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string textoDe(std::string_view t) {
  std::string s;
  nucleo::escritura::texto(s, t);
  return s;
}

TEST(TextoJson, EscribeLosTextosComoLasRespuestasJson) {
  using namespace std::string_literals;
  const std::vector<std::string> casos = {
      "", "Ana Pérez", "Ñandú «comillas» \"dobles\" y \\barra\\", "línea\nnueva\ty\rretorno\b\f", "\x01\x02\x1f\x7f fin",
      "\0con nulo\0"s, "😀 𝄞 € ٣ 中文", "/ no se escapa",
      // Not UTF-8: a lone continuation, a cut sequence, overlong forms, a surrogate, past U+10FFFF,
      // a sequence cut at the end, a cut one followed by ASCII and by a quote.
      "\x80", "a\xC3", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80",
      "ab\xE2\x82", "x\xE2\x82y", "\xC3\"", "\xFF\xFE", "ok é \xF0\x9F\x98 tras"};
  for (const auto& c : casos) EXPECT_EQ(textoDe(c), comoLoDaJson(Json(c))) << Json(c).dump(-1, ' ', true, Json::error_handler_t::replace);

  // Random bytes, and random mixes of the troublesome ones.
  std::mt19937 azar(20261231);
  const std::string piezas[] = {"a", "\"", "\\", "\n", "\x01", "\x7f", "é", "€", "😀", "\xC3", "\xE2\x82", "\x80", "\xF0\x9F", "\xED\xA0\x80"};
  for (int vuelta = 0; vuelta < 20000; ++vuelta) {
    std::string t;
    const int largo = static_cast<int>(azar() % 40);
    for (int k = 0; k < largo; ++k) {
      if (vuelta % 2) t += static_cast<char>(azar() % 256);
      else t += piezas[azar() % std::size(piezas)];
    }
    ASSERT_EQ(textoDe(t), comoLoDaJson(Json(t))) << Json(t).dump(-1, ' ', true, Json::error_handler_t::replace);
  }
}

TEST(TextoJson, EscribeCadaCeldaComoSuValor) {
  using C = nube::datos::Celda;
  struct Caso {
    C celda;
    Json valor;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const std::vector<Caso> casos = {
      {{C::Clase::nulo}, nullptr},
      {{C::Clase::entero, 0}, 0},
      {{C::Clase::entero, -1250}, -1250},
      {{C::Clase::entero, std::numeric_limits<std::int64_t>::max()}, std::numeric_limits<std::int64_t>::max()},
      {{C::Clase::entero, std::numeric_limits<std::int64_t>::min()}, std::numeric_limits<std::int64_t>::min()},
      {{C::Clase::entero, 9007199254740993}, 9007199254740993},
      {{C::Clase::real, 0, 2.5}, 2.5},
      {{C::Clase::real, 0, 100.0}, 100.0},
      {{C::Clase::real, 0, -0.0}, -0.0},
      {{C::Clase::real, 0, 0.1}, 0.1},
      {{C::Clase::real, 0, 1e300}, 1e300},
      {{C::Clase::real, 0, nan}, nan},
      {{C::Clase::real, 0, inf}, inf},
      {{C::Clase::texto, 0, 0, "[{\"monto\":1}]"}, "[{\"monto\":1}]"},
      {{C::Clase::texto, 0, 0, ""}, ""},
  };
  for (const auto& c : casos) {
    std::string s;
    nube::escribirCeldaJson(s, c.celda);
    EXPECT_EQ(s, comoLoDaJson(c.valor)) << comoLoDaJson(c.valor);
  }

  // A row as an object: names in byte order (upper case first, accents last), the last of a
  // repeated name.
  const auto columnas = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"zeta", "id", "Mayúscula", "año", "id", "a_b", "ab", "a", "\"raro\\"});
  const std::vector<Json> valores = {"z", 1, nullptr, 2026, 2, 3.5, "x", "y", "q"};
  nube::datos::Fila fila(columnas, valores);
  std::vector<C> celdas;
  for (const auto& v : valores) {
    if (v.is_null()) celdas.push_back({});
    else if (v.is_number_integer()) celdas.push_back({C::Clase::entero, v.get<std::int64_t>()});
    else if (v.is_number_float()) celdas.push_back({C::Clase::real, 0, v.get<double>()});
    else celdas.push_back({C::Clase::texto, 0, 0, v.get_ref<const std::string&>()});
  }
  nube::EscritorDeFilas escritor;
  std::string dos;
  escritor.escribir(dos, *columnas, celdas);
  dos += ',';
  escritor.escribir(dos, *columnas, celdas);
  const std::string una = comoLoDaJson(respaldo::filaComoObjeto(fila));
  EXPECT_EQ(dos, una + "," + una);
}

class PaginasDeRespaldo : public Libro {
 protected:
  // A few weeks of collections: payments, misses, interest and late fees.
  void historia() {
    const long long ana = alta("Ana Pérez", credito(1000, {{"pago_minimo", 250}, {"interes_tipo", "Porcentaje periodico"},
                                                           {"interes_valor", 5}, {"interes_frecuencia", "Semanal"},
                                                           {"mora_tipo", "Porcentaje"}, {"mora_valor", 2}}));
    const long long beto = alta("Beto Ruiz", credito(500, {{"mora_tipo", "Monto fijo"}, {"mora_valor", 30}}));
    alta("Carla Díaz", credito(750));
    cobrar(ana, "Pago", 250, "2026-01-11 10:00");
    cobrar(beto, "Falta", 0, "2026-01-11 11:00");
    cobrar(ana, "Falta", 0, "2026-01-18 10:00");
    cobrar(beto, "Pago", 120, "2026-01-18 11:00");
  }

  // The answer as the route gets it: the text the procedure wrote.
  std::string pagina(const std::string& tabla, const Json& despues, int limite) {
    auto db = s.servicio->base().tomar();
    Json p{{"p_empresa", e.id}, {"p_tabla", tabla}, {"p_despues", despues}, {"p_limite", limite}};
    auto r = nube::responderProcedimiento(*db, admin, s.servicio->ajustes(), "respaldo_tabla", std::move(p),
                                          {.instante = local("2026-01-20 12:00")});
    if (!r.texto) throw std::runtime_error("respaldo_tabla no escribió su respuesta");
    return *r.texto;
  }

  // The same pages as the rows as objects give them: all the table's rows in the order of its
  // key, cut in pages; the cursor is the last row's key.
  std::vector<std::string> paginasComoObjetos(const std::string& tabla, int limite) {
    const bool doble = tabla == "asignaciones_abono";
    auto db = s.servicio->base().tomar();
    auto filas = db->consultar("SELECT * FROM " + tabla + " WHERE empresa_id = ? ORDER BY " +
                                   (doble ? std::string("pago_id, disposicion_id") : std::string("id")),
                               {e.id});
    std::vector<std::string> paginas;
    for (std::size_t desde = 0; desde < filas.size() || paginas.empty(); desde += static_cast<std::size_t>(limite)) {
      Json lista = Json::array();
      const std::size_t hasta = std::min(filas.size(), desde + static_cast<std::size_t>(limite));
      for (std::size_t i = desde; i < hasta; ++i) lista.push_back(respaldo::filaComoObjeto(filas[i]));
      Json siguiente;
      if (hasta < filas.size()) {
        const Json& u = lista.back();
        siguiente = doble ? std::to_string(u["pago_id"].get<long long>()) + "-" + std::to_string(u["disposicion_id"].get<long long>())
                          : std::to_string(u["id"].get<long long>());
      }
      paginas.push_back(comoLoDaJson(Json{{"filas", lista}, {"siguiente", siguiente}}));
      if (hasta == filas.size()) break;
    }
    return paginas;
  }

  // Texts, numbers and JSON columns that make writing hard, in rows of every kind.
  void datosDificiles() {
    historia();
    auto db = s.servicio->base().tomar();
    nube::datos::Transaccion t(*db);
    const std::string raro = "Ñandú «comillas» \"dobles\" y \\barra\\ / línea\nnueva\ttab\r\b\f\x01\x1f\x7f 😀 𝄞";
    const std::string jsonRaro =
        "[{\"concepto\":\"Mora \\\"tarde\\\"\",\"nota\":\"l\\u00ednea\\nnueva 😀\",\"monto\":9007199254740993,\"x\":-0.5e3}]";
    db->ejecutar("UPDATE clientes SET notas = ?, direccion = ?, telefono = NULL, monto_buro = ?, veces_buro = ? "
                 "WHERE empresa_id = ? AND id = (SELECT min(id) FROM clientes WHERE empresa_id = ?)",
                 {raro, "", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), e.id, e.id});
    db->ejecutar("UPDATE pagos SET cargos = ?, motivo_correccion = ?, pago_minimo_aplicado = ? WHERE empresa_id = ? "
                 "AND id = (SELECT max(id) FROM pagos WHERE empresa_id = ?)",
                 {jsonRaro, raro, -9007199254740993LL, e.id, e.id});
    db->ejecutar("UPDATE movimientos_cuenta SET efectos = ?, motivo = ? WHERE empresa_id = ?", {jsonRaro, raro, e.id});
    db->ejecutar("UPDATE disposiciones SET notas = ?, plazo_objetivo_periodos = ? WHERE empresa_id = ?",
                 {"\"" + raro + "\"", 4000000000LL, e.id});
    for (int i = 1; i <= 3; ++i)
      db->ejecutar("INSERT INTO clasificaciones (empresa_id, id, nombre) VALUES (?, ?, ?)", {e.id, i, raro + std::to_string(i)});
    db->ejecutar("UPDATE miembros SET nombre_completo = ? WHERE empresa_id = ? AND rol = 'cajero'", {raro, e.id});
    db->ejecutar("UPDATE auditoria SET detalle = ?, datos_antes = ? WHERE empresa_id = ?", {raro, jsonRaro, e.id});
    db->ejecutar("UPDATE empresas SET negocio_eslogan = ? WHERE id = ?", {raro, e.id});
    for (int i = 1; i <= 5; ++i) {
      db->ejecutar("INSERT INTO gestiones (empresa_id, id, cliente_id, cobro, tipo, nota, compromiso, usuario, fecha, creado_en) "
                   "VALUES (?, ?, 1, NULL, 'Nota', ?, NULL, 'dueno', '2026-01-19', '2026-01-19T18:00:00Z')",
                   {e.id, i, i % 2 ? raro : std::string("¿Mañana?")});
      db->ejecutar("INSERT INTO cortes_turno (empresa_id, id, usuario, fecha, hora_cierre, cobrado_total, por_forma, razon, detalle) "
                   "VALUES (?, ?, 'caja', '2026-01-19', ?, ?, ?, ?, ?)",
                   {e.id, i, "2026-01-19T2" + std::to_string(i) + ":00:00Z", 123456789012LL * i, jsonRaro, raro, "[]"});
      db->ejecutar("INSERT INTO caja_movimientos (empresa_id, id, fecha, tipo, categoria, motivo, naturaleza, monto, usuario, creado_en) "
                   "VALUES (?, ?, '2026-01-19', 'Gasto', ?, ?, 'salida', ?, 'dueno', '2026-01-19T18:00:00Z')",
                   {e.id, 100 + i, "Categoría " + std::to_string(i), raro, 5000 * i});
    }
    t.confirmar();
  }
};

TEST_F(PaginasDeRespaldo, CadaPaginaEsElTextoDeSusFilasComoObjetos) {
  datosDificiles();
  for (const auto& tabla : nucleo::tablasRespaldo()) {
    if (tabla == "empresa") continue;
    bool conFilas = false;
    for (int limite : {1, 2, 7, 5000}) {
      const auto esperadas = paginasComoObjetos(tabla, limite);
      Json despues;
      for (std::size_t k = 0; k < esperadas.size(); ++k) {
        const std::string texto = pagina(tabla, despues, limite);
        ASSERT_EQ(texto, esperadas[k]) << tabla << ", páginas de " << limite << ", página " << k;
        despues = Json::parse(texto)["siguiente"];
        conFilas = conFilas || texto.find("\"filas\":[]") == std::string::npos;
      }
      EXPECT_TRUE(despues.is_null()) << tabla << ": el cursor sigue después de la última página";
    }
    EXPECT_TRUE(conFilas) << tabla << " no tiene filas que comparar";
  }
  // The business's own row is still the object it was.
  auto db = s.servicio->base().tomar();
  EXPECT_EQ(pagina("empresa", nullptr, 10),
            comoLoDaJson(Json{{"filas", Json::array({respaldo::filaEmpresa(*db, e.id)})}, {"siguiente", nullptr}}));
  EXPECT_NE(pagina("empresa", nullptr, 10).find("Ñandú «comillas»"), std::string::npos);
}

TEST_F(PaginasDeRespaldo, LasReglasDeLasPaginasNoCambian) {
  historia();
  // In-process callers get the written answer as a value.
  Json p = llamar("respaldo_tabla", {{"p_tabla", "pagos"}, {"p_limite", 0}}, "2026-01-20 12:00");
  EXPECT_EQ(p["filas"].size(), 1u);  // the limit is at least one row
  EXPECT_TRUE(p["siguiente"].is_string());
  for (const auto& [tabla, cursor] : std::vector<std::pair<std::string, std::string>>{
           {"pagos", "abc"}, {"pagos", "1-2"}, {"pagos", "-1"}, {"pagos", "1234567890123456789"},
           {"asignaciones_abono", "5"}, {"asignaciones_abono", "5-"}, {"asignaciones_abono", "5-x"}})
    EXPECT_EQ(rechazo("respaldo_tabla", {{"p_tabla", tabla}, {"p_despues", cursor}}, "2026-01-20 12:00"),
              "El cursor del respaldo no es válido.")
        << tabla << " " << cursor;
  EXPECT_EQ(rechazo("respaldo_tabla", {{"p_tabla", "cuentas"}}, "2026-01-20 12:00"), "La tabla cuentas no está en el respaldo.");
  // Only an administrator of the business reads it.
  EXPECT_FALSE(rechazo("respaldo_tabla", {{"p_tabla", "clientes"}}, "2026-01-20 12:00", &cajero).empty());
  const auto otra = crearEmpresaDePrueba(*s.servicio, "Préstamos Ajenos");
  const auto ajeno = contextoDe(*s.servicio, otra.adminId);
  EXPECT_FALSE(rechazo("respaldo_tabla", {{"p_tabla", "clientes"}}, "2026-01-20 12:00", &ajeno).empty());
}

TEST_F(PaginasDeRespaldo, PorHttpLaPaginaSaleComoSeEscribio) {
  datosDificiles();
  const std::string token = sesionPara(*s.servicio, e.adminId)["access_token"];
  auto h = s.conClave({{"Authorization", "Bearer " + token}});
  auto c = s.cliente();
  const Json cuerpo{{"p_empresa", e.id}, {"p_tabla", "movimientos_cuenta"}, {"p_limite", 2}};
  auto r = c.Post("/rest/v1/rpc/respaldo_tabla", h, cuerpo.dump(), "application/json");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(r->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(r->body, paginasComoObjetos("movimientos_cuenta", 2).front());
  // Asked for as one object, the answer (an object already) is the same.
  auto h2 = h;
  h2.emplace("Accept", "application/vnd.pgrst.object+json");
  auto r2 = c.Post("/rest/v1/rpc/respaldo_tabla", h2, cuerpo.dump(), "application/json");
  ASSERT_TRUE(r2);
  EXPECT_EQ(r2->status, 200);
  EXPECT_EQ(r2->body, r->body);
  // A cashier is refused as before.
  const std::string tokenCajero = sesionPara(*s.servicio, e.cajeroId)["access_token"];
  auto r3 = c.Post("/rest/v1/rpc/respaldo_tabla", s.conClave({{"Authorization", "Bearer " + tokenCajero}}), cuerpo.dump(),
                   "application/json");
  ASSERT_TRUE(r3);
  EXPECT_EQ(r3->status, 403) << r3->body;
}

}  // namespace
}  // namespace prueba
