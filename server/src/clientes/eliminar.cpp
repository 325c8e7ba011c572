// Deleting a client captured by mistake: only one with its first credit and nothing else;
// answers the paths of its photos so the interface removes them from storage.
#include "clientes/formulario.hpp"
#include "datos/dialecto.hpp"
#include "libro/dinero.hpp"

namespace clientes {
namespace {

using namespace libro;
using nube::TipoParametro;

// Looks for any activity beyond the first credit and refuses if it finds some. Otherwise it reads
// the name and photo paths, clears the client's rows table by table, audits the removal and
// answers the paths.
const nube::RegistroDeProcedimiento rEliminar{{
    .nombre = "clientes_eliminar",
    .parametros = {{"p_empresa", TipoParametro::uuid}, {"p_cliente", TipoParametro::entero}},
    .requisito = nube::Requisito::permiso("cliente_eliminar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      Cuenta c = op.cuenta();
      const auto& e = op.empresa();
      const long long id = c.cliente.id;
      // The first credit leaves one credit, its initial charge and its loan entry in the cash box,
      // and those are the rows allowed here. The cash query does not filter out void entries, so
      // even a void one of another type blocks the deletion.
      bool conMovimientos = !c.registros.empty() || c.creditos.size() != 1 ||
                            ll.db.valor("SELECT COUNT(*) FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ? "
                                        "AND tipo <> 'Crédito inicial'",
                                        {e, id}).get<long long>() > 0 ||
                            ll.db.valor("SELECT COUNT(*) FROM caja_movimientos WHERE empresa_id = ? AND cliente_id = ? AND "
                                        "tipo <> 'Préstamo'",
                                        {e, id}).get<long long>() > 0;
      // The table may not exist in this database, so that is checked before counting in it; the
      // check is skipped when something already blocks the deletion.
      if (!conMovimientos &&
          nube::datos::dialecto::existeTabla(ll.db, "gestiones"))
        conMovimientos = ll.db.valor("SELECT COUNT(*) FROM gestiones WHERE empresa_id = ? AND cliente_id = ?", {e, id})
                             .get<long long>() > 0;
      if (conMovimientos)
        rechazar("No se puede eliminar: el cliente ya tiene pagos, faltas u operaciones registradas. Si ya no trabajará "
                 "con él, liquídalo o mándalo a buró.");
      // Must be read before the deletes, since the answer needs the photos and the audit needs the
      // name.
      auto fila = ll.db.una("SELECT nombre, ine_frente, ine_reverso, aval_ine_frente, aval_ine_reverso FROM clientes "
                            "WHERE empresa_id = ? AND id = ?",
                            {e, id});
      Json fotos = Json::array();
      // Null and empty columns are skipped, so the list holds just real paths.
      for (const char* col : {"ine_frente", "ine_reverso", "aval_ine_frente", "aval_ine_reverso"})
        if (auto f = fila->textoOpcional(col); f && !f->empty()) fotos.push_back(*f);
      // Cash entries already tied to a corte_id are kept and marked void, with who and when, so
      // that the cut does not lose rows. The next statement deletes those without one; together
      // the two cover all the client's cash entries.
      ll.db.ejecutar("UPDATE caja_movimientos SET anulado = 1, anulado_en = ?, anulado_por = ?, motivo_anulacion = "
                     "'Cliente eliminado' WHERE empresa_id = ? AND cliente_id = ? AND corte_id IS NOT NULL",
                     {ll.instante, op.usuario, e, id});
      ll.db.ejecutar("DELETE FROM caja_movimientos WHERE empresa_id = ? AND cliente_id = ? AND corte_id IS NULL", {e, id});
      ll.db.ejecutar("DELETE FROM movimientos_cuenta WHERE empresa_id = ? AND cliente_id = ?", {e, id});
      ll.db.ejecutar("DELETE FROM disposiciones WHERE empresa_id = ? AND cliente_id = ?", {e, id});
      // The client's own row goes last, after the rows that refer to it.
      ll.db.ejecutar("DELETE FROM clientes WHERE empresa_id = ? AND id = ?", {e, id});
      // Built from values held in memory, as the rows are gone by now; the null says nothing
      // remains afterwards.
      op.auditarCliente("eliminar", id, Json{{"nombre", fila->texto("nombre")}, {"estado_credito", c.cliente.estado},
                                             {"saldo_actual", dinero(c.cliente.saldo)}},
                        nullptr);
      return Json{{"fotos", fotos}};
    },
}};

}  // namespace
}  // namespace clientes
