/*
 * Holds the table of import columns, the rule that reduces a typed title to a comparable key, and
 * the other titles accepted for some columns. plantillaClientes builds both of its sheets from
 * columnasImportacion, so a column added there appears in the header row and in the instructions
 * at once. The keys of sinonimosColumnas are clave values of that same table.
 */
#include "importacion/columnas.hpp"

#include "comun/texto.hpp"
#include "importacion/plegado.hpp"

namespace nucleo {

std::vector<ColumnaImportacion> columnasImportacion() {
  return {
      {"nombre", "Nombre", true, "Nombre completo. No puede repetirse.", "María López Hernández"},
      {"telefono", "Teléfono", false, "10 dígitos.", "9991234567"},
      {"direccion", "Dirección", false, "", "Calle 20 #100, Centro"},
      {"clasificacion", "Clasificación", false, "Debe existir en Administración → Clasificaciones. Vacío = General.", "General"},
      {"frecuencia", "Frecuencia", false, "Semanal, Quincenal o Mensual. Vacío = Semanal.", "Semanal"},
      {"saldo", "Saldo que debe hoy", true, "Lo que debe hoy, mayor a 0. Entra como un crédito nuevo por esa cantidad.", "1500"},
      {"pago_minimo", "Pago mínimo", false, "Vacío = sin mínimo.", "200"},
      {"proximo_cobro", "Próximo cobro", false, "Fecha (día/mes/año). Vacío = el siguiente día de cobro.", "29/11/2026"},
      {"interes_valor", "Interés % por periodo", false, "Opcional. Porcentaje que se cobra cada periodo desde hoy (ej. 5).", ""},
      {"interes_frecuencia", "Periodo del interés", false, "Semanal, Quincenal o Mensual. Vacío = igual que su frecuencia.", ""},
      {"mora_tipo", "Tipo de mora", false, "Monto fijo o Porcentaje. Vacío = sin mora.", "Monto fijo"},
      {"mora_valor", "Mora", false, "Cantidad o porcentaje que se carga en cada falta.", "30"},
      {"aval_nombre", "Aval", false, "Nombre del aval (opcional).", ""},
      {"aval_telefono", "Teléfono del aval", false, "", ""},
      {"aval_direccion", "Dirección del aval", false, "", ""},
      {"referencia_nombre", "Referencia", false, "Nombre de una referencia (opcional).", ""},
      {"referencia_telefono", "Teléfono de la referencia", false, "", ""},
      {"notas", "Notas", false, "", ""},
  };
}

std::string normalizarEncabezado(std::string texto) {
  std::string r;
  // Filtering byte by byte works because the bytes of a non-ASCII UTF-8 character fall outside
  // these ranges. "Interés % por periodo" becomes "interes%porperiodo", and leerTipoMora relies on
  // "%" surviving.
  for (char c : sinMarcas(minusculas(texto)))
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%') r += c;
  return r;
}

std::map<std::string, std::vector<std::string>> sinonimosColumnas() {
  // Entries must be written as normalizarEncabezado returns them; one with a space or an accent
  // could not equal a normalised title. "saldo" needs its own entry because that column's title
  // normalises to "saldoquedebehoy".
  return {
      {"nombre", {"cliente", "nombrecompleto"}},
      {"telefono", {"tel", "celular", "cel", "telefonocliente"}},
      {"saldo", {"saldo", "saldoactual", "debe", "adeudo", "saldopendiente"}},
      {"pago_minimo", {"minimo", "abono", "pagosemanal", "cuota"}},
      {"proximo_cobro", {"proximafecha", "siguientecobro", "fechadecobro"}},
      {"interes_valor", {"interes", "interes%"}},
      {"mora_valor", {"moravalor", "valordemora"}},
      {"clasificacion", {"clasificacion", "zona", "ruta"}},
  };
}

std::vector<HojaXlsx> plantillaClientes() {
  // This sheet gets titles and no rows; the examples go to the instructions sheet.
  HojaXlsx clientes{"Clientes", {}, {}, {}, std::nullopt};
  HojaXlsx instrucciones{"Instrucciones", {"Columna", "Obligatoria", "Qué poner", "Ejemplo"}, {}, {}, std::nullopt};
  for (const auto& c : columnasImportacion()) {
    clientes.encabezados.push_back(c.titulo);
    // The four cells follow the order of the sheet's headings, so both lists have to change
    // together.
    instrucciones.filas.push_back({Json(c.titulo), Json(c.obligatoria ? "Sí" : "No"), Json(c.ayuda), Json(c.ejemplo)});
  }
  return {clientes, instrucciones};
}

}  // namespace nucleo
