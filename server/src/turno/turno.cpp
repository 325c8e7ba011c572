/*
 * Gathers one member's records that are in no cut yet, up to a given instant, and adds them up by
 * payment form. Payments are read first and cash rows second into the same TurnoAbierto, so both
 * feed one list of forms and one earliest instant and date. Nothing is written here: the ids
 * collected along the way are what turno_cerrar stamps later, and a row left out of them stays
 * open. The JSON step works only from the loaded value and turns cents into amounts at the very
 * end.
 */
#include "turno/turno.hpp"

#include "comun/tiempo.hpp"
#include "credito/cobros.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <set>

namespace turno {
namespace {

Json textoONulo(const nube::datos::Fila& f, const char* columna) {
  auto t = f.textoOpcional(columna);
  return t ? Json(*t) : Json();
}

// The reference points into t.formas and a later call may add a form and move the vector, so use
// it before calling again.
FormaDelTurno& formaDe(TurnoAbierto& t, const std::string& forma) {
  for (auto& f : t.formas)
    if (f.forma == forma) return f;
  t.formas.push_back({forma});
  return t.formas.back();
}

// The business date of a stored instant.
std::string fechaDeInstante(const libro::Negocio& n, const std::string& instante) {
  return n.hoy(nube::segundosUnix(nube::leerInstante(instante)));
}

// Compares as text, so the values must share one format that sorts by time. An empty value is
// ignored.
void masTemprano(std::optional<std::string>& actual, const std::string& valor) {
  if (!valor.empty() && (!actual || valor < *actual)) actual = valor;
}

}  // namespace

// The limit hasta is inclusive, and payments with no registrado_en are let in and come first. The
// left joins keep a row whose client is not found, so its money still counts.
TurnoAbierto cargarTurno(nube::datos::Conexion& db, const libro::Negocio& n, const std::string& usuario,
                         const std::string& hasta) {
  TurnoAbierto t;
  // Configured forms go in first, so they appear in the business's order even with no movements;
  // others are added after them as records use them.
  for (const auto& f : n.formasPago) t.formas.push_back({f});
  if (usuario.empty()) return t;
  // Client ids, not payments: someone who pays twice in the shift counts once.
  std::set<long long> pagaron;
  // Oldest first, as they reached the service.
  for (const auto& p : db.consultar(
           "SELECT p.id, p.cliente_id, c.nombre, p.monto_abonado, p.forma_pago, p.estado, p.registrado_en, "
           "p.fecha_recepcion, p.fecha FROM pagos p LEFT JOIN clientes c ON c.empresa_id = p.empresa_id AND "
           "c.id = p.cliente_id WHERE p.empresa_id = ? AND p.capturado_por = ? AND p.corte_id IS NULL AND "
           "p.anulado_en IS NULL AND p.origen NOT IN ('cierre', 'importacion', 'v1') AND p.legado = 0 AND "
           "(p.registrado_en IS NULL OR p.registrado_en <= ?) ORDER BY p.registrado_en NULLS FIRST, p.id",
           {n.id, usuario, hasta})) {
    const std::string estado = p.texto("estado");
    const Centavos monto = p.entero("monto_abonado");
    Json forma = textoONulo(p, "forma_pago");
    if (nucleo::esFalta(estado)) {
      ++t.faltas;
    } else if (nucleo::esPago(estado) && monto > 0) {
      // Only a payment takes the default form; a missed payment keeps its null in movimientos.
      if (forma.is_null()) forma = n.formaPorOmision();
      auto& fila = formaDe(t, forma.get<std::string>());
      fila.cobrado += monto;
      ++fila.movimientos;
      t.cobrado += monto;
      pagaron.insert(p.entero("cliente_id"));
    }
    // Outside the branches on purpose: missed payments and zero amounts must be stamped by the cut
    // too, or they would stay open.
    t.pagos.push_back(p.entero("id"));
    t.movimientos.push_back(Json{{"id", p.entero("id")},
                                 {"cliente", p.textoOpcional("nombre").value_or("")},
                                 {"monto", nucleo::deCentavos(monto)},
                                 {"forma", forma},
                                 {"estado", estado}});
    masTemprano(t.desde, p.textoOpcional("registrado_en").value_or(""));
    // Without a reception date the record's own fecha is used, so an old record can still trigger
    // the reminder.
    masTemprano(t.primeraFecha, p.textoOpcional("fecha_recepcion").value_or(p.texto("fecha")));
  }
  t.clientesCobrados = static_cast<int>(pagaron.size());
  for (const auto& m : db.consultar(
           "SELECT m.id, m.fecha, m.tipo, m.categoria, c.nombre, m.motivo, m.forma, m.naturaleza, m.monto FROM "
           "caja_movimientos m LEFT JOIN clientes c ON c.empresa_id = m.empresa_id AND c.id = m.cliente_id WHERE "
           "m.empresa_id = ? AND m.usuario = ? AND m.corte_id IS NULL AND m.anulado = 0 AND "
           "(m.forma IS NULL OR m.forma <> 'Mercancía') AND m.fecha <= ? ORDER BY m.fecha, m.id",
           {n.id, usuario, hasta})) {
    const std::string forma = m.textoOpcional("forma").value_or(n.formaPorOmision());
    const std::string naturaleza = m.texto("naturaleza");
    const Centavos monto = m.entero("monto");
    // Anything other than "entrada" is added to the outgoing side, as a positive amount.
    auto& fila = formaDe(t, forma);
    (naturaleza == "entrada" ? fila.entradas : fila.salidas) += monto;
    ++fila.movimientos;
    t.filasCaja.push_back(m.entero("id"));
    t.caja.push_back(Json{{"id", m.entero("id")},
                          {"forma", forma},
                          {"tipo", m.texto("tipo")},
                          {"categoria", textoONulo(m, "categoria")},
                          {"cliente", textoONulo(m, "nombre")},
                          {"motivo", textoONulo(m, "motivo")},
                          {"naturaleza", naturaleza},
                          {"monto", nucleo::deCentavos(monto)}});
    masTemprano(t.desde, m.texto("fecha"));
    masTemprano(t.primeraFecha, fechaDeInstante(n, m.texto("fecha")));
  }
  return t;
}

Json resumenJson(const TurnoAbierto& t) {
  Json formas = Json::array();
  for (const auto& f : t.formas)
    formas.push_back(Json{{"forma", f.forma},
                          {"registrado", nucleo::deCentavos(f.registrado())},
                          {"movimientos", f.movimientos},
                          {"cobrado", nucleo::deCentavos(f.cobrado)},
                          {"entradas", nucleo::deCentavos(f.entradas)},
                          {"salidas", nucleo::deCentavos(f.salidas)}});
  return Json{{"desde", t.desde ? Json(*t.desde) : Json()},
              {"cobrado_total", nucleo::deCentavos(t.cobrado)},
              {"clientes_cobrados", t.clientesCobrados},
              {"faltas", t.faltas},
              {"por_forma", formas},
              {"movimientos", t.movimientos},
              {"caja", t.caja}};
}

}  // namespace turno
