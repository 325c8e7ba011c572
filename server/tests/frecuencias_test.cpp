// Callers' counters in the database: a sliding window per key, reservations that count every
// key or none, hits given back and forgotten, expired hits swept, and one limit for two
// services (two connection pools) over the same database.
#include "auth/frecuencias.hpp"
#include "ayuda.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using nube::Frecuencias;

class Frecuencia : public ::testing::Test {
 protected:
  prueba::ServicioDePrueba s;
  nube::datos::Base::Prestamo db = s.servicio->base().tomar();
  Frecuencias f;
  const std::int64_t t0 = Frecuencias::ahoraMs();

  bool reservar(const std::vector<Frecuencias::Tope>& topes, std::int64_t ms) { return f.reservar(*db, topes, t0 + ms).has_value(); }
  std::int64_t filas() { return db->valor("SELECT count(*) FROM frecuencias").get<std::int64_t>(); }
};

TEST_F(Frecuencia, CadaClaveCuentaEnSuVentanaYUnRechazoNoCuentaNada) {
  const Frecuencias::Tope correo{"ingreso:ana@ejemplo.mx", 2, 10}, ip{"ingreso-ip:10.0.0.1", 3, 10};
  struct Paso {
    std::vector<Frecuencias::Tope> topes;
    std::int64_t ms;
    bool pasa;
  };
  const std::vector<Paso> pasos{
      {{correo, ip}, 0, true},
      {{correo, ip}, 1000, true},
      {{correo, ip}, 2000, false},  // the address is at its maximum: the IP is not counted either
      {{ip}, 3000, true},           // so the IP still has its third
      {{ip}, 3500, false},
      {{correo, ip}, 10'000, false},  // the first hit still counts at the window's last instant
      {{correo}, 10'001, true},       // and not after it
      {{correo}, 10'002, false},
  };
  for (std::size_t i = 0; i < pasos.size(); ++i)
    EXPECT_EQ(reservar(pasos[i].topes, pasos[i].ms), pasos[i].pasa) << "paso " << i;
  auto g = f.consultar(*db, ip.clave, 10, t0 + 10'500);
  EXPECT_EQ(g.cuenta, 2);  // the hits at 1000 and 3000
  EXPECT_EQ(g.segundosDesdeElUltimo, 7);
  EXPECT_EQ(f.consultar(*db, "ingreso:nadie@ejemplo.mx", 10, t0).segundosDesdeElUltimo, -1);
  // Neither an address nor an IP is kept in clear.
  EXPECT_EQ(db->valor("SELECT count(*) FROM frecuencias WHERE clave LIKE '%ejemplo%' OR clave LIKE '%10.0.0.1%'").get<std::int64_t>(), 0);
}

TEST_F(Frecuencia, UnExitoOlvidaLaDireccionYDevuelveSoloSuIntentoDeIp) {
  const Frecuencias::Tope ip{"ingreso-ip:10.0.0.2", 3, 60};
  ASSERT_TRUE(reservar({{"ingreso:luis@ejemplo.mx", 5, 60}, ip}, 0));
  auto bueno = f.reservar(*db, {{"ingreso:ana@ejemplo.mx", 5, 60}, ip}, t0 + 1);
  ASSERT_TRUE(bueno);
  ASSERT_TRUE(reservar({{"ingreso:ana@ejemplo.mx", 5, 60}, ip}, 2));
  f.devolver(*db, {(*bueno)[1]}, {"ingreso:ana@ejemplo.mx"});
  EXPECT_EQ(f.consultar(*db, "ingreso:ana@ejemplo.mx", 60, t0 + 3).cuenta, 0);
  EXPECT_EQ(f.consultar(*db, "ingreso:luis@ejemplo.mx", 60, t0 + 3).cuenta, 1);
  EXPECT_EQ(f.consultar(*db, ip.clave, 60, t0 + 3).cuenta, 2);
}

TEST_F(Frecuencia, LoVencidoSeBarreYLaTablaQuedaConLaUltimaVentana) {
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(reservar({{"correo-ip:10.0.0." + std::to_string(i), 30, 3600}}, i));
  ASSERT_TRUE(reservar({{"correo-intervalo:ana@ejemplo.mx", 1, 55}}, 100));
  EXPECT_EQ(f.barrer(*db, t0 + 100 + 55'000), 0);
  EXPECT_EQ(f.barrer(*db, t0 + 100 + 55'001), 1);
  EXPECT_EQ(filas(), 50);
  // A write an hour later sweeps by itself what no longer counts: only its own hit stays.
  ASSERT_TRUE(reservar({{"ingreso:ana@ejemplo.mx", 10, 900}}, 3'600'000 + 60));
  EXPECT_EQ(filas(), 1);
}

// Two services over one database (two pools, as two instances are; on SQLite, two
// connections to one file), many attempts at once on each: one limit in all.
TEST_F(Frecuencia, DosServiciosSobreUnaBaseCompartenElTope) {
  const auto& a = s.servicio->ajustes();
  auto otra = nube::datos::Base::abrir(a.base, a.datos / "nube.db", 8);
  nube::datos::Base* bases[] = {&s.servicio->base(), otra.get()};
  Frecuencias instancias[2];
  std::atomic<int> pasaron{0}, pasaronIp{0};
  std::vector<std::thread> hilos;
  for (int i = 0; i < 24; ++i)
    hilos.emplace_back([&, i] {
      auto c = bases[i % 2]->tomar();
      if (instancias[i % 2].reservar(*c, {{"ingreso:ana@ejemplo.mx", 7, 900}, {"ingreso-ip:10.0.0." + std::to_string(i % 3), 1000, 900}}))
        ++pasaron;
      if (instancias[i % 2].reservar(*c, {{"ingreso:" + std::to_string(i) + "@ejemplo.mx", 10, 900}, {"ingreso-ip:10.9.9.9", 5, 900}}))
        ++pasaronIp;
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(pasaron.load(), 7);
  EXPECT_EQ(pasaronIp.load(), 5);
}

}  // namespace
