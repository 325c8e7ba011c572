/*
 * Turns audit log entries into Spanish text: a label for the action, a label for each field and a
 * readable form of its value. cambiosBitacora drives the work for a pair of before and after
 * records, dropping fields with campoOculto and passing the rest through etiquetaCampo and
 * valorBitacora. valorBitacora decides by key as well as by type, so the order of its tests
 * matters. filtroClienteBitacora stands apart and reads a client number from the text of a search
 * box.
 */
#include "administracion/bitacora.hpp"

#include "administracion/permisos.hpp"
#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

#include <cmath>
#include <map>

namespace nucleo {

namespace {

std::string conEspacios(std::string t) {
  for (char& c : t)
    if (c == '_') c = ' ';
  return t;
}

// First letter in upper case (ASCII and accented Latin letters, through mayusculas).
std::string primeraMayuscula(const std::string& t) {
  if (t.empty()) return t;
  // The first UTF-8 byte tells how many bytes the letter takes, so an accented letter reaches
  // mayusculas whole: "é" is two bytes and would be split by a cut after one.
  std::size_t largo = 1;
  const unsigned char c = static_cast<unsigned char>(t[0]);
  if (c >= 0xC0) largo = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
  return mayusculas(t.substr(0, largo)) + t.substr(largo);
}

bool empiezaCon(const std::string& t, const std::string& p) { return t.rfind(p, 0) == 0; }
bool terminaCon(const std::string& t, const std::string& s) {
  // The size test must come first, because the unsigned subtraction would wrap around when the
  // suffix is longer than the text.
  return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

std::string numeroComoTexto(const Json& v) {
  const double d = v.get<double>();
  // Whole amounts lose their decimal part, so 250.0 reads "250". The limit of 1e15 keeps the cast
  // within long long and within the integers a double holds exactly.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  return v.dump();
}

std::string comoTexto(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  if (v.is_number()) return numeroComoTexto(v);
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return v.dump();
}

bool leeComoNumero(const Json& v) {
  if (v.is_number()) return std::isfinite(v.get<double>());
  if (!v.is_string()) return false;
  const std::string t = recortar(v.get<std::string>());
  // Blank text is refused here because strtod would leave fin on the terminator, the same sign as
  // a complete read.
  if (t.empty()) return false;
  char* fin = nullptr;
  std::strtod(t.c_str(), &fin);
  return *fin == '\0';
}

// Matches parts of a key, so "saldo_anterior" counts through "saldo". A key like "interes_tipo"
// matches too, which is why valorBitacora also asks that the value read as a number before
// formatting it as money.
bool esDinero(const std::string& clave) {
  if (clave == "clientes_reacomodados") return false;
  for (const char* p : {"saldo", "monto", "pago_minimo", "pago_sugerido", "capital", "mora", "interes", "total", "abonado",
                        "credito_pequeno", "importe", "cobrado"})
    if (clave.find(p) != std::string::npos) return true;
  return false;
}

// Zero and false are not empty, so a new field holding them still appears in the log.
bool vacio(const Json& v) {
  return v.is_null() || (v.is_string() && v.get<std::string>().empty()) || (v.is_array() && v.empty());
}

}  // namespace

std::string etiquetaAccion(std::string entidad, std::string accion) {
  static const std::map<std::string, std::string> tabla = {
      {"cliente:crear", "Dio de alta al cliente"},
      {"cliente:editar_datos", "Editó datos del cliente"},
      {"cliente:cobranza_registrar", "Registró un cobro"},
      {"cliente:liquidar_buro_abono", "Cobro que liquidó un crédito en buró"},
      {"cliente:falta_automatica", "Falta automática"},
      {"cliente:gestion_cobranza", "Anotó una gestión de cobranza"},
      {"cliente:historial_corregir", "Corrigió un movimiento del historial"},
      {"cliente:historial_anular", "Anuló un movimiento del historial"},
      {"cliente:ajuste_saldo", "Ajuste de saldo"},
      {"cliente:cambiar_condiciones", "Cambió las condiciones de pago"},
      {"cliente:pausar_cobros", "Pausó cobros"},
      {"cliente:reanudar_tras_pausa", "Reanudó cobros tras la pausa"},
      {"cliente:refinanciar", "Refinanció la deuda"},
      {"cliente:liquidar", "Liquidó el crédito"},
      {"cliente:liquidar_descuento", "Liquidó con descuento"},
      {"cliente:mandar_buro", "Mandó a buró"},
      {"cliente:reactivar", "Reactivó el crédito"},
      {"cliente:nueva_disposicion", "Nueva disposición de crédito"},
      {"cliente:eliminar", "Eliminó al cliente"},
      {"pago:crear", "Guardó un movimiento (pago o falta)"},
      {"pago:recalculo_posterior", "Recalculó un movimiento posterior"},
      {"corte:cerrar_turno", "Cerró su turno"},
      {"empresa:ajustes", "Cambió ajustes del negocio"},
      {"clasificacion:crear", "Agregó una clasificación"},
      {"clasificacion:renombrar", "Renombró una clasificación"},
      {"clasificacion:borrar", "Borró una clasificación"},
      {"usuario:crear", "Dio de alta un usuario"},
      {"usuario:editar", "Editó un usuario"},
      {"usuario:activar", "Activó un usuario"},
      {"usuario:desactivar", "Desactivó un usuario"},
      {"usuario:contrasena_nueva", "Le puso contraseña nueva a un usuario"},
  };
  if (auto it = tabla.find(entidad + ":" + accion); it != tabla.end()) return it->second;
  // A pair outside the table still gets readable text: "corte_caja" with "abrir_turno" gives
  // "Corte caja: abrir turno".
  return primeraMayuscula(recortar(conEspacios(entidad))) + ": " + conEspacios(accion);
}

std::map<std::string, std::string> etiquetasCampo() {
  return {{"negocio_nombre", "Nombre del negocio"},
              {"negocio_telefono", "Teléfono"},
              {"negocio_direccion", "Dirección"},
              {"negocio_eslogan", "Eslogan"},
              {"negocio_logo_url", "Logo"},
              {"dia_cobro", "Día de cobro"},
              {"moneda", "Moneda"},
              {"periodo_inicio", "El periodo empieza"},
              {"cierre_hora", "Hora del cierre"},
              {"periodo_cambio_desde", "Cambio de periodo desde"},
              {"formas_pago", "Formas de pago"},
              {"pago_sugerido", "Pago sugerido"},
              {"codigo_pais", "Clave de país"},
              {"credito_pequeno_hasta", "Créditos pequeños hasta"},
              {"zona_horaria", "Zona horaria"},
              {"clientes_reacomodados", "Clientes con el cobro movido al nuevo día"},
              {"nombre", "Nombre"},
              {"nombre_completo", "Nombre"},
              {"usuario", "Usuario"},
              {"rol", "Rol"},
              {"estado", "Estado"},
              {"permisos", "Permisos"},
              {"saldo_actual", "Saldo"},
              {"saldo_anterior", "Saldo anterior"},
              {"pago_minimo", "Pago mínimo"},
              {"proxima_fecha", "Próximo cobro"},
              {"monto", "Monto"},
              {"monto_abonado", "Abono"},
              {"total", "Total"},
              {"interes", "Interés"},
              {"mora", "Mora"},
              {"estado_credito", "Crédito"},
              {"telefono", "Teléfono"},
              {"direccion", "Dirección"},
              {"motivo", "Motivo"},
              {"tipo", "Tipo"},
              {"nota", "Nota"},
              {"compromiso", "Promete pagar"},
              {"fecha", "Fecha"},
              {"forma_pago", "Forma de pago"},
              {"frecuencia_pago", "Frecuencia"},
              {"cobros_pausados_hasta", "Cobros pausados hasta"}};
}

std::string etiquetaCampo(std::string clave) {
  // The map is built once, on the first call, and reused, since etiquetasCampo returns a new one
  // each time.
  static const auto etiquetas = etiquetasCampo();
  if (auto it = etiquetas.find(clave); it != etiquetas.end()) return it->second;
  return primeraMayuscula(conEspacios(clave));
}

// Hides internal identifiers, photo and document fields, and links. Names are tested whole first,
// then by beginning and by ending, so a new key ending in "_id" or "_url" is hidden without being
// listed.
bool campoOculto(const std::string& clave) {
  for (const char* c : {"id", "version", "empresa_id", "actualizado_en", "creado_en", "detalle", "revision", "cliente_id",
                        "gestion", "disposicion_id"})
    if (clave == c) return true;
  // Must come before the "_url" ending test, which would hide the logo change.
  if (clave == "negocio_logo_url") return false;
  for (const char* p : {"ine_", "foto", "aval_ine_", "aval_foto"})
    if (empiezaCon(clave, p)) return true;
  return terminaCon(clave, "_url") || terminaCon(clave, "_id");
}

// Tests run from the most specific to the most general, and the first match answers. A value that
// fits its key badly falls through to a later test: a dia_cobro of 7 is no weekday and ends up as
// the plain text "7".
std::string valorBitacora(std::string clave, Json valor) {
  if (valor.is_null() || (valor.is_string() && valor.get<std::string>().empty())) return "—";
  // Has to precede the general array branch, which would print the raw permission keys and leave
  // an empty list blank.
  if (clave == "permisos" && valor.is_array()) {
    if (valor.empty()) return "ninguno";
    std::string r;
    for (const auto& k : valor) {
      if (!r.empty()) r += "; ";
      r += k.is_string() ? etiquetaPermiso(k.get<std::string>()) : comoTexto(k);
    }
    return r;
  }
  if (valor.is_array()) {
    std::string r;
    // The flag is used instead of testing r for emptiness, so an element with empty text still
    // gets its separator: ["", "a"] gives ", a".
    bool primero = true;
    for (const auto& x : valor) {
      if (!primero) r += ", ";
      primero = false;
      r += comoTexto(x);
    }
    return r;
  }
  if (valor.is_boolean()) return valor.get<bool>() ? "Sí" : "No";
  if ((clave == "dia_cobro" || clave == "periodo_inicio") && valor.is_number()) {
    const double d = valor.get<double>();
    if (d == std::floor(d) && d >= 0 && d <= 6) return diasSemana()[static_cast<std::size_t>(d)];
  }
  // Drops seconds when present: "21:00:00" becomes "21:00", and shorter text is kept as it is.
  if (clave == "cierre_hora" && valor.is_string()) return valor.get<std::string>().substr(0, 5);
  if (clave == "negocio_logo_url") return "imagen nueva";
  if (esDinero(clave) && leeComoNumero(valor)) return formatoMoneda(valor);
  // The length of 10 admits only a bare date; a value with a time after the date is left as text.
  if (valor.is_string() && valor.get<std::string>().size() == 10 && esFechaValida(valor.get<std::string>()))
    return fechaCorta(valor.get<std::string>());
  if (valor.is_object()) return valor.dump();
  return comoTexto(valor);
}

std::vector<CambioBitacora> cambiosBitacora(Json antes, Json despues) {
  std::vector<CambioBitacora> r;
  const bool hayAntes = antes.is_object();
  // With no after record, one row is enough to tell what was removed: the first of nombre or
  // usuario that is not null, changed to a dash. If neither is there, the list is empty.
  if (!despues.is_object()) {
    if (!hayAntes) return r;
    for (const char* clave : {"nombre", "usuario"})
      if (antes.contains(clave) && !antes[clave].is_null()) {
        r.push_back({etiquetaCampo(clave), valorBitacora(clave, antes[clave]), "—"});
        return r;
      }
    return r;
  }
  // The limit of 10 counts rows added, not keys read, so hidden and unchanged fields use up none
  // of it.
  for (auto it = despues.begin(); it != despues.end() && r.size() < 10; ++it) {
    const std::string& clave = it.key();
    const Json& valor = it.value();
    if (campoOculto(clave) || valor.is_object()) continue;
    const bool teniaValor = hayAntes && antes.contains(clave);
    if (teniaValor && antes[clave].dump() == valor.dump()) continue;
    // A field that did not exist before and arrives empty tells the reader nothing and is skipped;
    // one that was emptied had a value and is shown.
    if (!teniaValor && vacio(valor)) continue;
    // No previous value at all gives nullopt, while a previous null gives a dash, so the two cases
    // stay distinct for the caller.
    r.push_back({etiquetaCampo(clave),
                 teniaValor ? std::optional<std::string>(valorBitacora(clave, antes[clave])) : std::nullopt,
                 valorBitacora(clave, valor)});
  }
  return r;
}

// Blank text clears the filter, and text without a usable number keeps the current one. "123 ·
// Ana" gives 123, and "Ana" returns actual.
std::optional<long long> filtroClienteBitacora(std::string texto, std::optional<long long> actual) {
  const std::string t = recortar(texto);
  if (t.empty()) return std::nullopt;
  // Without the separator find returns npos, and substr then takes the whole text, so a bare "123"
  // works too.
  const std::string antes = t.substr(0, t.find(" · "));
  const std::string folio = recortar(antes);
  // At most 15 digits fit in a long long, so stoll below cannot go out of range.
  if (folio.empty() || folio.size() > 15) return actual;
  for (char c : folio)
    if (c < '0' || c > '9') return actual;
  const long long n = std::stoll(folio);
  return n > 0 ? std::optional<long long>(n) : actual;
}

}  // namespace nucleo
