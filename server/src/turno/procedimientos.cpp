// The shift close: the member's open shift (turno_resumen), the reminder of collections of
// an earlier day that are in no cut (turno_pendiente_anterior) and the cut (turno_cerrar),
// which closes the shift in one transaction and, by its request identifier, only once.
#include "comun/texto.hpp"
#include "comun/tiempo.hpp"
#include "datos/candados.hpp"
#include "datos/dialecto.hpp"
#include "dinero/moneda.hpp"
#include "libro/cuenta.hpp"
#include "rpc/registro.hpp"
#include "turno/turno.hpp"

#include <cmath>

namespace turno {
namespace {

using nube::TipoParametro;

// Without a membership the name is empty, and cargarTurno answers that with an empty shift instead
// of reading any rows.
std::string usuarioDe(const nube::Llamada& ll) { return ll.membresia ? ll.membresia->usuario : std::string(); }

libro::Negocio negocioDe(nube::Llamada& ll) { return libro::cargarNegocio(ll.db, ll.empresa()); }

// A counted amount in cents: a number or numeric text.
Centavos contadoDe(const Json& v) {
  double x = 0;
  if (v.is_number()) {
    x = v.get<double>();
  } else if (v.is_string()) {
    auto leido = nucleo::leerImporte(v.get<std::string>());
    if (!leido) throw nube::Rechazo("Los montos contados deben ser números.");
    x = *leido;
  } else if (!v.is_null()) {
    // Null falls through and counts as zero; booleans, arrays and objects are refused here.
    throw nube::Rechazo("Los montos contados deben ser números.");
  }
  if (!std::isfinite(x)) throw nube::Rechazo("Los montos contados deben ser números.");
  return nucleo::aCentavos(x);
}

// Writes nothing. It loads the shift through the same cargarTurno as the cut, so both apply the
// same rules about which records are open.
const nube::RegistroDeProcedimiento rResumen{{
    .nombre = "turno_resumen",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = nube::Requisito::miembro(),
    .cuerpo = [](nube::Llamada& ll) -> Json {
      return resumenJson(cargarTurno(ll.db, negocioDe(ll), usuarioDe(ll), ll.instante));
    },
}};

const nube::RegistroDeProcedimiento rPendiente{{
    .nombre = "turno_pendiente_anterior",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = nube::Requisito::miembro(),
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const auto n = negocioDe(ll);
      const auto t = cargarTurno(ll.db, n, usuarioDe(ll), ll.instante);
      const std::string hoy = n.hoy(nube::segundosUnix(nube::leerInstante(ll.instante)));
      // Dates are compared as text, which works because they are written year first: 2026-03-09 is
      // before 2026-03-10 and is returned. A shift whose oldest record is from today, or one with
      // no records, gives null.
      if (t.primeraFecha && *t.primeraFecha < hoy) return *t.primeraFecha;
      return nullptr;
    },
}};

// The steps run in a fixed order: lock, load, check the counted amounts, save the cut, stamp its
// rows, audit. Every refusal in this body comes before the first write.
const nube::RegistroDeProcedimiento rCerrar{{
    .nombre = "turno_cerrar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_contado", TipoParametro::objeto},
                   {"p_razon", TipoParametro::texto, false}},
    .requisito = nube::Requisito::miembro(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const auto n = negocioDe(ll);
      const std::string usuario = usuarioDe(ll);
      // A second cut of the same member (another PC, another instance) waits for this one
      // and then finds its records already in a cut.
      ll.db.bloquear(nube::datos::candadoDeTurno(n.id, usuario));
      // Loaded after the lock and from the database, so the expected amounts are never taken from
      // what the screen sent.
      TurnoAbierto t = cargarTurno(ll.db, n, usuario, ll.instante);
      const Json& contado = ll.p("p_contado");
      std::map<std::string, Centavos> contados;
      for (auto it = contado.begin(); it != contado.end(); ++it) contados[it.key()] = contadoDe(it.value());
      // A form with money expected that the screen did not show: records arrived after it
      // was opened, and the member has not counted them.
      for (const auto& f : t.formas)
        if (f.registrado() != 0 && !contado.contains(f.forma))
          throw nube::Rechazo("Hubo movimientos nuevos en " + f.forma +
                              " desde que abriste Cerrar turno. Vuelve a abrir la pantalla para contarlos.");
      for (const auto& [forma, centavos] : contados) {
        // A counted form the shift does not know joins the list with nothing expected, so 500
        // counted there becomes a difference of +500. An unknown form counted as zero is dropped
        // and does not reach por_forma.
        bool conocida = false;
        for (const auto& f : t.formas) conocida = conocida || f.forma == forma;
        if (!conocida && centavos != 0) t.formas.push_back({forma});  // counted with nothing expected
      }
      // Only a form whose expected net is negative is confirmed with a negative amount.
      for (const auto& f : t.formas)
        if (contados.count(f.forma) && contados[f.forma] < 0 && f.registrado() >= 0)
          throw nube::Rechazo("Los montos no pueden ser negativos.");
      // The limit is in UTF-16 units, the way a browser measures text, so an emoji outside the
      // basic plane takes two of the 500.
      const std::string razon = nucleo::recortar(ll.texto("p_razon"));
      if (nucleo::largoUtf16(razon) > 500) throw nube::Rechazo("La razón de la diferencia es muy larga (máximo 500 letras).");

      Json porForma = Json::array();
      Centavos diferenciaTotal = 0;
      for (const auto& f : t.formas) {
        // A form left out of p_contado counts as zero. The check above has already refused those
        // with money expected, so its difference is zero as well.
        const Centavos c = contados.count(f.forma) ? contados[f.forma] : 0;
        // Negative means money is short: 120000 expected and 115000 counted gives -5000 cents.
        const Centavos d = c - f.registrado();
        // Forms offset each other here: +5000 in one and -5000 in another total 0, and only
        // por_forma still shows both.
        diferenciaTotal += d;
        porForma.push_back(Json{{"forma", f.forma},
                                {"registrado", nucleo::deCentavos(f.registrado())},
                                {"contado", nucleo::deCentavos(c)},
                                {"diferencia", nucleo::deCentavos(d)}});
      }
      const long long id = libro::siguienteId(ll.db, n.id, "cortes_turno");
      const std::string fecha = n.hoy(nube::segundosUnix(nube::leerInstante(ll.instante)));
      // Totals are bound in cents, unlike the amounts inside por_forma and detalle. A shift with
      // no records is saved too, with desde null.
      ll.db.ejecutar(
          "INSERT INTO cortes_turno (empresa_id, id, usuario, user_id, fecha, desde, hora_cierre, cobrado_total, "
          "clientes_cobrados, clientes_falta, por_forma, diferencia_total, razon, cambios_posteriores, detalle) "
          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,0,?)",
          {n.id, id, usuario, ll.userId(), fecha, t.desde ? Json(*t.desde) : Json(), ll.instante, t.cobrado,
           t.clientesCobrados, t.faltas, porForma.dump(), diferenciaTotal, razon.empty() ? Json() : Json(razon),
           t.movimientos.dump()});
      // The ids travel as one JSON array in a single parameter, which this subquery opens into
      // rows, so the statement has the same shape for any number of records.
      const std::string ids = nube::datos::dialecto::lista(ll.db.motor(), nube::datos::dialecto::Elementos::enteros);
      // Stamps exactly the ids that were loaded and added up. Repeating the open-shift filter here
      // could catch a record that arrived in between and put it in a cut whose totals do not
      // include it.
      ll.db.ejecutar("UPDATE pagos SET corte_id = ? WHERE empresa_id = ? AND id IN (SELECT value FROM " + ids + ")",
                     {id, n.id, Json(t.pagos).dump()});
      ll.db.ejecutar(
          "UPDATE caja_movimientos SET corte_id = ? WHERE empresa_id = ? AND id IN (SELECT value FROM " + ids + ")",
          {id, n.id, Json(t.filasCaja).dump()});
      nube::EntradaDeAuditoria a;
      a.entidad = "corte";
      a.entidadId = id;
      a.accion = "cerrar_turno";
      // registros counts every record stamped, missed payments included, so it can be larger than
      // the number of collections.
      a.despues = Json{{"cobrado_total", nucleo::deCentavos(t.cobrado)},
                       {"diferencia_total", nucleo::deCentavos(diferenciaTotal)},
                       {"registros", t.pagos.size()},
                       {"movimientos_caja", t.filasCaja.size()},
                       {"razon", razon.empty() ? Json() : Json(razon)}};
      a.detalle = Json{{"por_forma", porForma}};
      ll.auditar(a);
      return Json{{"corte_id", id},
                  {"cobrado_total", nucleo::deCentavos(t.cobrado)},
                  {"por_forma", porForma},
                  {"diferencia_total", nucleo::deCentavos(diferenciaTotal)}};
    },
}};

}  // namespace
}  // namespace turno
