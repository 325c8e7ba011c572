// The load file of the previous version brought into a business that has no clients yet.
// Every client is read with the core's rule first (a client that cannot be read refuses the
// whole file, by its place in it); then each becomes a client whose history in this system
// starts today: its recent payments and misses as legacy records (no charges, no
// allocations: they happened before the balance was taken), then one credit for today's
// balance with the structural "Crédito inicial". All of it goes through the ledger engine,
// in the call's one transaction.
#include "calendario/fechas.hpp"
#include "importacion/cargav1.hpp"
#include "importacion/lectores.hpp"
#include "libro/creditos.hpp"
#include "libro/dinero.hpp"
#include "libro/filas.hpp"

#include <stdexcept>

namespace importacion {
namespace {

using namespace libro;
using nube::TipoParametro;

constexpr std::size_t MAXIMO_CLIENTES = 20000;

// The checks run from cheap to costly: shape of the file, number of clients, empty business, then
// each client read in full. Only after that does the loop that writes begin, so a file that cannot
// be read is refused before the first insert.
const nube::RegistroDeProcedimiento rMigracion{{
    .nombre = "migracion_v1_cargar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_solicitud", TipoParametro::uuid},
                   {"p_carga", TipoParametro::objeto}},
    .requisito = nube::Requisito::administrador(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      const Json& carga = ll.p("p_carga");
      try {
        // Called for its checks alone; the summary it returns is dropped. It has to come before
        // carga["clientes"], since reading a missing key from a const Json is not a checked error.
        nucleo::resumenDeCargaV1(carga);
      } catch (const std::runtime_error& e) {
        rechazar(e.what());
      }
      const Json& lista = carga["clientes"];
      if (lista.size() > MAXIMO_CLIENTES)
        rechazar("La carga tiene demasiados clientes (máximo " + std::to_string(MAXIMO_CLIENTES) + ").");
      // Nothing further down compares names with existing clients, so this count is what keeps a
      // second load from duplicating everyone.
      if (ll.db.valor("SELECT count(*) FROM clientes WHERE empresa_id = ?", {ll.empresa()}).get<long long>() > 0)
        rechazar("La empresa ya tiene clientes. La carga de la v1 solo se hace en una empresa sin clientes.");

      Operacion op(ll);
      std::vector<nucleo::ClienteV1> clientes;
      clientes.reserve(lista.size());
      // The try block is the whole body of the loop, and the first client that cannot be read ends
      // the load. The place passed on is i + 1, so the first client is reported as 1 and not 0.
      for (std::size_t i = 0; i < lista.size(); ++i) try {
          clientes.push_back(nucleo::clienteDeCargaV1(lista[i], static_cast<int>(i + 1), op.hoy));
        } catch (const std::runtime_error& e) {
          rechazar(e.what());
        }

      // The next collection after the last one the file covers.
      const std::string ultimo = carga.value("ultimo_cobro", Json()).is_string() ? carga["ultimo_cobro"].get<std::string>() : "";
      // A missing or non-text ultimo_cobro was turned into blank text above. An unreadable date
      // and a blank one are told apart by the reader, but both lead to the same fallback, today.
      const auto ultimoLeido = nucleo::leerFechaImportada(ultimo);
      // The search starts one day after the last covered collection, so that date itself is not
      // chosen again: if the file ends on the 8th, the search starts from the 9th.
      const std::string ancla = nucleo::siguienteDiaDeCobro(
          ultimoLeido && !ultimoLeido->empty() ? nucleo::sumarDias(*ultimoLeido, 1) : op.hoy, op.negocio.diaCobro);
      // The same id serves every client of the load. The order by id makes the choice stable if
      // the name is repeated.
      const Json general = ll.db.valor(
          "SELECT id FROM clasificaciones WHERE empresa_id = ? AND nombre = 'General' ORDER BY id LIMIT 1", {op.empresa()});

      long long activos = 0, buro = 0, liquidados = 0, pagos = 0, faltas = 0;
      Centavos total = 0;
      for (const auto& v : clientes) {
        // A settled client owes 0 here whatever balance the file gives it.
        const Centavos saldo = v.estado == nucleo::ESTADO_LIQUIDADO ? 0 : nucleo::aCentavos(v.saldo);
        // The balance, not the state in the file, decides whether there is a credit. A client
        // marked active with a balance of 0 is stored as settled and gets no credit, start date or
        // anchor.
        const bool conCredito = saldo > 0;
        const long long id = op.nuevoId("clientes");
        Json fila{{"empresa_id", op.empresa()},
                  {"id", id},
                  {"version", 1},
                  {"nombre", v.nombre},
                  {"estado_credito", conCredito ? v.estado : std::string(nucleo::ESTADO_LIQUIDADO)},
                  {"frecuencia_pago", v.frecuencia},
                  {"capital_inicial", saldo},
                  {"monto_inicial", saldo},
                  {"origen", "v1"},
                  {"clasificacion_id", general},
                  {"creado_en", ll.instante},
                  {"creado_por", op.usuario},
                  {"actualizado_en", ll.instante}};
        if (conCredito) fila["fecha_inicio_credito"] = op.hoy;
        // Only active clients with a balance get a collection anchor; one in ESTADO_BURO has a
        // credit but no anchor.
        if (conCredito && v.estado == nucleo::ESTADO_ACTIVO) fila["ancla_cobro"] = ancla;
        // The keys of datos are used directly as column names and are applied after the fixed
        // fields, so a key equal to one of those would replace its value.
        for (const auto& [columna, texto] : v.datos) fila[columna] = texto;
        if (v.datos.count("aval_nombre")) fila["tiene_aval"] = 1;
        insertarDeclaradas(ll.db, tablaClientes(), fila);

        // Filled by asentado below and read after operarCuenta returns, so the counters follow the
        // state the account ended with.
        std::string estado;
        operarCuenta(op, id, {
            .accion = "migracion_v1",
            .cambiar = [&](Cuenta& c, Json& antes) {
              antes = nullptr;
              // The legacy records first: they sit before the balance in the ledger order.
              for (const auto& e : v.eventos) {
                // Both dates are the day of the event, not today, and the sequence numbers follow
                // the order of the events in the file.
                RegistroLibro r;
                r.id = op.nuevoId("pagos");
                r.fecha = e.fecha;
                r.fechaOrden = e.fecha;
                r.secuencia = op.nuevaSecuencia();
                r.estado = e.estado;
                // A miss carries no money, even if the file gives it an amount.
                r.monto = e.estado == nucleo::TIPO_FALTA ? 0 : nucleo::aCentavos(e.monto);
                r.legado = true;
                DatosRegistro d;
                d.fechaRecepcion = e.fecha;
                d.capturadoPor = op.usuario;
                d.capturadoEn = ll.instante;
                d.registradoEn = ll.instante;
                d.origen = "v1";
                // registros and datos get one entry each per event, so their positions stay in
                // step; adding to one without the other would pair a record with another's data.
                // The id is also noted in registrosNuevos.
                c.registros.push_back(r);
                c.datos.push_back(d);
                c.registrosNuevos.insert(r.id);
              }
              // Set before the early return below, so a settled client keeps its frequency and
              // minimum payment as well as its legacy records.
              c.cliente.frecuencia = v.frecuencia;
              c.cliente.pagoMinimo = nucleo::aCentavos(v.pagoMinimo);
              if (!conCredito) return;
              // No interest or late charge is given to this credit, and the movement below is for
              // the balance itself: 1,000 owed in the file opens as 1,000.
              CreditoNuevo k;
              k.fecha = op.hoy;
              k.frecuencia = v.frecuencia;
              k.capital = saldo;
              k.pagoMinimo = c.cliente.pagoMinimo;
              tomarCondiciones(c, k);
              auto& credito = agregarCredito(c, op, k, std::string("Saldo traído de la v1"), "v1");
              agregarMovimiento(c, op, "Crédito inicial", "cargo", saldo, std::string("Saldo traído de la v1"), false,
                                true, credito.id);
              // Runs after the credit and its movement are in place, and records the whole balance
              // as the amount involved, dated today and counted as the first time.
              if (v.estado == nucleo::ESTADO_BURO) {
                c.cliente.estado = nucleo::ESTADO_BURO;
                c.cliente.montoBuro = saldo;
                c.cliente.fechaBuro = op.hoy;
                c.cliente.vecesBuro = 1;
              }
            },
            .asentado = [&](Cuenta& c) -> Asentado {
              estado = c.cliente.estado;
              return {.despues = Json{{"nombre", v.nombre},
                                      {"estado_credito", c.cliente.estado},
                                      {"saldo_actual", dinero(c.cliente.saldo)},
                                      {"proxima_fecha", c.cliente.proximaFecha ? Json(*c.cliente.proximaFecha) : Json()}},
                      .detalle = v.otrosEventos.empty() ? Json() : Json{{"otros_eventos", v.otrosEventos}}};
            },
        });
        // Anything neither active nor in ESTADO_BURO counts as settled, so the three counters add
        // up to the number of clients.
        if (estado == nucleo::ESTADO_ACTIVO) ++activos;
        else if (estado == nucleo::ESTADO_BURO) ++buro;
        else ++liquidados;
        // The sum stays in centavos and is converted once, in the result.
        total += saldo;
        // The conditional yields the counter itself, so the += 1 lands on faltas for a miss and on
        // pagos for any other event.
        for (const auto& e : v.eventos) (e.estado == nucleo::TIPO_FALTA ? faltas : pagos) += 1;
      }
      const Json r{{"clientes", static_cast<long long>(clientes.size())},
                   {"activos", activos},
                   {"buro", buro},
                   {"liquidados", liquidados},
                   {"pagos", pagos},
                   {"faltas", faltas},
                   {"saldo_total", dinero(total)}};
      // The same totals returned to the caller are recorded once for the whole business, after the
      // last client has been written.
      ll.auditar({.entidad = "empresa", .accion = "migracion_v1", .detalle = r});
      return r;
    },
}};

}  // namespace
}  // namespace importacion
