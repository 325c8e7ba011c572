// Administration rules whose cases need more than one answer to check: the zone choices,
// the schedule of a change of period start and the permission catalogue.
#include "administracion/ajustes.hpp"
#include "administracion/bitacora.hpp"
#include "administracion/permisos.hpp"

#include <gtest/gtest.h>

namespace {

using nucleo::ReglaDeSemana;

TEST(Administracion, ZonaPropiaFueraDeLaListaVaPrimero) {
  auto lista = nucleo::opcionesZona("Europe/Madrid");
  ASSERT_EQ(lista.size(), nucleo::zonasHorarias().size() + 1);
  EXPECT_EQ(lista[0].valor, "Europe/Madrid");
  EXPECT_EQ(lista[0].etiqueta, "Europe/Madrid");
  EXPECT_EQ(nucleo::opcionesZona("America/Lima").size(), 23u);
  EXPECT_EQ(nucleo::opcionesZona(std::nullopt)[0].valor, "America/Merida");
}

struct CasoSemana {
  const char* nombre;
  ReglaDeSemana actual;
  int inicio;
  const char* hora;
  const char* hoy;
  ReglaDeSemana espera;
};

TEST(Administracion, CambioDeSemanaDesdeElFinDelPeriodo) {
  const ReglaDeSemana base{4, std::nullopt, std::nullopt, "21:00", std::nullopt};
  const ReglaDeSemana pendiente{0, 4, "2026-01-09", "21:00", "21:00"};
  const CasoSemana casos[] = {
      {"sin cambio", base, 4, "21:00", "2026-01-06", base},
      // Tuesday 6 Jan is in the period Friday 2 to Thursday 8: the new start applies from Friday 9.
      {"nuevo inicio", base, 0, "21:00", "2026-01-06", pendiente},
      {"solo la hora", base, 4, "19:30", "2026-01-06", {4, 4, "2026-01-09", "19:30", "21:00"}},
      {"se reemplaza lo pendiente", pendiente, 2, "20:00", "2026-01-07", {2, 4, "2026-01-09", "20:00", "21:00"}},
      {"volver a lo de hoy cancela", pendiente, 4, "21:00", "2026-01-07", base},
      // Once the change took effect, a new one is scheduled from the end of the new period.
      {"tras un cambio cumplido", pendiente, 3, "21:00", "2026-01-13", {3, 0, "2026-01-19", "21:00", "21:00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto r = nucleo::programarCambioDeSemana(c.actual, c.inicio, c.hora, c.hoy);
    EXPECT_EQ(r.inicio, c.espera.inicio);
    EXPECT_EQ(r.anterior, c.espera.anterior);
    EXPECT_EQ(r.cambioDesde, c.espera.cambioDesde);
    EXPECT_EQ(r.cierreHora, c.espera.cierreHora);
    EXPECT_EQ(r.cierreHoraAnterior, c.espera.cierreHoraAnterior);
  }
}

TEST(Administracion, CatalogoDePermisosEnSuOrden) {
  auto c = nucleo::catalogoPermisos();
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c.front().clave, "cobranza_registrar");
  EXPECT_EQ(c.back().clave, "caja_movimientos");
  EXPECT_EQ(nucleo::permisosCajeroPorDefecto(),
            (std::vector<std::string>{"cobranza_registrar", "clientes_editar", "atrasados_gestionar", "caja_movimientos"}));
  EXPECT_EQ(nucleo::etiquetasPermiso().size(), 16u);
}

TEST(Administracion, CamposQueNuncaSeListan) {
  for (const char* k : {"id", "empresa_id", "revision", "ine_frente", "aval_ine_reverso", "foto", "aval_foto_casa",
                        "foto_url", "documento_url", "clasificacion_id"})
    EXPECT_TRUE(nucleo::campoOculto(k)) << k;
  for (const char* k : {"negocio_logo_url", "nombre", "saldo_actual", "identificacion", "aval_nombre"})
    EXPECT_FALSE(nucleo::campoOculto(k)) << k;
}

}  // namespace
