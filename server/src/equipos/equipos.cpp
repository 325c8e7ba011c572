// Device registration: every PC reports itself (and its installed version) to each business
// its user belongs to; administrators see the list in the member screen.
#include "comun/cripto.hpp"
#include "rpc/registro.hpp"

#include "comun/texto.hpp"

namespace nube {

namespace {

// Gives nullopt when the parameter is absent or blank after trimming. The limit counts bytes, not
// characters.
std::optional<std::string> recortado(const Llamada& ll, const char* nombre, std::size_t maximo) {
  auto t = ll.textoOpcional(nombre);
  if (!t) return std::nullopt;
  std::string r = nucleo::recortar(*t);
  if (r.empty()) return std::nullopt;
  if (r.size() > maximo) {
    // The cut can split a character. With a limit of 20, an ñ in bytes 20 and 21 leaves its first
    // byte, 0xC3, at the end; the last check below removes it and 19 bytes remain.
    r.resize(maximo);
    while (!r.empty() && (static_cast<unsigned char>(r.back()) & 0xC0) == 0x80) r.pop_back();  // whole characters
    if (!r.empty() && static_cast<unsigned char>(r.back()) >= 0xC0) r.pop_back();
  }
  return r;
}

Json opcional(const std::optional<std::string>& t) { return t ? Json(*t) : Json(); }

// Upserts the (business, user, device) row and stamps the member's last access. A device id
// that is not a well-formed UUID is ignored: it grants nothing and is only information.
Json registrar(Llamada& ll, bool conVersion) {
  // Runs before the device id is looked at, so a call without a usable id still counts as an
  // access.
  ll.db.ejecutar("UPDATE miembros SET ultimo_acceso = ? WHERE empresa_id = ? AND user_id = ?",
                 {ll.instante, ll.empresa(), ll.userId()});
  auto equipo = ll.textoOpcional("p_equipo");
  if (!equipo || !esUuid(*equipo)) return Json{{"ok", true}};
  // Lower case makes one UUID sent in different letter cases meet the same conflict key instead of
  // adding a second row.
  std::string id = nucleo::minusculas(*equipo);
  auto plataforma = recortado(ll, "p_plataforma", 20);
  auto nombre = recortado(ll, "p_nombre", 100);
  // On conflict, platform and name are replaced by what this call sent, even when it sent neither.
  ll.db.ejecutar(
      "INSERT INTO equipos_miembro (empresa_id, user_id, equipo_id, plataforma, nombre, visto_en) VALUES (?,?,?,?,?,?) "
      "ON CONFLICT (empresa_id, user_id, equipo_id) DO UPDATE SET plataforma = excluded.plataforma, "
      "nombre = excluded.nombre, visto_en = excluded.visto_en",
      {ll.empresa(), ll.userId(), id, opcional(plataforma), opcional(nombre), ll.instante});
  // Kept apart from the upsert so that equipo_registrar leaves the version, build and report time
  // of an existing row untouched. The row is certain to exist by now, as the statement above has
  // just written it.
  if (conVersion) {
    auto version = recortado(ll, "p_version", 20);
    // Asking tiene first keeps a missing build (null) distinct from a build of 0.
    Json build = ll.tiene("p_build") ? Json(ll.entero("p_build")) : Json();
    ll.db.ejecutar(
        "UPDATE equipos_miembro SET version = ?, build = ?, reportada_en = ? WHERE empresa_id = ? AND user_id = ? AND equipo_id = ?",
        {opcional(version), build, ll.instante, ll.empresa(), ll.userId(), id});
  }
  return Json{{"ok", true}};
}

// Same work as equipo_registrar plus the version report; a call may leave out the version or
// build, which then overwrites the stored one with null.
const RegistroDeProcedimiento equipoRegistrarVersion{{
    .nombre = "equipo_registrar_version",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_equipo", TipoParametro::texto, false},
                   {"p_plataforma", TipoParametro::texto, false},
                   {"p_nombre", TipoParametro::texto, false},
                   {"p_version", TipoParametro::texto, false},
                   {"p_build", TipoParametro::entero, false}},
    .requisito = Requisito::miembro(),
    .escribe = true,
    .cuerpo = [](Llamada& ll) { return registrar(ll, true); },
}};

// Takes no version parameters, so registrar is told to skip the second update.
const RegistroDeProcedimiento equipoRegistrar{{
    .nombre = "equipo_registrar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_equipo", TipoParametro::texto, false},
                   {"p_plataforma", TipoParametro::texto, false},
                   {"p_nombre", TipoParametro::texto, false}},
    .requisito = Requisito::miembro(),
    .escribe = true,
    .cuerpo = [](Llamada& ll) { return registrar(ll, false); },
}};

}  // namespace

}  // namespace nube
