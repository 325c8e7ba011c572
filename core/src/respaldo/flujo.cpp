/*
 * Independent functions that share no state: two tests about daily backups, four that word a
 * failed call and one that builds the export workbook. The wording functions look for known
 * fragments in the raw error and let an unrecognised message through unchanged. The recency test
 * relies on fechaDeRespaldo to read dates out of archive names. The workbook is built in one pass
 * over sheets, rows and cells, and the notice grows in the same pass, so its row counts are those
 * of the sheets.
 */
#include "respaldo/flujo.hpp"

#include "calendario/fechas.hpp"
#include "comun/texto.hpp"
#include "respaldo/nombres.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nucleo {

namespace {

// Only the bytes A to Z change, so UTF-8 accented letters stay intact and the result does not
// depend on the locale.
std::string minusculasAscii(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return t;
}

// The fragments must be given in lower case, since only the text is folded: "Failed to fetch"
// matches "fetch".
bool contiene(const std::string& texto, std::initializer_list<const char*> partes) {
  const std::string t = minusculasAscii(texto);
  return std::any_of(partes.begin(), partes.end(), [&](const char* p) { return t.find(p) != std::string::npos; });
}

// A numeric text as a number; none for anything else.
std::optional<double> numeroDeTexto(const std::string& t) {
  const std::string r = recortar(t);
  // Needed because strtod on empty text leaves fin at the terminator, which would pass below as
  // the number 0.
  if (r.empty()) return std::nullopt;
  char* fin = nullptr;
  const double v = std::strtod(r.c_str(), &fin);
  // The whole text must be used up: "12abc" leaves fin on the "a" and is refused. "nan" and
  // "1e999" do parse, but are not finite.
  if (*fin != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

bool respaldosEnPcDisponibles(bool hayPuente, std::string agenteUsuario) {
  return hayPuente && minusculasAscii(agenteUsuario).find("android") == std::string::npos;
}

bool hayRespaldoReciente(std::vector<std::string> nombres, std::string hoy) {
  // The date at 12:00 UTC minus one day is the calendar day before.
  const std::string ayer = sumarDias(hoy, -1);
  // Dates written YYYY-MM-DD sort as text in calendar order, so a string comparison is enough.
  // Names that carry no date are passed over.
  return std::any_of(nombres.begin(), nombres.end(), [&](const std::string& n) {
    const auto f = fechaDeRespaldo(n);
    return f && *f >= ayer;
  });
}

std::string mensajeErrorRespaldo(std::optional<std::string> mensaje) {
  if (!mensaje) return "No se pudo hacer el respaldo.";
  const std::string m = *mensaje;
  if (contiene(m, {"fetch", "network"})) return "Sin conexión: no se pudo sacar el respaldo.";
  return m;
}

std::string mensajeErrorRestauracion(std::optional<std::string> mensaje) {
  // A missing message and an empty one are treated alike, and both come back as empty text.
  const std::string m = mensaje.value_or("");
  if (contiene(m, {"fetch", "network"})) return "Sin conexión: no se restauró nada. Inténtalo de nuevo.";
  return m;
}

std::string mensajeErrorExportacion(std::optional<std::string> mensaje) {
  if (!mensaje) return "No se pudo preparar el respaldo.";
  const std::string m = *mensaje;
  // An empty message gets the connection wording here, while a missing one has already returned
  // the shorter text.
  if (m.empty() || contiene(m, {"permission denied", "jwt", "fetch", "syntax"}))
    return "No se pudo preparar el respaldo. Revisa tu conexión e inténtalo de nuevo.";
  return m;
}

std::string mensajeErrorImportacion(std::optional<std::string> mensaje) {
  const std::string m = mensaje.value_or("");
  if (m.empty() || contiene(m, {"permission denied", "jwt", "fetch", "syntax"}))
    return "No se pudo importar. Revisa tu conexión e inténtalo de nuevo; no se guardó nada.";
  return m;
}

LibroExportado libroDeExportacion(Exportacion exportacion) {
  LibroExportado r;
  r.archivo = "respaldo_" + exportacion.empresa.codigo + "_" + exportacion.empresa.hoy + ".xlsx";
  r.aviso = "Descargado " + r.archivo + ": ";
  for (std::size_t k = 0; k < exportacion.hojas.size(); ++k) {
    // A reference whose rows are copied, not moved, because the title and row count are read again
    // for the notice.
    auto& h = exportacion.hojas[k];
    HojaXlsx hoja{h.titulo, h.encabezados, {}, h.dinero, std::nullopt};
    hoja.filas.reserve(h.filas.size());
    for (auto& fila : h.filas) {
      std::vector<Json> celdas;
      celdas.reserve(fila.size());
      for (std::size_t i = 0; i < fila.size(); ++i) {
        const Json& v = fila[i];
        // h.dinero holds column positions counted from 0, so {2} marks the third cell of each row.
        const bool dinero = std::find(h.dinero.begin(), h.dinero.end(), static_cast<int>(i)) != h.dinero.end();
        // Blank money cells skip this branch and end as empty text, so an unknown amount does not
        // show as 0.
        if (dinero && !v.is_null() && !(v.is_string() && v.get<std::string>().empty())) {
          // The text "150.50" becomes the number 150.5, while text that is not a number is kept as
          // it came.
          if (v.is_number()) celdas.push_back(v.get<double>());
          else if (auto n = v.is_string() ? numeroDeTexto(v.get<std::string>()) : std::nullopt) celdas.push_back(*n);
          else celdas.push_back(v.is_string() ? v : Json(v.dump()));
        } else if (v.is_null()) {
          celdas.push_back("");
        } else if (v.is_number()) {
          celdas.push_back(v);
        } else if (v.is_boolean()) {
          celdas.push_back(v.get<bool>() ? "Sí" : "No");
        } else {
          // Strings are copied as they are, because dump would put quotes around them; lists and
          // objects become their JSON text.
          celdas.push_back(v.is_string() ? v : Json(v.dump()));
        }
      }
      hoja.filas.push_back(std::move(celdas));
    }
    r.aviso += (k ? " · " : "") + h.titulo + " (" + std::to_string(h.filas.size()) + ")";
    r.hojas.push_back(std::move(hoja));
  }
  r.aviso += ".";
  return r;
}

}  // namespace nucleo
