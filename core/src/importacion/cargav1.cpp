/*
 * Recognises a parsed load of clients, adds up its summary and turns single clients into records.
 * leerCargaV1 parses the text and hands the result to resumenDeCargaV1, which refuses a wrong file
 * as a whole but tolerates malformed clients, counting them with a zero balance. clienteDeCargaV1
 * is the strict step: it throws at the first bad value of one client. Both take the state from
 * estadoDe, so the summary and the records classify a client alike. No state is kept between
 * calls.
 */
#include "importacion/cargav1.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "dinero/moneda.hpp"
#include "importacion/lectores.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace nucleo {

namespace {

constexpr const char* ORIGEN_V1 = "AppTandara v1";
// Larger amounts are not balances of a small lending business; in cents they must also
// leave room for the sum of every client.
constexpr double MAXIMO_IMPORTE = 1e12;
// Each name is both the member looked up in the client's JSON and the key written to datos, so
// renaming one changes input and result together.
const char* const COLUMNAS_CONTACTO[] = {"telefono",      "direccion",       "notas",           "referencia_nombre",
                                         "referencia_telefono", "referencia_nota", "aval_nombre", "aval_telefono",
                                         "aval_direccion"};

std::string textoDe(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

std::string estadoDe(const Json& cliente) {
  // contains has to come first: operator[] on a const object requires the key to exist.
  const std::string e = cliente.is_object() && cliente.contains("estado") ? textoDe(cliente["estado"]) : "";
  if (e == "Activo") return "Activo";
  if (e == "Buro") return "Buro";
  // A missing or unrecognised state counts as settled, and clienteDeCargaV1 then reads no balance
  // for it.
  return "Liquidado";
}

// Runs of white space as one space, trimmed.
std::string unEspacio(const std::string& t) {
  std::string r;
  bool blanco = false;
  for (char32_t c : puntosDeCodigo(t)) {
    std::string uno;
    agregarUtf8(uno, c);
    // A character that recortar trims away to nothing is white space, so this follows the same
    // notion of blank as recortar.
    if (recortar(uno).empty()) {
      blanco = true;
      continue;
    }
    // The space is written just before the next visible character and not at the start, which
    // trims both ends: "  Ana   Ruiz " gives "Ana Ruiz".
    if (blanco && !r.empty()) r += ' ';
    blanco = false;
    r += uno;
  }
  return r;
}

// Just the ASCII letters of texto are folded, and partes is compared as given, so its entries must
// be in lower case.
bool contieneSinMayusculas(const std::string& texto, std::initializer_list<const char*> partes) {
  std::string t = texto;
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return std::any_of(partes.begin(), partes.end(), [&](const char* p) { return t.find(p) != std::string::npos; });
}

}  // namespace

ResumenCargaV1 resumenDeCargaV1(Json carga) {
  if (!carga.is_object() || !carga.contains("origen") || textoDe(carga["origen"]) != ORIGEN_V1 ||
      !carga.contains("version") || !carga["version"].is_number() || carga["version"] != 1 ||
      !carga.contains("clientes") || !carga["clientes"].is_array())
    throw std::runtime_error("Ese archivo no es una carga de la v1. Elige carga_v1.json de la carpeta migracion_v1.");
  const Json& clientes = carga["clientes"];
  if (clientes.empty()) throw std::runtime_error("El archivo no tiene clientes.");

  ResumenCargaV1 r;
  r.generado = textoDe(carga.value("generado", Json()));
  r.ultimoCobro = textoDe(carga.value("ultimo_cobro", Json()));
  r.clientes = static_cast<int>(clientes.size());
  for (const auto& c : clientes) {
    const std::string estado = estadoDe(c);
    // value throws on anything but an object. With this test a malformed client adds 0 and counts
    // as Liquidado here, while clienteDeCargaV1 refuses it.
    const Json saldo = c.is_object() ? c.value("saldo_final", Json()) : Json();
    const double s = saldo.is_number() ? saldo.get<double>() : 0;
    if (estado == "Activo") {
      ++r.activos;
      r.saldoActivos += s;
    } else if (estado == "Buro") {
      ++r.buro;
      r.saldoBuro += s;
    } else {
      ++r.liquidados;
    }
    const Json eventos = c.is_object() ? c.value("eventos", Json()) : Json();
    // The client is already counted at this point; just its events are passed over.
    if (!eventos.is_array()) continue;
    for (const auto& e : eventos) {
      const std::string t = e.is_object() ? textoDe(e.value("t", Json())) : "";
      if (t == "pago") ++r.pagos;
      else if (t == "falta") ++r.faltas;
    }
  }
  r.saldoActivos = redondear(r.saldoActivos);
  r.saldoBuro = redondear(r.saldoBuro);
  return r;
}

CargaV1 leerCargaV1(std::string texto) {
  Json carga;
  try {
    carga = Json::parse(texto);
  } catch (const Json::exception&) {
    throw std::runtime_error("El archivo no se pudo leer. Elige carga_v1.json de la carpeta migracion_v1.");
  }
  // The summary works on its own copy, so carga is still whole when it is moved into the result.
  ResumenCargaV1 resumen = resumenDeCargaV1(carga);
  return {std::move(carga), std::move(resumen)};
}

ClienteV1 clienteDeCargaV1(Json cliente, int posicion, std::string hoy) {
  // Builds the exception without throwing it; the callers write the throw, which keeps each exit
  // visible.
  auto falla = [&](const std::string& problema) -> std::runtime_error {
    return std::runtime_error("El cliente " + std::to_string(posicion) + " de la carga no se pudo leer: " + problema + ".");
  };
  if (!cliente.is_object()) throw falla("no es un objeto");
  ClienteV1 r;
  r.nombre = unEspacio(textoDe(cliente.value("nombre", Json())));
  if (r.nombre.empty()) throw falla("le falta el nombre");
  // The limit applies after white space is collapsed, so repeated spaces do not use up the 150.
  if (largoUtf16(r.nombre) > 150) throw falla("el nombre es muy largo");
  r.estado = estadoDe(cliente);

  // A missing or null amount reads as 0. Anything else must be a number from 0 up to, but not
  // including, MAXIMO_IMPORTE, and comes back rounded.
  auto importe = [&](const char* campo, const std::string& cual) -> double {
    const Json v = cliente.value(campo, Json());
    if (v.is_null()) return 0;
    if (!v.is_number()) throw falla(cual + " no es un número");
    const double n = v.get<double>();
    if (!std::isfinite(n) || n < 0) throw falla(cual + " no puede ser negativo");
    if (n >= MAXIMO_IMPORTE) throw falla(cual + " es demasiado grande");
    return redondear(n);
  };
  if (r.estado != "Liquidado") {
    // importe would turn a missing balance into 0, so a client that still owes is checked for it
    // first. A settled one keeps 0 whatever saldo_final holds.
    if (!cliente.contains("saldo_final") || cliente["saldo_final"].is_null()) throw falla("le falta el saldo final");
    r.saldo = importe("saldo_final", "el saldo final");
  }
  r.pagoMinimo = importe("pago_minimo", "el pago mínimo");
  if (const Json f = cliente.value("frecuencia", Json()); !f.is_null()) {
    const auto leida = leerFrecuencia(textoDe(f));
    // textoDe turns a non-string into empty text, which leerFrecuencia accepts as a blank value,
    // so the type is tested too. An empty string passes and leaves the default "Semanal".
    if (!f.is_string() || !leida) throw falla("la frecuencia no es Semanal, Quincenal ni Mensual");
    if (!leida->empty()) r.frecuencia = *leida;
  }
  for (const char* c : COLUMNAS_CONTACTO) {
    const Json v = cliente.value(c, Json());
    // A phone stored as the number 9991234567 is kept as its digits; values that are neither text
    // nor number are dropped.
    std::string t = v.is_string() ? recortar(v.get<std::string>()) : v.is_number() ? v.dump() : std::string();
    if (!t.empty()) r.datos[c] = std::move(t);
  }

  const Json eventos = cliente.value("eventos", Json::array());
  // Null is accepted as having no events, since iterating a null Json visits nothing.
  if (!eventos.is_array() && !eventos.is_null()) throw falla("sus eventos no son una lista");
  int m = 0;
  for (const auto& e : eventos) {
    // Events of other kinds are counted as well, so the number in a message is the event's
    // position in the file's list.
    ++m;
    const std::string cual = "el evento " + std::to_string(m);
    if (!e.is_object()) throw falla(cual + " no es un objeto");
    const std::string t = textoDe(e.value("t", Json()));
    if (t != "pago" && t != "falta") {
      r.otrosEventos.push_back(e);
      continue;
    }
    EventoV1 ev;
    ev.estado = t == "pago" ? "Pagó" : "Falta";
    const auto fecha = leerFechaImportada(textoDe(e.value("fecha", Json())));
    if (!fecha || fecha->empty()) throw falla(cual + " no tiene una fecha válida");
    // Dates written YYYY-MM-DD sort as text in calendar order, so hoy must have that same form.
    if (*fecha > hoy) throw falla(cual + " es del " + fechaCorta(*fecha) + ", después de hoy");
    ev.fecha = *fecha;
    if (t == "pago") {
      const Json v = e.value("monto", Json());
      if (!v.is_null()) {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
          throw falla(cual + " tiene un monto que no es un número");
        if (v.get<double>() >= MAXIMO_IMPORTE) throw falla(cual + " tiene un monto demasiado grande");
        ev.monto = redondear(v.get<double>());
      }
    }
    r.eventos.push_back(std::move(ev));
  }
  return r;
}

std::string mensajeErrorCargaV1(std::optional<std::string> mensaje) {
  const std::string m = mensaje.value_or("");
  // Technical messages are replaced by the general text: "Failed to fetch" contains "fetch" and is
  // not shown as it came.
  if (m.empty() || contieneSinMayusculas(m, {"permission denied", "jwt", "fetch", "syntax"}))
    return "No se pudo cargar. Revisa tu conexión e inténtalo de nuevo; no se guardó nada.";
  return m;
}

}  // namespace nucleo
