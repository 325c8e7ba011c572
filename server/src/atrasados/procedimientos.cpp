// The late list (summary, weekly management and the 12-week chart) and the follow-up notes.
#include "atrasados/lista.hpp"
#include "calendario/fechas.hpp"
#include "credito/cobros.hpp"
#include "comun/texto.hpp"
#include "comun/tiempo.hpp"
#include "datos/dialecto.hpp"
#include "libro/cierre.hpp"
#include "libro/cuenta.hpp"

#include <algorithm>

namespace atrasados {
namespace {

using nube::TipoParametro;
using informes::Consulta;

// How many clients stood late at each of the last twelve closed collection dates.
Json semanasGrafica(const Consulta& q, const std::optional<std::string>& cerrado) {
  // Gives an empty array, not twelve zeros, when no date has closed yet.
  Json puntos = Json::array();
  if (!cerrado) return puntos;
  std::vector<std::string> fechas;
  // Walks back from the closed period and inserts each date at the front, so fechas ends up oldest
  // first. The query below relies on that order for its two bounds.
  for (auto p = q.periodoDe(*cerrado); fechas.size() < 12; p = q.anterior(p)) fechas.insert(fechas.begin(), p.cobro);
  constexpr int VENTANA = 28;
  const informes::Marcas marcas(q);
  std::vector<std::optional<Json>> guardados;
  bool faltan = false;
  // guardados keeps the order of fechas because the last loop pairs them by index. One missing
  // point is enough to load the payments for the whole range.
  for (const auto& d : fechas) {
    guardados.push_back(marcas.buscar("grafica", d));
    faltan = faltan || !guardados.back();
  }
  std::map<long long, std::vector<nucleo::RegistroCobro>> porCliente;
  // The lower bound is exclusive: with 30 March as the oldest date, payments from 3 March on are
  // read, which gives that first point its full 28 days.
  if (faltan)
  for (const auto& f : q.leer(std::string("SELECT ") + informes::COLUMNAS_ESTADO +
                                          " FROM pagos p " + nube::datos::dialecto::indice(q.db.motor(), "pagos_calendario_por_fecha") +
                                          " WHERE p.empresa_id = ? "
                                          "AND p.fecha > ? AND p.fecha <= ? AND p.anulado_en IS NULL AND p.era_buro = 0",
                                      {q.empresa(), nucleo::sumarDias(fechas.front(), -VENTANA), fechas.back()})) {
    auto r = informes::registroDeEstado(f);
    porCliente[r.cliente_id].push_back(std::move(r));
  }
  q.vigilar("registros de la gráfica");
  for (std::size_t i = 0; i < fechas.size(); ++i) {
    if (guardados[i]) {
      puntos.push_back(*guardados[i]);
      continue;
    }
    int n = 0;
    // Clients without a row in the range have no entry in the map, so they can't add to the count.
    for (const auto& [cliente, registros] : porCliente)
      if (nucleo::atrasadoEn(registros, fechas[i], VENTANA)) ++n;
    puntos.push_back(Json{{"fecha", fechas[i]}, {"clientes", n}});
    marcas.guardar("grafica", fechas[i], puntos.back());
  }
  return puntos;
}

Json gestionCobro(const Consulta& q, const Cartera& k, const Seguimiento& s) {
  const auto& p = q.actual;
  const std::int64_t cierre = q.negocio.cierreDe(p.hasta);
  // Open from the day after the collection date until just before the closing second: with a
  // collection on 15 June, the 16th is the first day that can be open. Otherwise the client list
  // stays empty, but the dates still go out.
  const bool abierta = q.hoy > p.cobro && q.unix < cierre;
  Json clientes = Json::array();
  if (abierta) {
    // Each client's record at the collection date, with who wrote it.
    std::map<long long, nucleo::RegistroCobro> registros;
    for (const auto& f : q.leer(std::string("SELECT ") + informes::COLUMNAS_REGISTRO +
                                            " FROM pagos p WHERE p.empresa_id = ? AND p.fecha = ? AND p.anulado_en IS "
                                            "NULL AND p.era_buro = 0",
                                        {q.empresa(), p.cobro})) {
      auto r = informes::registroDe(f);
      if (!nucleo::esCobroDeCalendario(r)) continue;
      // The query sets no order, so the ids decide: of records 41 and 57 for one client, 57 stays
      // whichever is read first.
      auto& actual = registros[r.cliente_id];
      if (r.id > actual.id) actual = std::move(r);
    }
    for (const auto& c : k.activos) {
      // A pause on the collection date wins over the record, even when that record is a miss.
      if (c.pausadoEn(p.cobro)) continue;
      nucleo::Atrasado a = clienteAtrasado(c, s);
      auto it = registros.find(c.id);
      if (it == registros.end()) {
        // Without a record, the client is listed only while proxima is still the collection date,
        // and estado_cobro stays as clienteAtrasado left it.
        if (c.proxima != p.cobro) continue;
      } else {
        const auto* r = &it->second;
        // Only a miss written by hand is still worth chasing this week.
        if (!nucleo::esFalta(r->estado) || r->capturado_por.value_or("") == libro::CAPTURA_AUTOMATICA) continue;
        a.estado_cobro = nucleo::TIPO_FALTA;
      }
      a.fecha_cobro = p.cobro;
      clientes.push_back(atrasadoEnLista(a, true));
    }
  }
  return Json{{"abierta", abierta},
              {"cobro", p.cobro},
              {"hasta", p.hasta},
              {"cierre_en", nube::instanteIso(nube::Reloj::time_point(std::chrono::seconds(cierre)))},
              {"zona_horaria", q.negocio.zona},
              {"hoy", q.hoy},
              {"clientes", std::move(clientes)}};
}

const nube::RegistroDeProcedimiento rLista{{
    .nombre = "atrasados_lista",
    .parametros = {{"p_empresa", TipoParametro::uuid}},
    .requisito = nube::Requisito::miembro(),
    .escribe = false,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Consulta q(ll);
      const auto cartera = leerCartera(q);
      // Takes all the active clients, not just the late ones, because gestionCobro reuses this
      // follow-up and doesn't look at corrida.semanas.
      std::vector<long long> ids;
      for (const auto& c : cartera.activos) ids.push_back(c.id);
      const auto seguimiento = leerSeguimiento(q, ids);
      q.vigilar("seguimiento");
      Json clientes = Json::array();
      for (const auto& c : cartera.activos)
        if (c.corrida.semanas >= 1) clientes.push_back(atrasadoEnLista(clienteAtrasado(c, seguimiento), false));
      const auto cerrado = q.cerradoHasta();
      // The week the counts speak of: this period's collection once it came, else the last one.
      const std::string referencia = q.hoy >= q.actual.cobro ? q.actual.cobro : q.anterior(q.actual).cobro;
      const auto cambios = cambiosEn(q, referencia);
      q.vigilar("cambios");
      auto codigo = ll.db.valor("SELECT codigo_pais FROM empresas WHERE id = ?", {q.empresa()});
      Json r{{"hoy", q.hoy},
             {"codigo_pais", codigo.is_string() ? codigo : Json("52")},
             {"vista_completa", q.completa},
             {"es_admin", q.admin},
             {"clientes", std::move(clientes)},
             {"cobro_cerrado", cerrado ? Json(q.periodoDe(*cerrado).cobro) : Json()},
             {"cayeron", cambios.cayeron},
             {"al_corriente", cambios.alCorriente},
             {"semanas_grafica", semanasGrafica(q, cerrado)},
             {"gestion_cobro", nullptr}};
      q.vigilar("gráfica");
      r["gestion_cobro"] = gestionCobro(q, cartera, seguimiento);
      q.vigilar("lista completa");
      return r;
    },
}};

const char* const TIPOS[] = {"Visita", "Llamada", "WhatsApp", "Nota"};

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "año" takes 4 bytes and
// counts as 3. With size(), each ñ or accented vowel would use up two of the 300.
std::size_t letras(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string recortar(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  // Blank text ends here, since substr would throw if it started at npos. Otherwise "  hola "
  // gives a = 2 and b = 5, and 4 characters are kept.
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Checks the whole request before asking for an id, so a rejected one leaves neither a row nor an
// audit entry.
const nube::RegistroDeProcedimiento rAnotar{{
    .nombre = "gestion_cobro_anotar",
    .parametros = {{"p_empresa", TipoParametro::uuid},
                   {"p_cliente", TipoParametro::entero},
                   {"p_cobro", TipoParametro::texto, false},
                   {"p_tipo", TipoParametro::texto},
                   {"p_nota", TipoParametro::texto, false},
                   {"p_compromiso", TipoParametro::texto, false}},
    .requisito = nube::Requisito::permiso("atrasados_gestionar"),
    .escribe = true,
    .idempotente = true,
    .cuerpo = [](nube::Llamada& ll) -> Json {
      Consulta q(ll);
      const std::string tipo = ll.texto("p_tipo");
      if (std::find(std::begin(TIPOS), std::end(TIPOS), tipo) == std::end(TIPOS))
        throw nube::Rechazo("Tipo de gestión no válido.");
      // Trimmed before the checks, so spaces alone don't pass as a "Nota" or count towards the
      // limit. The other types may come without text, which is stored as null.
      const std::string nota = recortar(ll.texto("p_nota"));
      if (tipo == "Nota" && nota.empty()) throw nube::Rechazo("Escribe la nota.");
      if (letras(nota) > 300) throw nube::Rechazo("La nota admite hasta 300 letras.");
      const std::string compromiso = ll.texto("p_compromiso");
      // Validity goes first because the comparison with today is between plain texts. Today
      // passes, yesterday doesn't, and an empty promise skips both tests.
      if (!compromiso.empty() && (!nucleo::esFechaValida(compromiso) || compromiso < q.hoy))
        throw nube::Rechazo("La fecha de la promesa debe ser hoy o después.");
      const std::string cobro = ll.texto("p_cobro");
      if (!cobro.empty() && !nucleo::esFechaValida(cobro)) throw nube::Rechazo("La fecha del cobro no es válida.");
      const long long cliente = ll.entero("p_cliente");
      auto nombre = ll.db.valor("SELECT nombre FROM clientes WHERE empresa_id = ? AND id = ?", {q.empresa(), cliente});
      // The name only proves that the client exists. Filtering by company as well makes another
      // company's client count as missing.
      if (!nombre.is_string()) throw nube::Rechazo("El cliente ya no existe.");
      const long long id = libro::siguienteId(ll.db, q.empresa(), "gestiones");
      // One object supplies the nullable values of the insert and the audit entry, so an omitted
      // field is null in both.
      const Json fila{{"id", id},
                      {"cliente_id", cliente},
                      {"cobro", cobro.empty() ? Json() : Json(cobro)},
                      {"tipo", tipo},
                      {"nota", nota.empty() ? Json() : Json(nota)},
                      {"compromiso", compromiso.empty() ? Json() : Json(compromiso)},
                      {"usuario", q.usuario},
                      {"fecha", q.hoy},
                      {"creado_en", ll.instante}};
      ll.db.ejecutar("INSERT INTO gestiones (empresa_id, id, cliente_id, cobro, tipo, nota, compromiso, usuario, fecha, "
                     "creado_en) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {q.empresa(), id, cliente, fila["cobro"], tipo, fila["nota"], fila["compromiso"], q.usuario, q.hoy,
                      ll.instante});
      nube::EntradaDeAuditoria a;
      a.entidad = "cliente";
      a.entidadId = cliente;
      a.accion = "gestion_cobro";
      a.clienteId = cliente;
      a.antes = nullptr;
      a.despues = fila;
      ll.auditar(a);
      return Json{{"ok", true}, {"id", id}};
    },
}};

}  // namespace
}  // namespace atrasados
