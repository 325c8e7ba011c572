// The data layer as the procedures rely on it, on whichever engine the tests run (SQLite,
// or PostgreSQL with TANDARA_PRUEBAS_POSTGRES): placeholders, result types, constraint
// errors, nested transactions and the dialect's forms.
#include "ayuda.hpp"
#include "datos/dialecto.hpp"
#include "datos/migraciones.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using nube::datos::Valor;
namespace dialecto = nube::datos::dialecto;

// Each test gets a service of its own with an empty prueba_datos table, and works through one
// connection borrowed from the service's pool.
class Datos : public ::testing::Test {
 protected:
  prueba::ServicioDePrueba s;
  // Declared after s, so it is destroyed first and the connection is back in the pool before the
  // service stops.
  nube::datos::Base::Prestamo db = s.servicio->base().tomar();
  void SetUp() override {
    // Written in SQLite's form and translated for PostgreSQL, so both engines get the same
    // constraints, and the translation is exercised before each test. Inserts leave out id, which
    // the engine then draws.
    const std::string tabla =
        "CREATE TABLE prueba_datos (id INTEGER PRIMARY KEY, clave TEXT NOT NULL UNIQUE, monto INTEGER NOT NULL "
        "DEFAULT 0 CHECK (monto >= 0), nota TEXT)";
    db->guion(db->motor() == nube::datos::Motor::sqlite ? tabla : nube::datos::adaptarAPostgres(tabla));
  }
  void TearDown() override { db->guion("DROP TABLE prueba_datos"); }
};

// Each case has a question mark that is text next to one that is a parameter. Were the wrong one
// replaced, the number of parameters would not match or the value would come out different.
TEST_F(Datos, LosSignosDeParametroSoloFueraDeLiteralesNombresYComentarios) {
  struct Caso {
    const char* sql;
    nube::datos::Parametros p;
    Valor esperado;
  };
  // In the second case the doubled quote must not end the literal, so the ? after it stays text
  // and "!" goes to the last one, giving it's ?!. In the fourth the comment ends at the line
  // break, so the sum 1 + 1 still runs. In the sixth ?1 is used twice: a, a and b give aab.
  const std::vector<Caso> casos = {
      {"SELECT '?' || ? AS v", {"x"}, "?x"},
      {"SELECT 'it''s ?' || ? AS v", {"!"}, "it's ?!"},
      {"SELECT ? || '' AS \"¿qué?\"", {"7"}, "7"},
      {"SELECT ? -- ¿y esto?\n + 1 AS v", {1}, 2},
      {"SELECT /* ? */ ? AS v", {"y"}, "y"},
      {"SELECT ?1 || ?1 || ?2 AS v", {"a", "b"}, "aab"},
      {"SELECT CASE WHEN ? IS NULL THEN 'nulo' ELSE 'algo' END AS v", {nullptr}, "nulo"},
      {"SELECT CASE WHEN ? IS NULL THEN 'nulo' ELSE 'algo' END AS v", {3}, "algo"},
  };
  for (const auto& c : casos) EXPECT_EQ(db->valor(c.sql, c.p), c.esperado) << c.sql;
  // A value never becomes SQL.
  const std::string hostil = "x'); DROP TABLE prueba_datos; --";
  // The hostile text is stored and then found again by equality, so it went in and came back as
  // one value. Had it run as SQL, the table would be missing from the next query and from
  // TearDown.
  db->ejecutar("INSERT INTO prueba_datos (clave, nota) VALUES (?, ?)", {hostil, "?"});
  EXPECT_EQ(db->valor("SELECT nota FROM prueba_datos WHERE clave = ?", {hostil}), "?");
}

TEST_F(Datos, LosResultadosLleganConLosTiposDeSqlite) {
  // The first amount does not fit in 32 bits, so a column or a result narrowed to a plain int
  // would show in the sum.
  db->ejecutar("INSERT INTO prueba_datos (clave, monto) VALUES ('a', 9000000000000), ('b', 5)");
  auto f = db->una(
      "SELECT SUM(monto) AS suma, COUNT(*) AS n, MAX(clave) AS texto, MAX(nota) AS nulo, 1.5 AS real, "
      "(SELECT 1 = 1) AS verdad, (SELECT 1 = 0) AS falso, AVG(monto) AS promedio FROM prueba_datos");
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)["suma"], Valor(9000000000005LL));
  // The JSON comparison above takes 5 and 5.0 as equal, so the integer type needs a check of its
  // own. PostgreSQL adds up BIGINT as numeric, which has to arrive here as an integer all the
  // same.
  EXPECT_TRUE((*f)["suma"].is_number_integer());
  EXPECT_EQ((*f)["n"], Valor(2));
  EXPECT_EQ((*f)["texto"], Valor("b"));
  EXPECT_TRUE((*f)["nulo"].is_null());
  EXPECT_EQ((*f)["real"], Valor(1.5));
  // PostgreSQL has a boolean type and SQLite answers 1 or 0; the data layer hands out the numbers
  // on both.
  EXPECT_EQ((*f)["verdad"], Valor(1));
  EXPECT_EQ((*f)["falso"], Valor(0));
  // The average of 9000000000000 and 5 is half of 9000000000005, so the fraction must survive.
  EXPECT_DOUBLE_EQ((*f)["promedio"].get<double>(), 4500000000002.5);
  // Ids drawn by the engine, and what the last insert drew.
  db->ejecutar("INSERT INTO prueba_datos (clave) VALUES ('c')");
  // Asked on the same connection that made the insert, and compared with the id stored in the row.
  EXPECT_EQ(db->ultimoId(), db->valor("SELECT id FROM prueba_datos WHERE clave = 'c'").get<std::int64_t>());
}

TEST_F(Datos, UnicoYCheckSonErroresDeRestriccionYLaTransaccionSeDeshace) {
  db->ejecutar("INSERT INTO prueba_datos (clave) VALUES ('a')");
  // One statement for each kind of constraint: UNIQUE, CHECK and NOT NULL. They must all surface
  // as the same exception type, whatever the engine calls them.
  for (const char* sql : {"INSERT INTO prueba_datos (clave) VALUES ('a')",
                          "INSERT INTO prueba_datos (clave, monto) VALUES ('z', -1)",
                          "INSERT INTO prueba_datos (clave) VALUES (NULL)"}) {
    // Never confirmed, so it is undone at the end of the round, taking 'antes' with it. If it were
    // not, the next round's 'antes' would break the UNIQUE rule outside the EXPECT_THROW and the
    // test would fail there.
    nube::datos::Transaccion t(*db);
    db->ejecutar("INSERT INTO prueba_datos (clave) VALUES ('antes')");
    EXPECT_THROW(db->ejecutar(sql), nube::datos::ErrorDeRestriccion) << sql;
  }
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM prueba_datos"), Valor(1));
  // An inner failure dooms the outer transaction; a committed one keeps everything.
  {
    // The inner transaction ends without confirming, so the outer one can no longer be confirmed
    // and 'b' is lost.
    nube::datos::Transaccion exterior(*db);
    db->ejecutar("INSERT INTO prueba_datos (clave) VALUES ('b')");
    { nube::datos::Transaccion interior(*db); }
    EXPECT_THROW(exterior.confirmar(), std::runtime_error);
  }
  {
    nube::datos::Transaccion exterior(*db);
    db->ejecutar("INSERT INTO prueba_datos (clave) VALUES ('c')");
    {
      // Confirming the inner transaction settles nothing by itself; 'c' and 'd' are kept when the
      // outer one confirms. With 'b' undone, the count below is 2.
      nube::datos::Transaccion interior(*db);
      db->ejecutar("INSERT INTO prueba_datos (clave) VALUES ('d')");
      interior.confirmar();
    }
    exterior.confirmar();
  }
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM prueba_datos WHERE clave IN ('b', 'c', 'd')"), Valor(2));
}

TEST_F(Datos, LasFormasDelDialectoDanLoMismoEnAmbosMotores) {
  const auto m = db->motor();
  db->ejecutar("INSERT INTO prueba_datos (clave, monto) VALUES ('Pagó', 3), ('pago', 4), ('Falta', 5)");
  // The pattern must match 'Pagó' and 'pago' in spite of the capital, and leave 'Falta' out: 3 + 4
  // = 7.
  EXPECT_EQ(db->valor("SELECT SUM(monto) FROM prueba_datos WHERE clave " + std::string(dialecto::comoSinMayusculas(m)) +
                      " 'pag%'"),
            Valor(7));
  // lista turns one parameter holding a JSON array into rows with a column named value, so a list
  // of any length needs a single placeholder. Here [3,5] picks the amounts 3 and 5, which add up
  // to 8.
  EXPECT_EQ(db->valor("SELECT SUM(p.monto) FROM prueba_datos p WHERE p.monto IN (SELECT value FROM " +
                          dialecto::lista(m, dialecto::Elementos::enteros) + ")",
                      {"[3,5]"}),
            Valor(8));
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM " + dialecto::lista(m, dialecto::Elementos::textos) +
                          " c JOIN prueba_datos p ON p.clave = c.value",
                      {R"(["Falta","nadie"])"}),
            Valor(1));
  // The rows are put in order by the inner query, before they are gathered. Results are parsed
  // before comparing because the engines may space their JSON text differently.
  auto arreglo = db->valor("SELECT " + dialecto::arregloAgregado(m, dialecto::arreglo(m, "x.clave, x.monto")) +
                           " FROM (SELECT clave, monto FROM prueba_datos ORDER BY monto) x");
  EXPECT_EQ(nlohmann::json::parse(arreglo.get<std::string>()), nlohmann::json::parse(R"([["Pagó",3],["pago",4],["Falta",5]])"));
  // PostgreSQL's own JSON aggregate gives NULL when there are no rows, while SQLite's gives [].
  // The dialect must give an empty array on both, so callers can parse the result without a
  // special case.
  auto vacio = db->valor("SELECT " + dialecto::arregloAgregado(m, "x.monto") + " FROM prueba_datos x WHERE x.monto > 100");
  EXPECT_EQ(nlohmann::json::parse(vacio.get<std::string>()), nlohmann::json::array());
  // comoJson marks the text as JSON already; without it the value of k would be the string "[1,2]"
  // and not an array.
  auto objeto = db->valor("SELECT " + dialecto::objeto(m, "'k', " + dialecto::comoJson(m, "'[1,2]'")));
  EXPECT_EQ(nlohmann::json::parse(objeto.get<std::string>()), nlohmann::json::parse(R"({"k":[1,2]})"));
  EXPECT_EQ(db->valor("SELECT " + dialecto::mayor(m, "2", "?") + " AS v", {5}), Valor(5));
  EXPECT_EQ(db->valor("SELECT " + dialecto::menor(m, "2", "?") + " AS v", {5}), Valor(2));
  EXPECT_TRUE(dialecto::existeTabla(*db, "prueba_datos"));
  EXPECT_FALSE(dialecto::existeTabla(*db, "no_existe"));
  EXPECT_EQ(dialecto::columnasDe(*db, "prueba_datos"), (std::vector<std::string>{"id", "clave", "monto", "nota"}));
}

// Works on text alone and needs no database, so the PostgreSQL translation is checked in SQLite
// runs too.
TEST(Migraciones, LosTiposDeSqliteSeLeenComoLosGuardaPostgres) {
  struct Caso {
    const char* sqlite;
    const char* postgres;
  };
  // An INTEGER PRIMARY KEY becomes an identity column, while any other INTEGER becomes BIGINT.
  // Types change as whole words outside literals and comments, so INTEGERS and real_x stay as they
  // are. WITHOUT ROWID and AUTOINCREMENT are dropped and the space before them remains, which the
  // expected texts include.
  const std::vector<Caso> casos = {
      {"id INTEGER PRIMARY KEY,", "id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"},
      {"monto integer NOT NULL DEFAULT 0", "monto BIGINT NOT NULL DEFAULT 0"},
      {"tasa REAL, PRIMARY KEY (a, id)) WITHOUT ROWID;", "tasa DOUBLE PRECISION, PRIMARY KEY (a, id)) ;"},
      {"nota TEXT DEFAULT 'INTEGER REAL' -- INTEGER\n", "nota TEXT DEFAULT 'INTEGER REAL' -- INTEGER\n"},
      {"enteros INTEGERS, real_x TEXT", "enteros INTEGERS, real_x TEXT"},
      {"n INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT DEFAULT 'it''s REAL'", "n BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY , t TEXT DEFAULT 'it''s REAL'"},
  };
  for (const auto& c : casos) EXPECT_EQ(nube::datos::adaptarAPostgres(c.sqlite), c.postgres) << c.sqlite;
}

}  // namespace

namespace {

// A server restart or a killed backend leaves a dead link: the request that meets it fails,
// and the pool replaces the connection instead of handing it out again.
TEST(DatosPostgres, UnaConexionCortadaSeReemplazaEnElGrupo) {
  prueba::ServicioDePrueba s;
  auto& base = s.servicio->base();
  if (base.motor() != nube::datos::Motor::postgres) GTEST_SKIP() << "solo con PostgreSQL (TANDARA_PRUEBAS_POSTGRES)";
  {
    auto victima = base.tomar();
    // The link is cut from the server's side: this connection tells its process id, and a second
    // one from the same pool ends that process. The pool must therefore be able to lend two at
    // once.
    const auto pid = victima->valor("SELECT pg_backend_pid()");
    {
      auto otra = base.tomar();
      otra->valor("SELECT pg_terminate_backend(?)", {pid});
    }
    // Which exception comes does not matter, just that the query fails; after it the connection
    // must know that it is no longer usable. It goes back to the pool in that state when the block
    // ends.
    EXPECT_ANY_THROW(victima->valor("SELECT 1"));
    EXPECT_FALSE(victima->sana());
  }
  // Loans are taken one after another, each going back at the end of its round. A dead link handed
  // out again would throw here.
  for (int i = 0; i < 4; ++i) {
    auto c = base.tomar();
    EXPECT_EQ(c->valor("SELECT 1 + 1"), Valor(2));
  }
}

// Two writers of one business, each in its own open transaction: the second one's mark is
// taken after the first commits, so the marks of the business never tie.
TEST(DatosPostgres, DosEscriturasDeUnNegocioNoEmpatanSusMarcas) {
  prueba::ServicioDePrueba s;
  auto& base = s.servicio->base();
  if (base.motor() != nube::datos::Motor::postgres) GTEST_SKIP() << "solo con PostgreSQL (TANDARA_PRUEBAS_POSTGRES)";
  {
    auto db = base.tomar();
    // The trigger calls a function from the service's own schema, so this small table moves the
    // marks of a business just as a real one would.
    db->guion("CREATE TABLE prueba_marcas (empresa_id TEXT NOT NULL, fecha TEXT NOT NULL); "
              "CREATE TRIGGER prueba_marcas_alta AFTER INSERT ON prueba_marcas FOR EACH ROW "
              "EXECUTE FUNCTION informes_marcas_mover();");
  }
  auto primera = base.tomar();
  primera->comenzar(true);
  primera->ejecutar("INSERT INTO prueba_marcas (empresa_id, fecha) VALUES ('negocio-marcas', '2026-01-05')");
  // Runs on its own connection, since two transactions cannot be open side by side on one.
  std::thread segunda([&] {
    auto db = base.tomar();
    db->comenzar(true);
    db->ejecutar("INSERT INTO prueba_marcas (empresa_id, fecha) VALUES ('negocio-marcas', '2026-01-12')");
    db->confirmar();
  });
  // The pause gives the second writer time to reach its insert while the first transaction is
  // still open, which is the case under test.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  primera->confirmar();
  segunda.join();
  // Both writers use one business but different dates, so each leaves its own row and the two
  // marks can be compared.
  auto marcas = primera->consultar("SELECT marca FROM informes_marcas WHERE empresa_id = 'negocio-marcas' ORDER BY fecha");
  ASSERT_EQ(marcas.size(), 2u);
  EXPECT_NE(marcas[0].entero("marca"), marcas[1].entero("marca"));
  primera->guion("DROP TABLE prueba_marcas");
}

}  // namespace

// Instances started together on a new data folder open its file at the same moment; every
// one must come up (SQLite refuses all but one switch to WAL at once, without waiting).
TEST(DatosSqlite, VariasConexionesAbrenJuntasUnArchivoNuevo) {
  // The clash depends on timing, so it is tried on twenty new folders, with eight connections
  // each.
  for (int vuelta = 0; vuelta < 20; ++vuelta) {
    const auto carpeta = prueba::carpetaTemporal();
    constexpr int kConexiones = 8;
    std::atomic<int> listas{0}, fallas{0};
    std::string error;
    std::mutex candado;
    std::vector<std::thread> hilos;
    for (int i = 0; i < kConexiones; ++i)
      hilos.emplace_back([&] {
        // Each thread reports itself and then waits until all eight have, so the files are opened
        // as close together as possible.
        ++listas;
        while (listas < kConexiones) std::this_thread::yield();
        // An exception leaving a thread would end the program, so failures are counted here and
        // judged after the join.
        try {
          auto base = nube::datos::Base::abrirSqlite(carpeta / "nube.db", 1);
          if (base->tomar()->valor("PRAGMA journal_mode") != "wal") throw std::runtime_error("sin WAL");
        } catch (const std::exception& e) {
          ++fallas;
          // The counters are atomic, but the string is shared by all the threads and needs the
          // lock. The last failure's text is the one kept.
          std::lock_guard l(candado);
          error = e.what();
        }
      });
    // Each connection closes at the end of its thread's block, so after the joins the folder can
    // be removed on Windows too.
    for (auto& h : hilos) h.join();
    std::filesystem::remove_all(carpeta);
    ASSERT_EQ(fallas, 0) << "vuelta " << vuelta << ": " << error;
  }
}
