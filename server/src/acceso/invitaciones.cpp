/*
 * Registers the procedures that list, create and revoke a business's invitation codes, with two
 * text helpers that convert a code between its typed, stored and displayed forms. A code is
 * pending while usado_en and revocado_en are null and vence_en is later than the call's instant;
 * the list, the cap on open codes, the collision check and the revocation share that test. Rows
 * hold the bare code, and the dash is added on the way out, in answers and in activity log
 * entries.
 */
#include "acceso/invitaciones.hpp"

#include "comun/cripto.hpp"
#include "comun/tiempo.hpp"
#include "rpc/registro.hpp"

namespace nube {

// Drops whatever is not an ASCII letter or digit, so "abcd-efgh" and " ABCD EFGH" both give
// "ABCDEFGH". Neither length nor alphabet is checked here, and the result may be empty.
std::string normalizarCodigoDeInvitacion(const std::string& t) {
  std::string r;
  for (char c : t) {
    if (c >= 'a' && c <= 'z') r += static_cast<char>(c - 32);
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) r += c;
  }
  return r;
}

// Text of four characters or fewer comes back unchanged, which avoids a dangling dash.
std::string mostrarCodigoDeInvitacion(const std::string& g) {
  return g.size() > 4 ? g.substr(0, 4) + "-" + g.substr(4) : g;
}

namespace {

Json invitacionJson(const datos::Fila& f) {
  return Json{{"id", f.entero("id")},
              {"codigo", mostrarCodigoDeInvitacion(f.texto("codigo"))},
              {"rol", f.texto("rol")},
              {"creado_en", f.texto("creado_en")},
              {"vence_en", f.texto("vence_en")}};
}

const RegistroDeProcedimiento invitacionesLista{{
    .nombre = "invitaciones_lista",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = Requisito::administrador(),
    .cuerpo =
        [](Llamada& ll) {
          Json lista = Json::array();
          for (const auto& f : ll.db.consultar(
                   "SELECT id, codigo, rol, creado_en, vence_en FROM invitaciones WHERE empresa_id = ? AND usado_en IS NULL "
                   "AND revocado_en IS NULL AND vence_en > ? ORDER BY creado_en DESC, id DESC",
                   {ll.empresa(), ll.instante}))
            lista.push_back(invitacionJson(f));
          return lista;
        },
}};

const RegistroDeProcedimiento invitacionCrear{{
    .nombre = "invitacion_crear",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_rol", TipoParametro::texto, false}},
    .requisito = Requisito::administrador(),
    .escribe = true,
    .cuerpo =
        [](Llamada& ll) {
          // An invitation without a role is for a cashier.
          std::string rol = ll.tiene("p_rol") ? ll.texto("p_rol") : "cajero";
          if (rol != "cajero" && rol != "administrador") throw Rechazo("Rol no válido.");
          auto pendientes = ll.db.valor(
              "SELECT count(*) FROM invitaciones WHERE empresa_id = ? AND usado_en IS NULL AND revocado_en IS NULL AND vence_en > ?",
              {ll.empresa(), ll.instante});
          // Pending codes alone count towards the cap, so using, revoking or outliving one frees a
          // place. With 19 pending a new one is accepted, with 20 it is refused.
          if (pendientes.get<std::int64_t>() >= 20)
            throw Rechazo("Hay demasiados códigos pendientes. Elimina alguno antes de generar otro.");
          std::string codigo;
          for (int intento = 0; intento < 20; ++intento) {
            codigo = simbolosAleatorios(ALFABETO_DE_INVITACION, 8);
            // The collision check spans every business, not just the caller's. A code whose
            // earlier invitation was used, revoked or has expired may be drawn again.
            auto choque = ll.db.valor(
                "SELECT count(*) FROM invitaciones WHERE codigo = ? AND usado_en IS NULL AND revocado_en IS NULL AND vence_en > ?",
                {codigo, ll.instante});
            if (choque.get<std::int64_t>() == 0) break;
          }
          // Expiry is compared as text with the call's instant, so both need the same ISO layout.
          // Seven days are added as 168 hours.
          std::string vence = instanteIso(leerInstante(ll.instante) + std::chrono::hours(24 * DIAS_DE_INVITACION));
          ll.db.ejecutar(
              "INSERT INTO invitaciones (empresa_id, codigo, rol, creado_por, creado_en, vence_en) VALUES (?,?,?,?,?,?)",
              {ll.empresa(), codigo, rol, ll.userId(), ll.instante, vence});
          // Read straight after the insert, before another insert on this connection can replace
          // it.
          std::int64_t id = ll.db.ultimoId();
          ll.auditar({.entidad = "invitacion", .entidadId = id, .accion = "crear",
                      .despues = Json{{"codigo", mostrarCodigoDeInvitacion(codigo)}, {"rol", rol}}});
          return Json{{"id", id}, {"codigo", mostrarCodigoDeInvitacion(codigo)}, {"rol", rol}, {"vence_en", vence}};
        },
}};

const RegistroDeProcedimiento invitacionRevocar{{
    .nombre = "invitacion_revocar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_id", TipoParametro::entero}},
    .requisito = Requisito::administrador(),
    .escribe = true,
    .cuerpo =
        [](Llamada& ll) {
          // Matching on the business too keeps an administrator from revoking another business's
          // code by its id.
          auto f = ll.db.una(
              "SELECT id, codigo, rol, usado_en, revocado_en, vence_en FROM invitaciones WHERE id = ? AND empresa_id = ?",
              {ll.entero("p_id"), ll.empresa()});
          if (!f) throw Rechazo("Ese código ya no existe.");
          // A code already used, revoked or expired is left as it is and the call still answers
          // ok, so repeating a revocation changes nothing and logs nothing.
          bool pendiente = f->nulo("usado_en") && f->nulo("revocado_en") && f->texto("vence_en") > ll.instante;
          if (pendiente) {
            ll.db.ejecutar("UPDATE invitaciones SET revocado_en = ?, revocado_por = ? WHERE id = ?",
                           {ll.instante, ll.userId(), f->entero("id")});
            ll.auditar({.entidad = "invitacion", .entidadId = f->entero("id"), .accion = "revocar",
                        .despues = Json{{"codigo", mostrarCodigoDeInvitacion(f->texto("codigo"))}, {"rol", f->texto("rol")}}});
          }
          return Json{{"ok", true}};
        },
}};

}  // namespace

}  // namespace nube
