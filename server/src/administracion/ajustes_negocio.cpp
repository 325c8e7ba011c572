/*
 * Builds the settings record of a business and applies a set of changes to it. A save checks the
 * input, compares each field with the stored row, schedules any change of period start or closing
 * hour, writes one UPDATE of empresas, and last moves clients' dates if the collection day
 * changed. Reading and saving share the helpers that interpret the row, so a field is compared in
 * the form in which it is shown. Old and new values go back to the caller, as nothing is logged
 * here.
 */
#include "administracion/ajustes_negocio.hpp"

#include "administracion/ajustes.hpp"
#include "comun/error.hpp"
#include "comun/texto.hpp"
#include "comun/zonas.hpp"
#include "dinero/moneda.hpp"

#include <regex>

namespace nube::administracion {

namespace {

// Null and empty text both leave an optional unset, so "no pending change" has a single form and
// two rules can be compared field by field.
nucleo::ReglaDeSemana reglaDe(const datos::Fila& f) {
  nucleo::ReglaDeSemana r;
  r.inicio = static_cast<int>(f.entero("periodo_inicio"));
  if (!f.nulo("periodo_inicio_anterior")) r.anterior = static_cast<int>(f.entero("periodo_inicio_anterior"));
  if (auto d = f.textoOpcional("periodo_cambio_desde"); d && !d->empty()) r.cambioDesde = d;
  r.cierreHora = f.texto("cierre_hora");
  if (auto h = f.textoOpcional("cierre_hora_anterior"); h && !h->empty()) r.cierreHoraAnterior = h;
  return r;
}

nucleo::Periodo periodoDe(const nucleo::ReglaDeSemana& r) { return {r.inicio, r.anterior, r.cambioDesde}; }

// A missing, malformed or empty list reads as cash alone. Saving ["Efectivo"] over an empty stored
// list therefore counts as no change.
Json formasDe(const datos::Fila& f) {
  Json j = f.json("formas_pago");
  if (!j.is_array() || j.empty()) return Json::array({"Efectivo"});
  return j;
}

// Blank text becomes null, so sending "   " for the business phone clears it.
std::optional<std::string> recortadoONulo(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  std::string t = nucleo::recortar(v.get<std::string>());
  if (t.empty()) return std::nullopt;
  return t;
}

// The stored value of a settings field as the record shows it.
Json valorDe(const datos::Fila& f, const std::string& clave) {
  // Money is converted from cents and the list is parsed, because the result is compared with
  // values in the form's units and also reported as the old value.
  if (clave == "formas_pago") return formasDe(f);
  if (clave == "pago_sugerido") return nucleo::deCentavos(f.entero("pago_sugerido"));
  if (clave == "dia_cobro" || clave == "periodo_inicio") return f.entero(clave);
  return f[clave];
}

}  // namespace

Json leerAjustes(datos::Conexion& db, const std::string& empresa, const std::string& hoy) {
  auto f = db.una("SELECT * FROM empresas WHERE id = ?", {empresa});
  if (!f) throw Rechazo("Esa empresa no existe.");
  const auto regla = reglaDe(*f);
  const int dia = static_cast<int>(f->entero("dia_cobro"));
  Json r{{"codigo", f->texto("codigo")},
         {"nombre", f->texto("nombre")},
         {"dia_cobro", dia},
         {"periodo_inicio", regla.inicio},
         {"cierre_hora", regla.cierreHora},
         {"formas_pago", formasDe(*f)},
         {"pago_sugerido", nucleo::deCentavos(f->entero("pago_sugerido"))},
         {"codigo_pais", f->texto("codigo_pais")},
         {"zona_horaria", f->texto("zona_horaria")},
         {"moneda", f->texto("moneda")},
         {"periodo_actual", nucleo::periodoActual(hoy, dia, periodoDe(regla))},
         {"cambio_pendiente", nucleo::cambioPendiente(regla, hoy)}};
  // These are copied as stored, so an unset one appears as null instead of being left out.
  for (const char* c : {"negocio_nombre", "negocio_telefono", "negocio_direccion", "negocio_eslogan", "negocio_logo_url"})
    r[c] = (*f)[c];
  return r;
}

ResultadoDeAjustes aplicarAjustes(datos::Conexion& db, const std::string& empresa, const Json& cambios,
                                  const std::string& hoy, const std::string& instante) {
  // The same checks the settings form runs, with the same sentences; then the ones that
  // need this service's data.
  if (auto e = nucleo::validarAjustes(cambios)) throw Rechazo(*e);
  if (cambios.contains("zona_horaria") && !zonaValida(nucleo::recortar(cambios["zona_horaria"].get<std::string>())))
    throw Rechazo("Esa zona horaria no es válida.");
  // A null logo skips this check and clears the stored one further down.
  if (cambios.contains("negocio_logo_url") && cambios["negocio_logo_url"].is_string()) {
    const std::string ruta = cambios["negocio_logo_url"].get<std::string>();
    // The first 36 characters are captured and must equal the business id, so a business can point
    // only at a logo in its own folder. The path must also exist in objetos, which means the file
    // was uploaded before the save.
    static const std::regex forma(R"(^([0-9a-f-]{36})/logo-[0-9]+\.(webp|png)$)");
    std::smatch m;
    if (!std::regex_match(ruta, m, forma) || m[1].str() != empresa ||
        db.valor("SELECT COUNT(*) FROM objetos WHERE bucket = 'logos' AND ruta = ?", {ruta}).get<long long>() == 0)
      throw Rechazo("No se encontró el logo subido. Vuelve a subirlo.");
  }

  auto f = db.una("SELECT * FROM empresas WHERE id = ?", {empresa});
  if (!f) throw Rechazo("Esa empresa no existe.");
  ResultadoDeAjustes r;

  // Plain columns, normalised the way they are stored.
  std::vector<std::pair<std::string, Json>> columnas;
  for (auto it = cambios.begin(); it != cambios.end(); ++it) {
    const std::string& k = it.key();
    // These two do not take effect as plain values; they go through the week rule after the loop.
    if (k == "periodo_inicio" || k == "cierre_hora") continue;
    Json nuevo;
    if (k == "nombre") nuevo = nucleo::recortar(it->get<std::string>());
    else if (k.rfind("negocio_", 0) == 0 && k != "negocio_logo_url") nuevo = recortadoONulo(*it) ? Json(*recortadoONulo(*it)) : Json();
    else if (k == "negocio_logo_url") nuevo = it->is_string() ? *it : Json();
    else if (k == "formas_pago") {
      nuevo = Json::array();
      for (const auto& x : *it) nuevo.push_back(nucleo::recortar(x.get<std::string>()));
    } else if (k == "pago_sugerido") nuevo = nucleo::redondear(nucleo::numeroDe(*it));
    else if (k == "dia_cobro") nuevo = it->get<int>();
    else nuevo = nucleo::recortar(it->get<std::string>());
    const Json viejo = valorDe(*f, k);
    // Numbers are compared by value, so a stored 5 equals a submitted 5.0 and is not reported as a
    // change.
    const bool igual = (viejo.is_number() && nuevo.is_number()) ? viejo.get<double>() == nuevo.get<double>() : viejo == nuevo;
    if (igual) continue;
    r.antes[k] = viejo;
    r.despues[k] = nuevo;
    // The result keeps the readable value while the column gets the stored one: a suggested
    // payment of 150.5 is reported as 150.5 and saved as 15050 cents, and the payment methods are
    // saved as JSON text.
    Json guardado = nuevo;
    if (k == "pago_sugerido") guardado = nucleo::aCentavos(nuevo.get<double>());
    else if (k == "formas_pago") guardado = nuevo.dump();
    columnas.emplace_back(k, guardado);
  }

  // Period start and closing hour: from the end of the current period.
  auto regla = reglaDe(*f);
  // A key that was not sent keeps its current value, so the start day and the closing hour can be
  // changed separately or together.
  const int inicioPedido = cambios.contains("periodo_inicio") ? cambios["periodo_inicio"].get<int>() : regla.inicio;
  const std::string horaPedida = cambios.contains("cierre_hora") ? cambios["cierre_hora"].get<std::string>() : regla.cierreHora;
  const auto nueva = nucleo::programarCambioDeSemana(regla, inicioPedido, horaPedida, hoy);
  // All five parts of the rule are compared, since a new request can cancel or move a pending
  // change while the start day itself stays the same.
  const bool semanaCambia = nueva.inicio != regla.inicio || nueva.cierreHora != regla.cierreHora ||
                            nueva.cambioDesde != regla.cambioDesde || nueva.anterior != regla.anterior ||
                            nueva.cierreHoraAnterior != regla.cierreHoraAnterior;
  if (semanaCambia) {
    if (nueva.inicio != regla.inicio) {
      r.antes["periodo_inicio"] = regla.inicio;
      r.despues["periodo_inicio"] = nueva.inicio;
    }
    if (nueva.cierreHora != regla.cierreHora) {
      r.antes["cierre_hora"] = regla.cierreHora;
      r.despues["cierre_hora"] = nueva.cierreHora;
    }
    if (nueva.cambioDesde != regla.cambioDesde) {
      r.antes["periodo_cambio_desde"] = regla.cambioDesde ? Json(*regla.cambioDesde) : Json();
      r.despues["periodo_cambio_desde"] = nueva.cambioDesde ? Json(*nueva.cambioDesde) : Json();
    }
    // The five columns are written together so the row cannot mix parts of two rules. An unset
    // optional is written as null, which erases what an earlier change left there.
    columnas.emplace_back("periodo_inicio", nueva.inicio);
    columnas.emplace_back("periodo_inicio_anterior", nueva.anterior ? Json(*nueva.anterior) : Json());
    columnas.emplace_back("periodo_cambio_desde", nueva.cambioDesde ? Json(*nueva.cambioDesde) : Json());
    columnas.emplace_back("cierre_hora", nueva.cierreHora);
    columnas.emplace_back("cierre_hora_anterior", nueva.cierreHoraAnterior ? Json(*nueva.cierreHoraAnterior) : Json());
    // The history of the rule: the pending change's row follows it, a cancelled one goes.
    if (regla.cambioDesde && regla.cambioDesde > hoy)
      db.ejecutar("DELETE FROM empresa_periodos WHERE empresa_id = ? AND desde = ?", {empresa, *regla.cambioDesde});
    // Dates are ISO text, so string order is date order. Rescheduling for a date that already has
    // a row overwrites that row instead of failing on the key.
    if (nueva.cambioDesde && *nueva.cambioDesde > hoy) {
      db.ejecutar("INSERT INTO empresa_periodos (empresa_id, desde, periodo_inicio, cierre_hora) VALUES (?, ?, ?, ?) "
                  "ON CONFLICT (empresa_id, desde) DO UPDATE SET periodo_inicio = excluded.periodo_inicio, "
                  "cierre_hora = excluded.cierre_hora",
                  {empresa, *nueva.cambioDesde, nueva.inicio, nueva.cierreHora});
      r.cambioDesde = nueva.cambioDesde;
    }
  }

  // Nothing differed, so the row is not touched and actualizado_en keeps its value.
  if (columnas.empty()) return r;
  std::string sql = "UPDATE empresas SET actualizado_en = ?";
  // Parameters must follow the order of the placeholders: the instant first, then one per column,
  // and the business id last.
  datos::Parametros p{instante};
  for (const auto& [k, v] : columnas) {
    sql += ", " + k + " = ?";  // k is one of the known keys checked above, never outside text
    p.push_back(v);
  }
  sql += " WHERE id = ?";
  p.push_back(empresa);
  db.ejecutar(sql, p);

  // A new collection day applies at once: every active client's schedule moves to it within
  // its own period, and open plans become stale.
  if (r.despues.contains("dia_cobro")) {
    const int dia = r.despues["dia_cobro"].get<int>();
    // Uses the rule as it stands after this save, so a start day changed in the same request
    // already counts when the dates are moved.
    const nucleo::Periodo periodo = periodoDe(nueva);
    for (const auto& c : db.consultar("SELECT id, proxima_fecha, ancla_cobro FROM clientes WHERE empresa_id = ? AND "
                                      "estado_credito = 'Activo'",
                                      {empresa})) {
      // A client without a date keeps none: null or empty text gives null instead of being passed
      // to the date calculation.
      auto mover = [&](const char* col) -> Json {
        auto v = c.textoOpcional(col);
        if (!v || v->empty()) return nullptr;
        return nucleo::moverAlDiaDeCobro(*v, dia, periodo);
      };
      const Json proxima = mover("proxima_fecha"), ancla = mover("ancla_cobro");
      const bool proximaCambia = proxima != c["proxima_fecha"];
      // A client whose two dates already fit is skipped, so its account revision does not go up
      // without a reason.
      if (!proximaCambia && ancla == c["ancla_cobro"]) continue;
      db.ejecutar("UPDATE clientes SET proxima_fecha = ?, ancla_cobro = ?, revision_cuenta = revision_cuenta + 1, "
                  "actualizado_en = ? WHERE empresa_id = ? AND id = ?",
                  {proxima, ancla, instante, empresa, c.entero("id")});
      // Clients for whom the anchor alone moved are updated but not counted.
      if (proximaCambia) ++r.reacomodados;
    }
  }
  return r;
}

}  // namespace nube::administracion
