// The administration procedures: the settings diff, the move of every active client to a
// new collection day with balances untouched, the members' roles and permissions (the
// last administrator stays), classifications and the activity log.
#include "../libro/escenario.hpp"
#include "calendario/fechas.hpp"
#include "rpc/registro.hpp"

#include <gtest/gtest.h>

namespace prueba {
namespace {

using Json = nlohmann::json;

// A call as a given member now, through the registry's checks; the refusal's sentence is
// thrown as ErrorServicio.
Json llamarAhora(nube::Servicio& s, const nube::Contexto& quien, const std::string& proc, Json p) {
  // The connection is held for the whole call. The demo test at the end calls this while still
  // holding its own, so the base must be able to lend a second one meanwhile.
  auto db = s.base().tomar();
  return nube::ejecutarProcedimiento(*db, quien, s.ajustes(), proc, p);
}

std::string rechazoAhora(nube::Servicio& s, const nube::Contexto& quien, const std::string& proc, Json p) {
  try {
    llamarAhora(s, quien, proc, std::move(p));
  } catch (const nube::ErrorServicio& e) {
    return e.mensaje;
  }
  return "";
}

// Shared helpers for the tests below. The instant travels with each call instead of coming from
// the clock, so a test can save on one date, close on another and know which period each step
// falls in.
class Administracion : public Libro {
 protected:
  // Returns the settings as the procedure answers them after saving. The default instant is a
  // Tuesday inside the period Friday 2 to Thursday 8 January; tests about moving clients pass a
  // later one.
  Json guardar(Json ajustes, const std::string& cuando = "2026-01-06 10:00") {
    return llamar("administracion_guardar", {{"p_ajustes", std::move(ajustes)}}, cuando);
  }
  std::string rechazoAjustes(Json ajustes) {
    return rechazo("administracion_guardar", {{"p_ajustes", std::move(ajustes)}}, "2026-01-06 10:00");
  }
  // The highest id is the newest row, so a test has to read it before it makes another call that
  // logs. With no rows the result is a null Json.
  Json ultimaAuditoria() {
    auto db = s.servicio->base().tomar();
    auto f = db->una("SELECT entidad, accion, datos_antes, datos_despues, detalle FROM auditoria WHERE empresa_id = ? "
                     "ORDER BY id DESC LIMIT 1", {e.id});
    return f ? Json{{"entidad", f->texto("entidad")}, {"accion", f->texto("accion")}, {"antes", f->json("datos_antes")},
                    {"despues", f->json("datos_despues")}, {"detalle", f->json("detalle")}}
             : Json();
  }
  // Counts this business's rows only. Tests compare it before and after a call to prove that a
  // refused, repeated or empty change logged nothing.
  long long filasDeAuditoria() {
    auto db = s.servicio->base().tomar();
    return db->valor("SELECT COUNT(*) FROM auditoria WHERE empresa_id = ?", {e.id}).get<long long>();
  }
};

TEST_F(Administracion, AjustesConSuPeriodoDeHoy) {
  // Tuesday 6 Jan 2026, default rule (Friday starts, Sunday collection).
  Json a = llamar("administracion_ajustes", Json::object(), "2026-01-06 10:00");
  // Weekdays count from Monday as 0, so 6 is Sunday and the 4 below is Friday. The dates of the
  // current period further down agree: 2 January 2026 is a Friday and the 4th a Sunday.
  EXPECT_EQ(a["dia_cobro"], 6);
  EXPECT_EQ(a["periodo_inicio"], 4);
  EXPECT_EQ(a["cierre_hora"], "21:00");
  EXPECT_EQ(a["formas_pago"], Json::array({"Efectivo"}));
  EXPECT_EQ(a["pago_sugerido"].get<double>(), 250);
  // Tuesday 6 lies in the week that began on Friday 2. Its collection day, Sunday 4, has already
  // passed and is still reported, because it belongs to the period and is not the next one to
  // come.
  EXPECT_EQ(a["periodo_actual"], (Json{{"desde", "2026-01-02"}, {"hasta", "2026-01-08"}, {"cobro", "2026-01-04"}}));
  EXPECT_TRUE(a["cambio_pendiente"].is_null());
  EXPECT_EQ(a["codigo"], llamar("usuarios_lista", Json::object(), "2026-01-06 10:00")["codigo"]);
}

TEST_F(Administracion, SoloCambiaLoQueDifiereYLoAnotaUnaVez) {
  const long long antes = filasDeAuditoria();
  // The input is deliberately untidy: padded text, an amount written as a string, a currency equal
  // to the stored one and a slogan of spaces. Text has to come back trimmed, "300.00" as the
  // number 300, and the blank slogan as null.
  Json r = guardar({{"negocio_nombre", "  Abarrotes Lupita "}, {"pago_sugerido", "300.00"}, {"moneda", "MXN"},
                    {"formas_pago", {" Efectivo", "Transferencia "}}, {"negocio_eslogan", "   "}});
  EXPECT_EQ(r["negocio_nombre"], "Abarrotes Lupita");
  EXPECT_EQ(r["pago_sugerido"].get<double>(), 300);
  EXPECT_EQ(r["formas_pago"], Json::array({"Efectivo", "Transferencia"}));
  EXPECT_TRUE(r["negocio_eslogan"].is_null());
  // Clients are rescheduled for a new collection day; a save that leaves the day alone reports
  // zero.
  EXPECT_EQ(r["clientes_reacomodados"], 0);
  Json a = ultimaAuditoria();
  EXPECT_EQ(a["entidad"], "empresa");
  EXPECT_EQ(a["accion"], "ajustes");
  // The currency and the empty slogan were already so: only three fields changed.
  EXPECT_EQ(a["despues"], (Json{{"negocio_nombre", "Abarrotes Lupita"}, {"pago_sugerido", 300.0},
                                {"formas_pago", {"Efectivo", "Transferencia"}}}));
  // The earlier values have the same three keys as the new ones, so the two sides can be read
  // field by field. The name was never set and therefore appears as null.
  EXPECT_EQ(a["antes"], (Json{{"negocio_nombre", nullptr}, {"pago_sugerido", 250.0}, {"formas_pago", {"Efectivo"}}}));
  EXPECT_EQ(filasDeAuditoria(), antes + 1);
  // The same values again: nothing to write, nothing logged.
  guardar({{"negocio_nombre", "Abarrotes Lupita"}, {"pago_sugerido", 300}});
  EXPECT_EQ(filasDeAuditoria(), antes + 1);
  // The memberships read the business from the same row.
  auto db = s.servicio->base().tomar();
  // The procedures speak in whole units with decimals while the table stores cents: 300.00 is kept
  // as 30000.
  EXPECT_EQ(db->valor("SELECT pago_sugerido FROM empresas WHERE id = ?", {e.id}).get<long long>(), 30000);
}

TEST_F(Administracion, RechazosDeAjustesConLasFrasesDelFormulario) {
  struct Caso {
    Json ajustes;
    const char* frase;
  };
  // Every entry carries a single setting, so its sentence can only come from that setting. Payment
  // forms are compared without regard to case. The two logo paths differ on purpose: one lies in
  // another folder, the other in this business's own folder but with no upload behind it, and both
  // get the same answer.
  const Caso casos[] = {
      {{{"codigo", "nuevo"}}, "El código del negocio no se puede cambiar."},
      {{{"colores", "rojo"}}, "Ajuste desconocido: colores."},
      {{{"formas_pago", {"Efectivo", "efectivo"}}}, "Hay formas de pago repetidas."},
      {{{"formas_pago", Json::array()}}, "Deja al menos una forma de pago."},
      {{{"pago_sugerido", 0}}, "El pago sugerido debe ser mayor a cero."},
      {{{"dia_cobro", 9}}, "Elige un día de la semana válido."},
      {{{"cierre_hora", "25:00"}}, "Escribe la hora del cierre en formato de 24 horas (HH:MM)."},
      {{{"zona_horaria", "America/Atlantida"}}, "Esa zona horaria no es válida."},
      {{{"moneda", "BTC"}}, "Esa moneda no es válida."},
      {{{"negocio_logo_url", "otra-empresa/logo-1.webp"}}, "No se encontró el logo subido. Vuelve a subirlo."},
      {{{"negocio_logo_url", e.id + "/logo-123.webp"}}, "No se encontró el logo subido. Vuelve a subirlo."},
  };
  const long long antes = filasDeAuditoria();
  for (const auto& c : casos) EXPECT_EQ(rechazoAjustes(c.ajustes), c.frase) << c.ajustes.dump();
  // A refused set changes nothing, even its valid fields.
  EXPECT_EQ(rechazoAjustes({{"negocio_nombre", "Otra"}, {"moneda", "BTC"}}), "Esa moneda no es válida.");
  // Reading the settings back shows that the valid name sent next to the bad currency was not
  // kept: a set is accepted whole or not at all.
  EXPECT_TRUE(llamar("administracion_ajustes", Json::object(), "2026-01-06 10:00")["negocio_nombre"].is_null());
  EXPECT_EQ(filasDeAuditoria(), antes);
}

TEST_F(Administracion, CambioDeSemanaDesdeElFinDelPeriodoYSuCancelacion) {
  // A start of 0 is Monday, against the Friday in force. The answer shows the new values at once,
  // although they rule only from the next period.
  Json r = guardar({{"periodo_inicio", 0}, {"cierre_hora", "19:00"}});
  EXPECT_EQ(r["periodo_inicio"], 0);
  EXPECT_EQ(r["cierre_hora"], "19:00");
  // Today's period is unchanged; the new one starts the day after it ends.
  EXPECT_EQ(r["periodo_actual"], (Json{{"desde", "2026-01-02"}, {"hasta", "2026-01-08"}, {"cobro", "2026-01-04"}}));
  // The main fields already hold the new values, so the pending change carries those still in
  // force today: start 4 and close at 21:00, valid through Thursday 8 January.
  EXPECT_EQ(r["cambio_pendiente"], (Json{{"desde", "2026-01-09"}, {"periodo_inicio_hoy", 4}, {"cierre_hora_hoy", "21:00"}}));
  EXPECT_EQ(ultimaAuditoria()["detalle"], (Json{{"cambio_desde", "2026-01-09"}}));
  {
    auto db = s.servicio->base().tomar();
    auto n = libro::cargarNegocio(*db, e.id);
    // The period under way keeps its own closing hour. The 8th still closes at 21:00 local time,
    // not at the 19:00 just saved.
    EXPECT_EQ(n.cierreDe("2026-01-08"), nube::segundosUnix(nube::leerInstante(local("2026-01-08 21:00"))));
    // The new rule waits in a row dated with its first day. The 0 expected here is the stored
    // Monday start, whereas the 0 near the end of this test is a count of rows.
    EXPECT_EQ(db->valor("SELECT periodo_inicio FROM empresa_periodos WHERE empresa_id = ? AND desde = '2026-01-09'", {e.id}), 0);
  }
  // Coming back to today's values cancels what was pending.
  r = guardar({{"periodo_inicio", 4}, {"cierre_hora", "21:00"}}, "2026-01-07 10:00");
  EXPECT_TRUE(r["cambio_pendiente"].is_null());
  EXPECT_EQ(r["periodo_inicio"], 4);
  auto db = s.servicio->base().tomar();
  // A cancelled change must leave neither of its two traces: the date on the business and the
  // dated row of the new rule.
  EXPECT_TRUE(db->valor("SELECT periodo_cambio_desde FROM empresas WHERE id = ?", {e.id}).is_null());
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM empresa_periodos WHERE empresa_id = ? AND desde = '2026-01-09'", {e.id}), 0);
}

TEST_F(Administracion, NuevoDiaDeCobroMueveALosActivosDentroDeSuPeriodo) {
  // Credits of Monday 5 Jan: first collection Sunday 11, in the period Friday 9 to Thursday 15.
  const long long ana = alta("Ana", credito(1000, {{"pago_minimo", 250}}));
  const long long beto = alta("Beto", credito(500));
  cobrar(beto, "Pago", 500, "2026-01-10 11:00");  // settled: stays as it is
  const long long caro = alta("Caro", credito(800));
  cobrar(caro, "Pago", 200, "2026-01-10 12:00");  // paid this period: its next date is next period's
  // The four fields that matter when a client is moved: next date and anchor may change, the
  // revision must rise, and the balance must stay. Amounts here are as the client procedure
  // answers them.
  auto leer = [&](long long id) {
    Json f = cliente(id);
    return Json{{"proxima", f["proxima_fecha"]}, {"ancla", f["ancla_cobro"]}, {"revision", f["revision_cuenta"]},
                {"saldo", f["saldo_actual"]}};
  };
  const Json anaAntes = leer(ana), betoAntes = leer(beto), caroAntes = leer(caro);
  EXPECT_EQ(anaAntes["proxima"], "2026-01-11");
  // Caro's payment on Saturday 10 fills the period from the 9th to the 15th, so she is next due on
  // the Sunday of the period from the 16th to the 22nd.
  EXPECT_EQ(caroAntes["proxima"], "2026-01-18");

  // Wednesday instead of Sunday, decided on Saturday 10 Jan.
  Json r = guardar({{"dia_cobro", 2}}, "2026-01-10 13:00");
  // Ana and Caro still owe and are moved. Beto's credit is settled, so he is not counted.
  EXPECT_EQ(r["clientes_reacomodados"], 2);
  // The collection day moves inside the same period, Friday 9 to Thursday 15, whose Wednesday is
  // the 14th. The period's own limits do not change.
  EXPECT_EQ(r["periodo_actual"]["cobro"], "2026-01-14");
  EXPECT_EQ(leer(ana)["proxima"], "2026-01-14");
  EXPECT_EQ(leer(ana)["ancla"], "2026-01-14");
  // Caro's date moves within its own period too: Sunday 18 belongs to Friday 16 to Thursday 22,
  // whose Wednesday is the 21st. Moving her to the 14th would ask her to pay twice in one period.
  EXPECT_EQ(leer(caro)["proxima"], "2026-01-21");
  for (auto [id, antes] : {std::pair{ana, anaAntes}, {caro, caroAntes}}) {
    EXPECT_EQ(leer(id)["saldo"], antes["saldo"]);
    // One move raises the revision by exactly one. That is what makes a payment plan read earlier
    // out of date, as a later test relies on.
    EXPECT_EQ(leer(id)["revision"].get<long long>(), antes["revision"].get<long long>() + 1);
  }
  // The whole snapshot is compared, so a settled client may not even gain a revision.
  EXPECT_EQ(leer(beto), betoAntes);
  // The log holds the number of clients moved next to the setting that moved them.
  EXPECT_EQ(ultimaAuditoria()["despues"], (Json{{"dia_cobro", 2}, {"clientes_reacomodados", 2}}));

  // Caro's Saturday payment still fills this period: the close marks Ana's miss only.
  cerrar("2026-01-15 21:05");
  EXPECT_EQ(leer(caro)["saldo"], caroAntes["saldo"]);
  EXPECT_EQ(leer(caro)["proxima"], "2026-01-21");
  auto db = s.servicio->base().tomar();
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND estado = 'Falta'", {e.id, caro}), 0);
  // The miss is dated on the new collection day, the 14th, and not on the Sunday that applied when
  // the credit was given.
  EXPECT_EQ(db->valor("SELECT fecha FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND estado = 'Falta'", {e.id, ana}),
            "2026-01-14");
  comprobarIdentidad(ana);
  comprobarIdentidad(caro);
}

TEST_F(Administracion, LosPeriodosVencidosCierranConElDiaQueTenian) {
  const long long ana = alta("Ana", credito(1000, {{"pago_minimo", 250}}));
  // Nobody ran the close of Thursday 15 Jan: the change on Friday 16 closes it first, with
  // Sunday 11 as that period's collection, and then moves Ana to Wednesday.
  Json r = guardar({{"dia_cobro", 2}}, "2026-01-16 09:00");
  auto db = s.servicio->base().tomar();
  EXPECT_EQ(db->valor("SELECT fecha FROM pagos WHERE empresa_id = ? AND cliente_id = ? AND estado = 'Falta'", {e.id, ana}),
            "2026-01-11");
  // After the miss she belongs to the period from the 16th to the 22nd. Its Sunday would be the
  // 18th; with the new day it is Wednesday 21.
  EXPECT_EQ(cliente(ana)["proxima_fecha"], "2026-01-21");
  // The count covers the move alone; the miss written by the overdue close does not add to it.
  EXPECT_EQ(r["clientes_reacomodados"], 1);
  comprobarIdentidad(ana);
}

TEST_F(Administracion, ElCobroSigueFuncionandoTrasElCambioDeDia) {
  const long long ana = alta("Ana", credito(1000, {{"pago_minimo", 250}}));
  // This plan is kept only for its revision, which the change of day on the next line makes stale.
  Json pl = plan(ana, "Pago", "2026-01-10 09:00");
  guardar({{"dia_cobro", 2}}, "2026-01-10 10:00");
  // The plan read before the change no longer applies.
  EXPECT_NE(rechazo("cobranza_registrar", {{"p_cliente", ana}, {"p_estado", "Pago"}, {"p_revision", pl["revision"]},
                                           {"p_monto", 250}, {"p_confirmar_menor", true}, {"p_forma_pago", "Efectivo"}},
                    "2026-01-10 10:05"),
            "");
  EXPECT_EQ(plan(ana, "Pago", "2026-01-14 10:00")["fecha"], "2026-01-14");
  cobrar(ana, "Pago", 250, "2026-01-14 10:00");
  // The accepted payment is taken from the balance as usual: 1000 less 250 leaves 750.
  EXPECT_EQ(saldo(ana), 750);
  EXPECT_EQ(cliente(ana)["proxima_fecha"], "2026-01-21");
  // A second payment in the same period is refused as already recorded.
  EXPECT_NE(rechazo("cobranza_preparar", {{"p_cliente", ana}, {"p_estado", "Pago"}}, "2026-01-15 10:00"), "");
  comprobarIdentidad(ana);
}

TEST_F(Administracion, MiembrosRolesPermisosYElUltimoAdministrador) {
  Json lista = llamar("usuarios_lista", Json::object(), "2026-01-06 10:00");
  // This stops the test at once if a member is lacking, since the checks below index both entries.
  // The owner is expected first and the cashier second.
  ASSERT_EQ(lista["usuarios"].size(), 2u);
  EXPECT_EQ(lista["usuarios"][0]["usuario"], "dueno");
  EXPECT_EQ(lista["usuarios"][0]["soy_yo"], true);
  EXPECT_EQ(lista["usuarios"][0]["acceso"], "correo");
  EXPECT_EQ(lista["usuarios"][1]["acceso"], "codigo");
  EXPECT_EQ(lista["usuarios"][1]["permisos"], Json::array({"cobranza_registrar"}));
  // A permission added to or taken from the catalogue has to be reflected in this count.
  EXPECT_EQ(lista["catalogo"].size(), 16u);
  EXPECT_EQ(lista["catalogo"][0], (Json{{"clave", "cobranza_registrar"}, {"descripcion", "Registrar pagos y faltas"},
                                       {"cajero_por_defecto", true}}));

  // Sends a complete member with the case's changes laid over it, and returns the refusal's
  // sentence or an empty string when accepted. Whatever a case leaves out is saved as an active
  // cashier with no permissions, so an accepted call also overwrites those fields.
  auto guardarMiembro = [&](const std::string& user, Json cambios) {
    Json p{{"p_user", user}, {"p_nombre", nullptr}, {"p_rol", "cajero"}, {"p_estado", "activo"}, {"p_permisos", Json::array()}};
    for (auto it = cambios.begin(); it != cambios.end(); ++it) p[it.key()] = it.value();
    return rechazo("usuarios_guardar", p, "2026-01-06 10:00");
  };
  struct Caso {
    std::string user;
    Json cambios;
    const char* frase;
  };
  // The first two rows take the administrator away in different ways, by role and by state. The
  // name is 151 letters long, one over the limit, and the last row uses a fresh identifier that
  // belongs to no member.
  const Caso casos[] = {
      // The only administrator cannot be demoted or switched off, not even by themself.
      {e.adminId, {{"p_rol", "cajero"}}, "La empresa debe tener al menos un administrador activo."},
      {e.adminId, {{"p_rol", "administrador"}, {"p_estado", "inactivo"}}, "La empresa debe tener al menos un administrador activo."},
      {e.cajeroId, {{"p_rol", "jefe"}}, "Rol no válido."},
      {e.cajeroId, {{"p_estado", "borrado"}}, "Estado no válido."},
      {e.cajeroId, {{"p_permisos", {"volar"}}}, "Permiso desconocido: volar."},
      {e.cajeroId, {{"p_nombre", std::string(151, 'a')}}, "El nombre lleva máximo 150 letras."},
      {nube::uuidNuevo(), Json::object(), "Ese usuario no pertenece a la empresa."},
  };
  for (const auto& c : casos) EXPECT_EQ(guardarMiembro(c.user, c.cambios), c.frase) << c.cambios.dump();

  // Promoted, the cashier becomes a second administrator; the owner still cannot be demoted
  // by them, and nobody changes their own role.
  EXPECT_EQ(guardarMiembro(e.cajeroId, {{"p_rol", "administrador"}, {"p_nombre", " Caja Uno "}}), "");
  // The caller has to be the promoted member here, to show that being an administrator is not
  // enough to act against the owner.
  nube::Contexto segundo = contextoDe(*s.servicio, e.cajeroId);
  EXPECT_EQ(rechazo("usuarios_guardar", {{"p_user", e.adminId}, {"p_nombre", nullptr}, {"p_rol", "cajero"},
                                         {"p_estado", "activo"}, {"p_permisos", Json::array()}},
                    "2026-01-06 10:00", &segundo),
            "No se puede quitar el acceso ni el rol al dueño de la empresa.");
  // The same request failed earlier because there was no other administrator. Now there are two,
  // so that rule is satisfied and the one about one's own role answers instead.
  EXPECT_EQ(guardarMiembro(e.adminId, {{"p_rol", "cajero"}}), "No puedes cambiar tu propio rol ni desactivarte.");
  // The newest row is still the promotion, because the two refusals in between logged nothing. It
  // holds the trimmed name, and the username, which the request did not send.
  Json a = ultimaAuditoria();
  EXPECT_EQ(a["accion"], "editar");
  EXPECT_EQ(a["despues"], (Json{{"rol", "administrador"}, {"nombre_completo", "Caja Uno"}, {"permisos", Json::array()},
                                {"usuario", "caja"}}));
  // Switching a collaborator off ends their sessions and is logged as such.
  EXPECT_EQ(guardarMiembro(e.cajeroId, {{"p_estado", "inactivo"}, {"p_nombre", "Caja Uno"}}), "");
  EXPECT_EQ(ultimaAuditoria()["accion"], "desactivar");
}

TEST_F(Administracion, PermisoQuitadoLoRechazaElServicio) {
  const long long ana = alta("Ana", credito(1000));
  // The starting point: with the original permissions the cashier is not refused, so the refusal
  // below is due to the change.
  EXPECT_EQ(rechazo("cobranza_preparar", {{"p_cliente", ana}, {"p_estado", "Pago"}}, "2026-01-10 10:00", &cajero), "");
  // The administrator takes "Registrar pagos y faltas" away and gives "Dar de alta clientes".
  llamar("usuarios_guardar", {{"p_user", e.cajeroId}, {"p_nombre", nullptr}, {"p_rol", "cajero"}, {"p_estado", "activo"},
                              {"p_permisos", {"clientes_editar"}}},
         "2026-01-06 10:00");
  nube::Contexto limitado = contextoDe(*s.servicio, e.cajeroId);
  // The plan is read by the default caller and is up to date, so the refusal that follows can only
  // be about the permission.
  Json pl = plan(ana, "Pago", "2026-01-10 10:01");
  // The sentence names the permission by its description in the catalogue, not by its key.
  EXPECT_EQ(rechazo("cobranza_registrar", {{"p_cliente", ana}, {"p_estado", "Pago"}, {"p_revision", pl["revision"]},
                                           {"p_monto", 100}, {"p_confirmar_menor", true}, {"p_forma_pago", "Efectivo"}},
                    "2026-01-10 10:02", &limitado),
            "No tienes permiso para: Registrar pagos y faltas.");
  // The other half of the exchange: the permission just given works at once for the same member.
  EXPECT_EQ(rechazo("clientes_crear", {{"p_datos", {{"nombre", "Beto"}}}, {"p_credito", credito(300)}}, "2026-01-06 10:03",
                    &limitado),
            "");
  // None of the administration is a cashier's.
  for (const char* proc : {"administracion_ajustes", "usuarios_lista", "bitacora", "invitaciones_lista"})
    EXPECT_EQ(rechazo(proc, Json::object(), "2026-01-06 10:04", &limitado), "Solo el administrador del negocio puede hacer esto.")
        << proc;
  // These two calls carry usable parameters, so it is the caller's role that is refused and not
  // the content.
  EXPECT_EQ(rechazo("administracion_guardar", {{"p_ajustes", {{"moneda", "USD"}}}}, "2026-01-06 10:04", &limitado),
            "Solo el administrador del negocio puede hacer esto.");
  EXPECT_EQ(rechazo("clasificacion_guardar", {{"p_id", nullptr}, {"p_nombre", "Mercado"}}, "2026-01-06 10:04", &limitado),
            "Solo el administrador del negocio puede hacer esto.");
  // Switched off, the member is refused everything.
  llamar("usuarios_guardar", {{"p_user", e.cajeroId}, {"p_nombre", nullptr}, {"p_rol", "cajero"}, {"p_estado", "inactivo"},
                              {"p_permisos", {"clientes_editar"}}},
         "2026-01-06 10:05");
  nube::Contexto apagado = contextoDe(*s.servicio, e.cajeroId);
  // An active cashier may read this list, as the next test does, so the refusal comes from the
  // member's state alone.
  EXPECT_EQ(rechazo("clasificaciones_lista", Json::object(), "2026-01-06 10:06", &apagado),
            "No perteneces a esta empresa o tu acceso está desactivado.");
}

TEST_F(Administracion, ClasificacionesYSusClientesVuelvenAGeneral) {
  // A null id creates a classification and an existing one renames it. The answer carries the id.
  auto guardarK = [&](Json id, const std::string& nombre) {
    return llamar("clasificacion_guardar", {{"p_id", id}, {"p_nombre", nombre}}, "2026-01-06 10:00");
  };
  // Outer spaces are cut and inner runs reduced to one, so this is stored as "Mercado Central", as
  // the list below shows.
  const long long mercado = guardarK(nullptr, "  Mercado   Central ")["id"];
  const long long tienda = guardarK(nullptr, "tienda")["id"];
  // Names are compared without regard to case and after tidying, so this one clashes with the
  // stored "Mercado Central".
  EXPECT_EQ(rechazo("clasificacion_guardar", {{"p_id", nullptr}, {"p_nombre", "MERCADO central"}}, "2026-01-06 10:00"),
            "Ya existe una clasificación con ese nombre.");
  EXPECT_EQ(rechazo("clasificacion_guardar", {{"p_id", nullptr}, {"p_nombre", "   "}}, "2026-01-06 10:00"),
            "Escribe el nombre de la clasificación.");
  EXPECT_EQ(rechazo("clasificacion_guardar", {{"p_id", nullptr}, {"p_nombre", std::string(61, 'x')}}, "2026-01-06 10:00"),
            "El nombre de la clasificación lleva máximo 60 letras.");
  // An id that matches nothing is refused; it does not fall back to creating a new classification.
  EXPECT_EQ(rechazo("clasificacion_guardar", {{"p_id", 999}, {"p_nombre", "Otra"}}, "2026-01-06 10:00"),
            "Esa clasificación ya no existe.");
  guardarK(tienda, "Tienda Ñandú");
  EXPECT_EQ(ultimaAuditoria()["antes"], (Json{{"nombre", "tienda"}}));
  for (const char* n : {"Ana", "Beto", "Caro"})
    llamar("clientes_crear", {{"p_datos", {{"nombre", n}, {"clasificacion_id", mercado}}}, {"p_credito", credito(300)}},
           "2026-01-06 10:00");
  // Read as the cashier on purpose: changing classifications is for administrators, but seeing
  // them is not.
  Json lista = llamar("clasificaciones_lista", Json::object(), "2026-01-06 10:00", &cajero);
  EXPECT_EQ(lista, (Json{{{"id", mercado}, {"nombre", "Mercado Central"}, {"clientes", 3}},
                         {{"id", tienda}, {"nombre", "Tienda Ñandú"}, {"clientes", 0}}}));

  llamar("clasificacion_borrar", {{"p_id", mercado}}, "2026-01-06 10:00");
  // The log records how many clients were in the classification, which can no longer be counted
  // once their links are cleared.
  EXPECT_EQ(ultimaAuditoria()["antes"], (Json{{"nombre", "Mercado Central"}, {"clientes", 3}}));
  // A retry after a lost answer succeeds and changes nothing more.
  const long long filas = filasDeAuditoria();
  llamar("clasificacion_borrar", {{"p_id", mercado}}, "2026-01-06 10:00");
  EXPECT_EQ(filasDeAuditoria(), filas);
  auto db = s.servicio->base().tomar();
  // The three clients survive the deletion and are left without a classification.
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM clientes WHERE empresa_id = ? AND clasificacion_id IS NULL", {e.id}), 3);
}

TEST_F(Administracion, BitacoraConFiltrosYPaginas) {
  const long long ana = alta("Ana", credito(1000), "2026-01-05 10:00");
  alta("Beto", credito(300), "2026-01-07 23:30");  // still the 7th in the business's zone
  cobrar(ana, "Pago", 100, "2026-01-10 11:00");
  // Pages hold 200 rows, so 205 entries, K0 to K204, guarantee that a second page begins inside
  // this series.
  for (int i = 0; i < 205; ++i)
    llamar("clasificacion_guardar", {{"p_id", nullptr}, {"p_nombre", "K" + std::to_string(i)}}, "2026-01-10 12:00", &admin);
  auto pagina = [&](Json filtro) { return llamar("bitacora", filtro, "2026-01-10 13:00"); };

  // Null filters mean no filter, just like the absent ones in the next call.
  Json p0 = pagina({{"p_desde", nullptr}, {"p_hasta", nullptr}, {"p_usuario", nullptr}, {"p_cliente", nullptr}, {"p_saltar", 0}});
  ASSERT_EQ(p0["filas"].size(), 200u);
  // Only members with logged actions are offered here; the cashier has done nothing yet and does
  // not appear.
  EXPECT_EQ(p0["usuarios"], Json::array({"dueno"}));
  EXPECT_EQ(p0["filas"][0]["entidad"], "clasificacion");
  EXPECT_EQ(p0["filas"][0]["despues"], (Json{{"nombre", "K204"}}));
  // A newly created entry has no earlier values, and the key is left out instead of being sent as
  // null.
  EXPECT_FALSE(p0["filas"][0].contains("antes"));
  Json p1 = pagina({{"p_saltar", 200}});
  // K4 to K0 make at least five rows; the older ones from the registrations and the payment
  // follow, and their number is not fixed here.
  EXPECT_GE(p1["filas"].size(), 5u);
  EXPECT_LT(p1["filas"].size(), 200u);
  // Newest first, the first 200 rows are K204 down to K5, so skipping them lands on K4.
  EXPECT_EQ(p1["filas"][0]["despues"], (Json{{"nombre", "K4"}}));

  // The client's rows, with its current name.
  Json deAna = pagina({{"p_cliente", ana}});
  ASSERT_GE(deAna["filas"].size(), 2u);
  for (const auto& f : deAna["filas"]) {
    EXPECT_EQ(f["cliente_id"], ana);
    EXPECT_EQ(f["cliente"], "Ana");
  }
  // The payment is later than the registration and so comes first.
  EXPECT_EQ(deAna["filas"][0]["accion"], "cobranza_registrar");
  EXPECT_EQ(deAna["filas"][0]["usuario"], "dueno");
  // Dates are the business's days: 23:30 of the 7th is still the 7th.
  Json dia7 = pagina({{"p_desde", "2026-01-07"}, {"p_hasta", "2026-01-07"}});
  // The same day as start and end selects that whole day. Beto's registration is its only row,
  // credit included; Ana's fall on the 5th and the 10th.
  ASSERT_EQ(dia7["filas"].size(), 1u);
  EXPECT_EQ(dia7["filas"][0]["accion"], "crear");
  // An unknown user is a filter that matches nothing, not an error.
  EXPECT_EQ(pagina({{"p_usuario", "nadie"}})["filas"].size(), 0u);
}

TEST(AdministracionDemo, CambioDeDiaEnLaDemoConservaCadaSaldo) {
  ServicioDePrueba s;
  ASSERT_TRUE(s.servicio->sembrarDemo());
  auto db = s.servicio->base().tomar();
  const std::string e = db->valor("SELECT id FROM empresas WHERE codigo = 'demo'").get<std::string>();
  const std::string admin =
      db->valor("SELECT user_id FROM miembros WHERE empresa_id = ? AND rol = 'administrador'", {e}).get<std::string>();
  // Takes every client's account straight from the tables, in cents, with the sum of its pending
  // credits alongside. A client without credits gets 0 from COALESCE, so the sum can be compared
  // with the balance.
  auto foto = [&] {
    std::map<long long, Json> r;
    for (const auto& f : db->consultar("SELECT id, saldo_actual, estado_credito, proxima_fecha, ancla_cobro, revision_cuenta, "
                                       "(SELECT COALESCE(SUM(saldo_pendiente), 0) FROM disposiciones d WHERE d.empresa_id = "
                                       "c.empresa_id AND d.cliente_id = c.id) AS creditos FROM clientes c WHERE empresa_id = ?",
                                       {e}))
      r[f.entero("id")] = Json{{"saldo", f.entero("saldo_actual")}, {"estado", f.texto("estado_credito")},
                               {"proxima", f["proxima_fecha"]}, {"ancla", f["ancla_cobro"]},
                               {"revision", f.entero("revision_cuenta")}, {"creditos", f.entero("creditos")}};
    return r;
  };
  const auto antes = foto();
  const long long pagos = db->valor("SELECT COUNT(*) FROM pagos WHERE empresa_id = ?", {e}).get<long long>();
  const int diaAntes = static_cast<int>(db->valor("SELECT dia_cobro FROM empresas WHERE id = ?", {e}).get<long long>());
  // Three days on, wrapped to the week, can never be the same day: 6 becomes 9 % 7 = 2. This makes
  // sure the save is a real change.
  const int nuevo = (diaAntes + 3) % 7;
  nube::Contexto ctx = contextoDe(*s.servicio, admin);
  // The business is named explicitly, since this helper passes the parameters on just as they are.
  Json r = llamarAhora(*s.servicio, ctx, "administracion_guardar", {{"p_empresa", e}, {"p_ajustes", {{"dia_cobro", nuevo}}}});
  const auto despues = foto();
  long long movidos = 0;
  nucleo::Periodo periodo{static_cast<int>(r["periodo_inicio"].get<int>()), std::nullopt, std::nullopt};
  for (const auto& [id, a] : antes) {
    const Json& d = despues.at(id);
    SCOPED_TRACE(id);
    EXPECT_EQ(d["saldo"], a["saldo"]);
    EXPECT_EQ(d["creditos"], a["creditos"]);
    // Beyond staying the same, the balance must equal what the credits still owe.
    EXPECT_EQ(d["saldo"], d["creditos"]);
    EXPECT_EQ(d["estado"], a["estado"]);
    // A client who is not active must be identical in every field. An active one without a next
    // date skips the date and revision checks, which would have nothing to compare.
    if (a["estado"] != "Activo" || a["proxima"].is_null()) {
      if (a["estado"] != "Activo") EXPECT_EQ(d, a);
      continue;
    }
    const std::string p = d["proxima"];
    EXPECT_EQ(nucleo::diaSemana(p), nuevo);
    // The new date may fall before or after the old one, but both must lie in a period with the
    // same first day, or a client would skip a collection or face two.
    EXPECT_EQ(nucleo::inicioDelPeriodo(p, periodo), nucleo::inicioDelPeriodo(a["proxima"].get<std::string>(), periodo));
    EXPECT_EQ(nucleo::diaSemana(d["ancla"].get<std::string>()), nuevo);
    EXPECT_EQ(d["revision"].get<long long>(), a["revision"].get<long long>() + 1);
    // Counted here from the two snapshots, independently of the number the procedure reports, so
    // the comparison below means something.
    if (d["proxima"] != a["proxima"]) ++movidos;
  }
  // Without this, demo data with nobody to move would let the loop pass without testing anything.
  EXPECT_GT(movidos, 0);
  EXPECT_EQ(r["clientes_reacomodados"], movidos);
  // Changing the day of the demo neither adds nor removes payment records.
  EXPECT_EQ(db->valor("SELECT COUNT(*) FROM pagos WHERE empresa_id = ?", {e}).get<long long>(), pagos);
}

}  // namespace
}  // namespace prueba
