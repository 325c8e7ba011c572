// The joint payment history of many clients over a range, built here with the same rule the
// interface would run (vistaConjunta), so that only one page of cells travels instead of every
// record of every client: with thousands of clients the range holds hundreds of thousands of
// records. The interface sends the clients it filtered, in its order, and the page it shows;
// only the page's records and those that could add a date are read.
#include "dinero/moneda.hpp"
#include "historial/calendario.hpp"
#include "libro/operacion.hpp"

#include <unordered_map>
#include <unordered_set>

namespace analisis {
namespace {

using libro::Json;
using nube::TipoParametro;

std::optional<std::string> textoDe(const nube::datos::Fila& f, std::size_t i) {
  return f[i].is_string() ? std::optional<std::string>(f[i].get<std::string>()) : std::nullopt;
}
long long enteroDe(const nube::datos::Fila& f, std::size_t i) { return f[i].is_number() ? f[i].get<long long>() : 0; }

std::vector<long long> idsDe(const Json& lista) {
  std::vector<long long> ids;
  if (!lista.is_array()) return ids;
  ids.reserve(lista.size());
  for (const auto& v : lista)
    if (v.is_number_integer()) ids.push_back(v.get<long long>());
    else libro::rechazar("Cada cliente debe ser un folio numérico.");
  return ids;
}

nucleo::PagoHistorial registroDe(const nube::datos::Fila& f) {
  nucleo::PagoHistorial p;
  p.id = enteroDe(f, 0);
  p.clienteId = enteroDe(f, 1);
  p.fecha = textoDe(f, 2).value_or("");
  p.fechaRecepcion = textoDe(f, 3);
  p.estado = textoDe(f, 4).value_or("");
  p.montoAbonado = nucleo::deCentavos(enteroDe(f, 5));
  p.bajoMinimo = enteroDe(f, 6) != 0;
  p.legado = enteroDe(f, 7) != 0;
  p.capturadoPor = textoDe(f, 8);
  p.corregidoEn = textoDe(f, 9);
  p.abonoInicial = enteroDe(f, 10) != 0;
  p.cubrePrimerCobro = enteroDe(f, 11) != 0;
  return p;
}

const nube::RegistroDeProcedimiento rConjunto{{
    .nombre = "historiales_conjunto",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_desde", TipoParametro::fecha},
                   {"p_hasta", TipoParametro::fecha},
                   {"p_clientes", TipoParametro::lista},
                   {"p_pagina", TipoParametro::lista}},
    .requisito = nube::Requisito::miembro(),
    .escribe = false,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const libro::Operacion op(ll, false);
      auto& db = ll.db;
      const std::string& empresa = ll.empresa();
      const std::string desde = ll.texto("p_desde"), hasta = ll.texto("p_hasta");
      if (desde > hasta) libro::rechazar("La fecha de inicio no puede ser mayor que la fecha final.");
      const auto pedidos = idsDe(ll.p("p_clientes"));
      const auto pagina = idsDe(ll.p("p_pagina"));

      // The clients asked for, in the order asked; folios of other businesses are not found.
      std::unordered_map<long long, nucleo::ClienteResumen> porId;
      for (const auto& f : db.consultar(
               "SELECT id, nombre, estado_credito, proxima_fecha, frecuencia_pago, fecha_inicio_credito, "
               "cobros_pausados_hasta FROM clientes WHERE empresa_id = ?",
               {empresa})) {
        nucleo::ClienteResumen c;
        c.id = enteroDe(f, 0);
        c.nombre = textoDe(f, 1).value_or("");
        c.estadoCredito = textoDe(f, 2).value_or("");
        c.proximaFecha = textoDe(f, 3);
        c.frecuenciaPago = textoDe(f, 4).value_or("");
        c.fechaInicioCredito = textoDe(f, 5);
        c.cobrosPausadosHasta = textoDe(f, 6);
        porId.emplace(c.id, std::move(c));
      }
      std::vector<nucleo::ClienteResumen> clientes;
      clientes.reserve(pedidos.size());
      for (long long id : pedidos)
        if (auto it = porId.find(id); it != porId.end()) clientes.push_back(it->second);

      // Six days of margin on each side catch delivery payments attributed into the range.
      const std::string leerDesde = nucleo::sumarDias(desde, -6), leerHasta = nucleo::sumarDias(hasta, 6);
      std::vector<nucleo::PagoHistorial> pagos;
      std::string enPagina;
      nube::datos::Parametros p{empresa, leerDesde, leerHasta};
      for (long long id : pagina) {
        enPagina += enPagina.empty() ? "?" : ", ?";
        p.push_back(id);
      }
      if (!enPagina.empty())
        for (const auto& f : db.consultar(
                 "SELECT id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, bajo_minimo, legado, "
                 "capturado_por, corregido_en, abono_inicial, cubre_primer_cobro FROM pagos WHERE empresa_id = ? "
                 "AND anulado_en IS NULL AND fecha >= ? AND fecha <= ? AND cliente_id IN (" + enPagina + ")",
                 p))
          pagos.push_back(registroDe(f));

      // Off the page a record only matters for a date no calendar has yet: the dates of the
      // page's records and of every client's plan are known, so only the records between
      // those dates (each gap an index range) and the delivery payments, attributed by their
      // reception, need to be read.
      const auto conocidas = nucleo::vistaConjunta(clientes, pagos, op.negocio.diaCobro, op.negocio.periodo, desde,
                                                   hasta, op.hoy, pagina).fechas;
      const std::unordered_set<long long> yaLeidos(pagina.begin(), pagina.end());
      const auto agregar = [&](const nube::datos::Filas& filas) {
        for (const auto& f : filas) {
          auto r = registroDe(f);
          if (!yaLeidos.count(r.clienteId)) pagos.push_back(std::move(r));
        }
      };
      const std::string columnas =
          "SELECT id, cliente_id, fecha, fecha_recepcion, estado, monto_abonado, bajo_minimo, legado, capturado_por, "
          "corregido_en, abono_inicial, cubre_primer_cobro FROM pagos WHERE empresa_id = ? AND anulado_en IS NULL ";
      // One range read per gap: a single statement with every gap lets the engine choose to
      // scan the whole range instead.
      std::string antes = leerDesde;
      for (std::size_t i = 0; i <= conocidas.size(); ++i) {
        const bool ultimo = i == conocidas.size();
        const std::string& despues = ultimo ? leerHasta : conocidas[i];
        // The range's ends are read too; a known date never is.
        if (i == 0 || ultimo || nucleo::sumarDias(antes, 1) < despues)
          agregar(db.consultar(columnas + (i == 0 ? "AND fecha >= ? " : "AND fecha > ? ") +
                                   (ultimo ? "AND fecha <= ?" : "AND fecha < ?"),
                               {empresa, antes, despues}));
        antes = despues;
      }
      agregar(db.consultar(columnas + "AND abono_inicial = 1 AND cubre_primer_cobro = 0 AND fecha >= ? AND fecha <= ?",
                           {empresa, leerDesde, leerHasta}));
      return nucleo::vistaConjunta(clientes, pagos, op.negocio.diaCobro, op.negocio.periodo, desde, hasta, op.hoy,
                                   pagina);
    },
}};

}  // namespace
}  // namespace analisis
