/*
 * Checks an imported table of clients row by row before it becomes a load. The first row that is
 * not blank is the header and settles which column each cell belongs to; later rows are cleaned,
 * and each fault becomes a message on its row instead of stopping the run. cargaDeImportacion then
 * turns the rows without messages into the load. Values are kept by column key, and only for
 * columns the file has.
 */
#include "importacion/analisis.hpp"

#include "comun/texto.hpp"
#include "importacion/columnas.hpp"
#include "importacion/lectores.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace nucleo {

namespace {

bool filaVacia(const std::vector<std::string>& fila) {
  return std::all_of(fila.begin(), fila.end(), [](const std::string& c) { return recortar(c).empty(); });
}

// Runs of white space as one space.
std::string unEspacio(const std::string& texto) {
  std::string r;
  bool blanco = false;
  for (char32_t c : puntosDeCodigo(texto)) {
    std::string uno;
    agregarUtf8(uno, c);
    if (recortar(uno).empty()) {
      blanco = true;
      continue;
    }
    // The space is written only when another visible character follows, which also drops blanks at
    // both ends.
    if (blanco && !r.empty()) r += ' ';
    blanco = false;
    r += uno;
  }
  return r;
}

std::string entreComillas(const std::string& v) { return "\"" + v + "\""; }

std::optional<double> comoNumero(const std::string& limpio) {
  if (limpio.empty()) return std::nullopt;
  return std::strtod(limpio.c_str(), nullptr);
}

}  // namespace

AnalisisImportacion analizarImportacion(std::vector<std::vector<std::string>> filas, ContextoImportacion contexto) {
  const auto columnas = columnasImportacion();
  const auto sinonimos = sinonimosColumnas();
  AnalisisImportacion r;

  // Row numbers in file order; blank rows go but keep their numbers.
  std::vector<std::pair<int, const std::vector<std::string>*>> utiles;
  // With a header in row 1, a blank row 2 and data in row 3, the data keeps number 3 for the
  // messages. The pointers refer to filas, which must not change from here on.
  for (std::size_t i = 0; i < filas.size(); ++i)
    if (!filaVacia(filas[i])) utiles.emplace_back(static_cast<int>(i + 1), &filas[i]);
  if (utiles.empty()) {
    for (const auto& c : columnas)
      if (c.obligatoria) r.faltanColumnas.push_back(c.titulo);
    return r;
  }

  // The header: each cell names a column by its title or a synonym; the first wins.
  std::map<std::string, std::size_t> posicion;
  const auto& encabezado = *utiles.front().second;
  for (std::size_t j = 0; j < encabezado.size(); ++j) {
    const std::string n = normalizarEncabezado(encabezado[j]);
    if (n.empty()) continue;
    const ColumnaImportacion* elegida = nullptr;
    // All titles are tried before any synonym, so a synonym of one column cannot take a cell that
    // bears another's title.
    for (const auto& c : columnas)
      if (normalizarEncabezado(c.titulo) == n) {
        elegida = &c;
        break;
      }
    if (!elegida)
      for (const auto& c : columnas) {
        auto s = sinonimos.find(c.clave);
        if (s != sinonimos.end() && std::find(s->second.begin(), s->second.end(), n) != s->second.end()) {
          elegida = &c;
          break;
        }
      }
    // A second cell for a column already placed is reported as ignored, just like an unknown
    // heading; blank headings are passed over without a report.
    if (!elegida || posicion.contains(elegida->clave)) {
      r.columnasIgnoradas.push_back(recortar(encabezado[j]));
      continue;
    }
    posicion[elegida->clave] = j;
  }
  // Missing required columns do not stop the analysis; the rows are still checked, and valor gives
  // empty text for those columns.
  for (const auto& c : columnas)
    if (c.obligatoria && !posicion.contains(c.clave)) r.faltanColumnas.push_back(c.titulo);

  std::map<std::string, std::string> titulos;
  for (const auto& c : columnas) titulos[c.clave] = c.titulo;
  std::set<std::string> clasificaciones;
  for (const auto& c : contexto.clasificaciones) clasificaciones.insert(normalizarEncabezado(c));
  std::set<std::string> existentes;
  for (const auto& c : contexto.clientes) existentes.insert(minusculas(recortar(c)));
  const std::string cobroActual = cobroDelPeriodo(contexto.hoy, contexto.diaCobro, contexto.periodo);

  std::map<std::string, int> nombresVistos;  // Spanish lower case → first row number
  for (std::size_t k = 1; k < utiles.size(); ++k) {
    const auto& [renglon, celdas] = utiles[k];
    FilaImportacion f;
    f.renglon = renglon;
    // A row shorter than the header reads as empty in its last columns.
    for (const auto& [clave, j] : posicion) f.valores[clave] = j < celdas->size() ? recortar((*celdas)[j]) : "";
    auto valor = [&](const std::string& clave) -> std::string {
      auto it = f.valores.find(clave);
      return it == f.valores.end() ? std::string() : it->second;
    };
    auto errores = [&](std::string m) { f.errores.push_back(std::move(m)); };

    // Name.
    const std::string nombre = unEspacio(valor("nombre"));
    if (posicion.contains("nombre")) f.valores["nombre"] = nombre;
    if (nombre.empty()) errores("Falta el nombre.");
    else if (largoUtf16(nombre) > 150) errores("El nombre es muy largo.");
    const std::string clave = minusculas(nombre);
    if (!nombre.empty()) {
      // emplace keeps the first row's number, so only the later rows get the error, and it points
      // to the first.
      auto [it, nuevo] = nombresVistos.emplace(clave, renglon);
      if (!nuevo) errores("El nombre se repite (renglón " + std::to_string(it->second) + ").");
    }

    // Numbers.
    std::map<std::string, std::optional<double>> numeros;
    for (const char* c : {"saldo", "pago_minimo", "interes_valor", "mora_valor"}) {
      std::string v = valor(c);
      std::string sinPorcentaje = v;
      // The sign is dropped before reading, so 5% is read as 5, while the message below still
      // quotes the cell as typed.
      if (auto p = sinPorcentaje.find('%'); p != std::string::npos) sinPorcentaje.erase(p, 1);
      const auto leido = leerNumeroImportado(sinPorcentaje);
      if (!leido) {
        errores(titulos[c] + ": " + entreComillas(v) + " no es un número.");
        // With no entry in numeros, an unreadable balance is not also reported as missing; an
        // entry without a value means there was no number to read.
        continue;
      }
      if (f.valores.contains(c)) f.valores[c] = *leido;
      numeros[c] = comoNumero(*leido);
    }
    if (numeros.contains("saldo")) {
      if (!numeros["saldo"]) errores("Falta el saldo que debe hoy.");
      else if (*numeros["saldo"] <= 0) errores("El saldo debe ser mayor a 0.");
    }

    // Frequencies.
    for (const char* c : {"frecuencia", "interes_frecuencia"}) {
      const std::string v = valor(c);
      const auto leido = leerFrecuencia(v);
      if (!leido) errores(entreComillas(v) + " no es Semanal, Quincenal ni Mensual.");
      else if (f.valores.contains(c)) f.valores[c] = *leido;
    }

    // Late charge.
    {
      const std::string v = valor("mora_tipo");
      const auto tipo = leerTipoMora(v);
      const auto mora = numeros.contains("mora_valor") ? numeros["mora_valor"] : std::nullopt;
      // Type and amount must come together: a type needs an amount above 0, and such an amount
      // needs a type. An amount of 0 without a type passes.
      const bool moraPositiva = mora && *mora > 0;
      if (!tipo) {
        errores("Tipo de mora " + entreComillas(v) + ": usa Monto fijo o Porcentaje.");
      } else {
        if (f.valores.contains("mora_tipo")) f.valores["mora_tipo"] = *tipo;
        if (!tipo->empty() && !moraPositiva) errores("Falta la cantidad de la mora.");
        if (tipo->empty() && moraPositiva) errores("Indica el tipo de mora (Monto fijo o Porcentaje).");
      }
    }

    // Next collection.
    {
      const std::string v = valor("proximo_cobro");
      const auto fecha = leerFechaImportada(v);
      if (!fecha) errores("Próximo cobro " + entreComillas(v) + " no es una fecha (usa día/mes/año).");
      else {
        if (f.valores.contains("proximo_cobro")) f.valores["proximo_cobro"] = *fecha;
        // The current period's own collection date is accepted; only earlier ones fail, and an
        // empty date passes.
        if (!fecha->empty() && *fecha < cobroActual) errores("El próximo cobro (" + fechaCorta(*fecha) + ") ya pasó.");
      }
    }

    // Classification.
    {
      const std::string v = valor("clasificacion");
      if (!v.empty() && !clasificaciones.contains(normalizarEncabezado(v)))
        errores("La clasificación " + entreComillas(v) + " no existe (agrégala en Administración).");
    }

    f.existe = !nombre.empty() && existentes.contains(clave);
    // Each row lands in exactly one count, and errors come first: a faulty row of an existing
    // client counts only in conErrores.
    if (!f.errores.empty()) ++r.conErrores;
    else if (f.existe) ++r.saltados;
    else ++r.aImportar;
    r.filas.push_back(std::move(f));
  }
  return r;
}

// Rows marked existe stay in the load; only those with errors are left out. Empty values are
// dropped, so an absent key means a blank cell or a column the file lacks.
std::vector<std::map<std::string, std::string>> cargaDeImportacion(AnalisisImportacion analisis) {
  std::vector<std::map<std::string, std::string>> carga;
  for (const auto& f : analisis.filas) {
    if (!f.errores.empty()) continue;
    std::map<std::string, std::string> fila;
    for (const auto& [k, v] : f.valores)
      if (!v.empty()) fila[k] = v;
    carga.push_back(std::move(fila));
  }
  return carga;
}

}  // namespace nucleo
