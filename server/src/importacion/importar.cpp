// Clients brought in from a spreadsheet. The payload is checked again here with the same
// readers the interface used for its review (analizarImportacion, in this business's
// calendar and with its classifications and clients as they are now); a row with a
// problem refuses the whole import and is reported by its place in the payload. Each
// accepted row becomes a client whose history starts today with one credit for what it
// owes, written through the ledger: its order, its numbering, its charges from then on and
// the structural movement "Crédito inicial". A name that already exists is skipped.
#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "importacion/analisis.hpp"
#include "importacion/columnas.hpp"
#include "libro/creditos.hpp"
#include "libro/dinero.hpp"
#include "libro/filas.hpp"

namespace importacion {
namespace {

using namespace libro;
using nube::TipoParametro;

// The limit itself is accepted: 20000 rows pass and 20001 are refused. It counts the objects of
// the payload, without the title row that comoFilas adds.
constexpr std::size_t MAXIMO_FILAS = 20000;

// A key that is absent reads the same as a blank cell, so the callers need one test, empty(), for
// both cases.
std::string valor(const std::map<std::string, std::string>& v, const std::string& clave) {
  auto it = v.find(clave);
  return it == v.end() ? std::string() : it->second;
}

// Blank text is 0. Anything else must already be a plain decimal number: std::stod throws when the
// text does not begin with one and stops at the first character that does not fit, so "1,200"
// would read as 1. It is therefore used only after the rows with errors have been refused.
Centavos centavosDeTexto(const std::string& t) { return t.empty() ? 0 : nucleo::aCentavos(std::stod(t)); }

// The payload as the rows of a file: the titles, then one row per object.
std::vector<std::vector<std::string>> comoFilas(const Json& carga) {
  const auto columnas = nucleo::columnasImportacion();
  std::vector<std::vector<std::string>> filas(1);
  // Titles and cells are taken from the same column list in the same order, which is what keeps
  // each value under its own title.
  for (const auto& c : columnas) filas[0].push_back(c.titulo);
  for (const auto& o : carga) {
    std::vector<std::string> fila;
    for (const auto& c : columnas) {
      // The const operator[] must not be used with a missing key, hence the contains test before
      // it. An element that is not an object still produces a row, all blank, so the rows after it
      // keep their place in the numbering.
      const Json v = o.is_object() && o.contains(c.clave) ? o[c.clave] : Json();
      // A number becomes its JSON text (1500.5 gives "1500.5"). Null, booleans, lists and objects
      // become a blank cell.
      fila.push_back(v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string());
    }
    filas.push_back(std::move(fila));
  }
  return filas;
}

// The body works in two passes. The first reads the context, analyses the whole payload and throws
// if anything is wrong; the second inserts clients and operates their accounts. No insert comes
// before the last check on the rows.
const nube::RegistroDeProcedimiento rImportar{{
    .nombre = "importar_clientes",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_solicitud", TipoParametro::uuid},
                   {"p_filas", TipoParametro::lista}},
    .requisito = nube::Requisito::administrador(),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Operacion op(ll);
      const Json& carga = ll.p("p_filas");
      if (carga.size() > MAXIMO_FILAS)
        rechazar("Son demasiados renglones para una sola importación (máximo " + std::to_string(MAXIMO_FILAS) + ").");

      nucleo::ContextoImportacion contexto{.hoy = op.hoy, .diaCobro = op.negocio.diaCobro, .periodo = op.negocio.periodo};
      std::map<std::string, long long> clasificaciones;  // normalised name → id
      for (const auto& f : ll.db.consultar("SELECT id, nombre FROM clasificaciones WHERE empresa_id = ?", {op.empresa()})) {
        contexto.clasificaciones.push_back(f.texto("nombre"));
        // The key is normalised in the same way as the lookup further down, so both sides must
        // keep using normalizarEncabezado. When two names normalise to the same key, emplace keeps
        // the first id and ignores the second.
        clasificaciones.emplace(nucleo::normalizarEncabezado(f.texto("nombre")), f.entero("id"));
      }
      for (const auto& f : ll.db.consultar("SELECT nombre FROM clientes WHERE empresa_id = ?", {op.empresa()}))
        contexto.clientes.push_back(f.texto("nombre"));

      const auto analisis = nucleo::analizarImportacion(comoFilas(carga), contexto);
      if (!analisis.faltanColumnas.empty())
        rechazar("A la importación le faltan columnas obligatorias: " + [&] {
          std::string t;
          for (const auto& c : analisis.faltanColumnas) t += (t.empty() ? "" : ", ") + c;
          return t;
        }() + ". No se guardó nada.");
      // Every row with errors is gathered before refusing, so the caller gets the full list at
      // once and not just the first failure.
      Json refusados = Json::array();
      for (const auto& f : analisis.filas)
        if (!f.errores.empty()) {
          std::string motivo;
          for (const auto& e : f.errores) motivo += (motivo.empty() ? "" : " ") + e;
          // The file's header is row 1 of the rows the analysis numbered.
          refusados.push_back({{"renglon", f.renglon - 1}, {"errores", f.errores}});
          // Only the first refused row carries "texto", because the headline message quotes that
          // one. If the 4th and 9th objects fail, the message counts 2 rows and continues with
          // "Renglón 4: " and its reasons.
          if (refusados.size() == 1)
            refusados.back()["texto"] = "Renglón " + std::to_string(f.renglon - 1) + ": " + motivo;
        }
      if (!refusados.empty())
        throw nube::ErrorServicio(400, "P0001",
                                  "No se guardó nada: " + std::to_string(refusados.size()) +
                                      " renglón(es) con errores. " + refusados[0]["texto"].get<std::string>(),
                                  Json{{"renglones", refusados}});

      long long creados = 0;
      Json saltados = Json::array();
      for (const auto& f : analisis.filas) {
        const std::string nombre = valor(f.valores, "nombre");
        // Skipped before nuevoId is called, so an existing name takes no client id and its account
        // is left alone.
        if (f.existe) {
          saltados.push_back(nombre);
          continue;
        }
        CreditoNuevo k;
        k.fecha = op.hoy;
        k.frecuencia = valor(f.valores, "frecuencia").empty() ? "Semanal" : valor(f.valores, "frecuencia");
        // The balance owed is taken as the capital of the new credit; a blank one counts as 0.
        k.capital = centavosDeTexto(valor(f.valores, "saldo"));
        k.pagoMinimo = centavosDeTexto(valor(f.valores, "pago_minimo"));
        // Interest terms are set only for a positive value; blank and 0 both leave the credit with
        // the defaults of CreditoNuevo. The percentage passes through the same conversion as the
        // amounts of money, so it is held in the same unit.
        if (const auto interes = centavosDeTexto(valor(f.valores, "interes_valor")); interes > 0) {
          k.interesTipo = "Porcentaje periodico";
          k.interesValor = interes;
          // Falls back to the payment frequency, which already has its own default: with both
          // cells blank the interest is "Semanal" too.
          k.interesFrecuencia =
              valor(f.valores, "interes_frecuencia").empty() ? k.frecuencia : valor(f.valores, "interes_frecuencia");
        }
        // The type decides whether there is a late charge at all. A value without a type is
        // ignored, and a type without a value gives 0.
        if (!valor(f.valores, "mora_tipo").empty()) {
          k.moraTipo = valor(f.valores, "mora_tipo");
          k.moraValor = centavosDeTexto(valor(f.valores, "mora_valor"));
        }
        const std::string proximo = valor(f.valores, "proximo_cobro");
        // A date given in the row wins over the one worked out from today and the business's
        // collection day.
        const std::string ancla = proximo.empty() ? nucleo::siguienteDiaDeCobro(op.hoy, op.negocio.diaCobro) : proximo;
        const std::string clasificacion = valor(f.valores, "clasificacion");
        // A blank classification is looked up as "General". A name that is not found leaves
        // clasificacion_id null and does not stop the import.
        auto k2 = clasificaciones.find(nucleo::normalizarEncabezado(clasificacion.empty() ? "General" : clasificacion));

        const long long id = op.nuevoId("clientes");
        Json fila{{"empresa_id", op.empresa()},
                  {"id", id},
                  {"version", 1},
                  {"nombre", nombre},
                  {"estado_credito", "Activo"},
                  {"fecha_inicio_credito", op.hoy},
                  {"capital_inicial", k.capital},
                  {"monto_inicial", k.capital},
                  {"ancla_cobro", ancla},
                  {"origen", "importacion"},
                  {"clasificacion_id", k2 == clasificaciones.end() ? Json() : Json(k2->second)},
                  {"creado_en", ll.instante},
                  {"creado_por", op.usuario},
                  {"actualizado_en", ll.instante}};
        // Blank optional columns are left out of the row, so no empty text is passed for them.
        for (const char* c : {"telefono", "direccion", "aval_nombre", "aval_telefono", "aval_direccion",
                              "referencia_nombre", "referencia_telefono", "notas"})
          if (!valor(f.valores, c).empty()) fila[c] = valor(f.valores, c);
        // Only the guarantor's name sets the flag; a phone or address alone does not.
        if (!valor(f.valores, "aval_nombre").empty()) fila["tiene_aval"] = 1;
        insertarDeclaradas(ll.db, tablaClientes(), fila);

        // The opening movement is charged for this total, worked out from the capital and its
        // interest terms, while capital_inicial and monto_inicial in the client's row keep the
        // bare capital.
        const Centavos total = totalDe(k.capital, k.interesTipo, k.interesValor);
        // The client's row is inserted first because operarCuenta receives just the id. Within it,
        // cambiar edits the account and asentado reports the balance and next date that the
        // account ends up with, not the figures of the spreadsheet.
        operarCuenta(op, id, {
            .accion = "importar",
            .cambiar = [&](Cuenta& c, Json& antes) {
              // The client is new, so there is no earlier state to report.
              antes = nullptr;
              tomarCondiciones(c, k);
              c.cliente.ancla = ancla;
              auto& credito = agregarCredito(c, op, k, std::nullopt, "importacion");
              agregarMovimiento(c, op, "Crédito inicial", "cargo", total, std::string("Importación de clientes"), false,
                                true, credito.id);
            },
            .asentado = [&](Cuenta& c) -> Asentado {
              return {.despues = Json{{"nombre", nombre},
                                      {"saldo_actual", dinero(c.cliente.saldo)},
                                      {"frecuencia_pago", k.frecuencia},
                                      {"proxima_fecha", c.cliente.proximaFecha ? Json(*c.cliente.proximaFecha) : Json()}}};
            },
        });
        ++creados;
      }
      // Each analysed row ends up in exactly one of the two: 10 rows with 3 existing names give 7
      // creados and 3 names in saltados.
      return Json{{"creados", creados}, {"saltados", saltados}};
    },
}};

}  // namespace
}  // namespace importacion
