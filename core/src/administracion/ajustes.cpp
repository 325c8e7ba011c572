/*
 * Checks edited business settings, reduces them to the fields that changed, and works out period
 * dates and scheduled changes of the week rule. validarAjustes looks at the type of each key
 * present and hands the value to the single-field checks, which return a sentence for the user or
 * nothing. The period functions keep no state: they take the rule and today's date as arguments
 * and return new values. Dates are compared as text, which gives calendar order only while they
 * are written as YYYY-MM-DD.
 */
#include "administracion/ajustes.hpp"

#include "comun/texto.hpp"
#include "dinero/moneda.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace nucleo {

std::vector<OpcionZona> zonasHorarias() {
  return {
      {"America/Merida", "Mérida (Yucatán, Campeche)"},
      {"America/Cancun", "Cancún (Quintana Roo)"},
      {"America/Mexico_City", "Ciudad de México (centro)"},
      {"America/Monterrey", "Monterrey (Nuevo León)"},
      {"America/Chihuahua", "Chihuahua"},
      {"America/Mazatlan", "Mazatlán (Sinaloa, Nayarit, BCS)"},
      {"America/Hermosillo", "Hermosillo (Sonora)"},
      {"America/Tijuana", "Tijuana (Baja California)"},
      {"America/Guatemala", "Guatemala"},
      {"America/El_Salvador", "El Salvador"},
      {"America/Tegucigalpa", "Honduras"},
      {"America/Managua", "Nicaragua"},
      {"America/Costa_Rica", "Costa Rica"},
      {"America/Panama", "Panamá"},
      {"America/Bogota", "Colombia"},
      {"America/Lima", "Perú"},
      {"America/Guayaquil", "Ecuador"},
      {"America/Santo_Domingo", "República Dominicana"},
      {"America/Santiago", "Chile"},
      {"America/Argentina/Buenos_Aires", "Argentina"},
      {"America/New_York", "Estados Unidos (este)"},
      {"America/Chicago", "Estados Unidos (centro)"},
      {"America/Los_Angeles", "Estados Unidos (pacífico)"},
  };
}

std::vector<OpcionZona> opcionesZona(std::optional<std::string> actual) {
  auto lista = zonasHorarias();
  // The comparison is exact, so a zone that differs only in letter case counts as unlisted and is
  // added.
  if (actual && !actual->empty() &&
      std::none_of(lista.begin(), lista.end(), [&](const OpcionZona& z) { return z.valor == *actual; }))
    lista.insert(lista.begin(), OpcionZona{*actual, *actual});
  return lista;
}

namespace {

std::string dia(int w) {
  const auto nombres = diasSemana();
  // The remainder keeps the sign of w in C++, so 7 is added before the second remainder: -1 gives
  // 6, and 11 gives 4.
  return nombres[static_cast<std::size_t>(((w % 7) + 7) % 7)];
}

// Takes whole numbers from 0 to 6, also when stored as 4.0; 4.5, null and the text "4" are
// refused.
bool esDiaSemana(const Json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d == std::floor(d) && d >= 0 && d <= 6;
}

bool esNumeroLeible(const Json& v) {
  if (v.is_number()) return std::isfinite(v.get<double>());
  if (!v.is_string()) return false;
  const std::string t = recortar(v.get<std::string>());
  // Without this test blank text would pass: strtod reads nothing and leaves fin on the
  // terminator, which is also what a complete read looks like. Text such as "12x" leaves fin on
  // the x and is refused.
  if (t.empty()) return false;
  char* fin = nullptr;
  std::strtod(t.c_str(), &fin);
  return fin && *fin == '\0';
}

}  // namespace

std::string textoPeriodo(int inicio, std::string hora) {
  const std::string ultimo = dia(inicio + 6);
  return dia(inicio) + " a " + ultimo + "; cierra el " + ultimo + " a las " + hora;
}

std::optional<std::string> validarPagoSugerido(std::optional<double> monto) {
  // NaN needs the isfinite test, because NaN <= 0 is false and would let it through.
  if (!monto || !std::isfinite(*monto) || *monto <= 0) return "El pago sugerido debe ser mayor a cero.";
  return std::nullopt;
}

std::optional<std::string> validarFormasPago(std::vector<std::string> formas) {
  if (formas.empty()) return "Deja al menos una forma de pago.";
  if (formas.size() > 10) return "Máximo 10 formas de pago.";
  std::set<std::string> vistas;
  // Names are all checked before duplicates are looked for, so two blank names get the message
  // about names and not the one about repeats.
  for (const auto& f : formas) {
    const std::string t = recortar(f);
    if (t.empty() || largoUtf16(t) > 30) return "Cada forma de pago necesita un nombre de máximo 30 letras.";
  }
  for (const auto& f : formas)
    if (!vistas.insert(minusculas(recortar(f))).second) return "Hay formas de pago repetidas.";
  return std::nullopt;
}

std::optional<std::string> validarCierreHora(std::string hora) {
  const bool forma = hora.size() == 5 && hora[2] == ':' &&
                     std::all_of(hora.begin(), hora.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
  if (!forma || std::stoi(hora.substr(0, 2)) > 23 || std::stoi(hora.substr(3, 2)) > 59)
    return "Escribe la hora del cierre en formato de 24 horas (HH:MM).";
  return std::nullopt;
}

std::optional<std::string> validarCodigoPais(std::string codigo) {
  if (codigo.size() > 4 || !std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return "La clave de país lleva de 1 a 4 dígitos.";
  return std::nullopt;
}

// Keys that are absent are not checked, so a partial set of changes is valid and an empty object
// passes. Each lookup with [] comes after a contains test, since [] on a non-const object would
// insert a null member for a missing key.
std::optional<std::string> validarAjustes(Json cambios) {
  if (!cambios.is_object()) return "Ajuste desconocido: " + cambios.dump() + ".";
  static const std::vector<std::string> conocidas = {
      "nombre",       "negocio_nombre", "negocio_telefono", "negocio_direccion", "negocio_eslogan",
      "negocio_logo_url", "dia_cobro",  "periodo_inicio",   "cierre_hora",       "formas_pago",
      "pago_sugerido", "codigo_pais",   "zona_horaria",     "moneda"};
  // Has to come before the search for unknown keys, which would otherwise answer first with its
  // general message.
  if (cambios.contains("codigo")) return "El código del negocio no se puede cambiar.";
  for (auto it = cambios.begin(); it != cambios.end(); ++it)
    if (std::find(conocidas.begin(), conocidas.end(), it.key()) == conocidas.end())
      return "Ajuste desconocido: " + it.key() + ".";

  if (cambios.contains("nombre")) {
    const Json& v = cambios["nombre"];
    // A value that is not text counts as length 0, so null or a number gets the same message as a
    // name that is too short.
    const std::size_t n = v.is_string() ? largoUtf16(recortar(v.get<std::string>())) : 0;
    if (n < 2 || n > 150) return "Escribe el nombre de la empresa (de 2 a 150 letras).";
  }
  struct Largo {
    const char* clave;
    const char* campo;
    std::size_t maximo;
  };
  for (const Largo& l : {Largo{"negocio_nombre", "Nombre comercial", 150}, Largo{"negocio_telefono", "Teléfono", 40},
                         Largo{"negocio_direccion", "Dirección", 300}, Largo{"negocio_eslogan", "Eslogan", 200}}) {
    if (!cambios.contains(l.clave)) continue;
    const Json& v = cambios[l.clave];
    // Null is accepted for these four texts, unlike nombre, and so is an empty string, as only a
    // maximum is set.
    if (v.is_null()) continue;
    if (!v.is_string() || largoUtf16(recortar(v.get<std::string>())) > l.maximo)
      return std::string(l.campo) + " es demasiado largo (máximo " + std::to_string(l.maximo) + " caracteres).";
  }
  if (cambios.contains("negocio_logo_url") && !cambios["negocio_logo_url"].is_null() &&
      !cambios["negocio_logo_url"].is_string())
    return "No se encontró el logo subido. Vuelve a subirlo.";
  for (const char* clave : {"dia_cobro", "periodo_inicio"})
    if (cambios.contains(clave) && !esDiaSemana(cambios[clave])) return "Elige un día de la semana válido.";
  if (cambios.contains("cierre_hora")) {
    const Json& v = cambios["cierre_hora"];
    if (!v.is_string()) return "Escribe la hora del cierre en formato de 24 horas (HH:MM).";
    if (auto e = validarCierreHora(v.get<std::string>())) return e;
  }
  if (cambios.contains("formas_pago")) {
    const Json& v = cambios["formas_pago"];
    if (!v.is_array()) return "Deja al menos una forma de pago.";
    std::vector<std::string> formas;
    for (const auto& f : v) {
      if (!f.is_string()) return "Cada forma de pago necesita un nombre de máximo 30 letras.";
      formas.push_back(f.get<std::string>());
    }
    if (auto e = validarFormasPago(formas)) return e;
  }
  if (cambios.contains("pago_sugerido")) {
    const Json& v = cambios["pago_sugerido"];
    // Numeric text such as "250" is accepted here; numeroDe is called only after the value is
    // known to be readable.
    if (!esNumeroLeible(v)) return "El pago sugerido debe ser mayor a cero.";
    if (auto e = validarPagoSugerido(numeroDe(v))) return e;
  }
  if (cambios.contains("codigo_pais")) {
    const Json& v = cambios["codigo_pais"];
    if (!v.is_string()) return "La clave de país lleva de 1 a 4 dígitos.";
    if (auto e = validarCodigoPais(recortar(v.get<std::string>()))) return e;
  }
  if (cambios.contains("zona_horaria")) {
    const Json& v = cambios["zona_horaria"];
    if (!v.is_string() || recortar(v.get<std::string>()).empty()) return "Esa zona horaria no es válida.";
  }
  if (cambios.contains("moneda")) {
    const Json& v = cambios["moneda"];
    const auto lista = monedas();
    // The type test comes first so that get is not called on a value that is not text.
    if (!v.is_string() ||
        std::none_of(lista.begin(), lista.end(), [&](const Moneda& m) { return m.codigo == v.get<std::string>(); }))
      return "Esa moneda no es válida.";
  }
  return std::nullopt;
}

// Walks only the keys of nuevos, so a field that exists only in the loaded record is never
// reported. A key missing from the loaded record is compared as null: a new null is no change,
// while any other new value is.
Json cambiosDeAjustes(Json cargado, Json nuevos) {
  Json r = Json::object();
  if (!nuevos.is_object()) return r;
  for (auto it = nuevos.begin(); it != nuevos.end(); ++it) {
    const Json antes = cargado.is_object() && cargado.contains(it.key()) ? cargado[it.key()] : Json();
    const Json& despues = it.value();
    // Numbers are compared by value because 250 and 250.0 can be written differently as JSON
    // although the amount is the same.
    const bool igual = (antes.is_number() && despues.is_number()) ? antes.get<double>() == despues.get<double>()
                                                                   : antes.dump() == despues.dump();
    if (!igual) r[it.key()] = despues;
  }
  return r;
}

PeriodoActual periodoActual(std::string hoy, int diaCobro, std::optional<Periodo> regla) {
  PeriodoActual p;
  p.desde = inicioDelPeriodo(hoy, regla);
  p.hasta = p.desde;
  // Steps forward day by day until the period start changes, since a scheduled change can cut a
  // period short of seven days. If the period starts on 2026-03-06 and the rule gives another
  // start from 2026-03-10, hasta stays at 2026-03-09. Without a change all six steps succeed and
  // hasta is 2026-03-12.
  for (int i = 1; i <= 6; ++i) {
    const std::string d = sumarDias(p.desde, i);
    if (inicioDelPeriodo(d, regla) != p.desde) break;
    p.hasta = d;
  }
  p.cobro = siguienteDiaDeCobro(p.desde, diaCobro);
  return p;
}

std::string moverAlDiaDeCobro(std::string fecha, int nuevoDia, std::optional<Periodo> regla) {
  return siguienteDiaDeCobro(inicioDelPeriodo(fecha, regla), nuevoDia);
}

ReglaDeSemana programarCambioDeSemana(ReglaDeSemana actual, int inicio, std::string hora, std::string hoy) {
  // A change dated today is already in force and no longer pending; only a later date counts.
  const bool pendiente = actual.cambioDesde && *actual.cambioDesde > hoy;
  ReglaDeSemana r = actual;
  if (pendiente) {
    // While a change is pending, inicio and cierreHora hold the future values and the "anterior"
    // fields hold those in force today.
    const int inicioHoy = actual.anterior.value_or(actual.inicio);
    const std::string horaHoy = actual.cierreHoraAnterior.value_or(actual.cierreHora);
    // Asking for today's values cancels the change, so all three fields that describe it are
    // cleared together.
    if (inicio == inicioHoy && hora == horaHoy) {
      r.inicio = inicioHoy;
      r.cierreHora = horaHoy;
      r.anterior.reset();
      r.cambioDesde.reset();
      r.cierreHoraAnterior.reset();
    } else {
      // Only the future values are replaced; the date and the values in force stay. With 4 in
      // force and 0 pending, asking for 2 leaves anterior at 4 and the same cambioDesde.
      r.inicio = inicio;
      r.cierreHora = hora;
    }
    return r;
  }
  if (inicio == actual.inicio && hora == actual.cierreHora) return r;
  const Periodo vigente{actual.inicio, actual.anterior, actual.cambioDesde};
  // The collection day passed as 0 has no effect here, because only hasta is used. The rule
  // includes any earlier change that has already taken effect, so the end of the current period
  // respects it.
  const std::string fin = periodoActual(hoy, 0, vigente).hasta;
  r.anterior = actual.inicio;
  r.cierreHoraAnterior = actual.cierreHora;
  // The new rule starts the day after the current period ends: a hasta of 2026-03-12 gives
  // 2026-03-13.
  r.cambioDesde = sumarDias(fin, 1);
  r.inicio = inicio;
  r.cierreHora = hora;
  return r;
}

std::optional<CambioPendiente> cambioPendiente(ReglaDeSemana regla, std::string hoy) {
  if (!regla.cambioDesde || *regla.cambioDesde <= hoy) return std::nullopt;
  // A rule with a date but no previous value falls back to the current one, meaning that this part
  // does not change.
  return CambioPendiente{*regla.cambioDesde, regla.anterior.value_or(regla.inicio),
                         regla.cierreHoraAnterior.value_or(regla.cierreHora)};
}

}  // namespace nucleo
