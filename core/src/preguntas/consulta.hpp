#pragma once
// What every answer builder reads: the question, the data, the range with its evaluation
// and marks, and the record lists the answers are based on.
#include "lenguaje/patrones.hpp"
#include "lenguaje/respuesta.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nucleo {

struct Consulta {
  Consulta(std::string pregunta, const DatosAnalisis& datos, RangoConsulta rango, bool explicito, std::string nota);

  std::string q;  // normalised question
  const DatosAnalisis& d;
  RangoConsulta rango;
  bool explicito;
  std::string nota;
  EvaluacionCliente e;
  std::vector<PagoAnalisis> marcas;
  std::optional<std::string> inicio;  // start of the current credit

  bool hay(const Patron& p) const { return p.hay(q); }
  bool hay(const Patrones& p) const { return p.hay(q); }
  // nota + "Consulta del … al … . "
  std::string prefijo() const;
  // Valid records by collection date, valid payments by real receipt date, by capture date.
  std::vector<PagoAnalisis> porCobro(bool soloPagos) const;
  std::vector<PagoAnalisis> porRecepcion() const;
  std::vector<PagoAnalisis> porCaptura(bool soloPagos) const;
  enum class Base { cobro, captura, recepcion };
  Base baseElegida() const;
  std::vector<PagoAnalisis> pagosDeLaBase() const;
};

// One answer piece: a title, its text and the records behind it.
struct Seccion {
  std::string titulo;
  std::string texto;
  std::vector<PagoAnalisis> fuentes;
  bool reporte = false;  // the answer is a report of the range
};

// A row of an answer table: when `si` matches, `tambien` matches too (when given) and `no`
// does not, `construir` answers.
struct Intencion {
  const char* nombre;
  Patrones si;
  Patrones tambien;
  Patrones no;
  std::function<Seccion(const Consulta&)> construir;
};

}  // namespace nucleo
