#pragma once
// How an answer text is shown: split into lines, long lines cut at sentence ends, labelled
// lines shown as boxes, the follow-up note accented, the first line emphasised, and amounts
// and percentages in bold. The screens only draw what this returns.
#include "comun/json.hpp"

#include <string>
#include <vector>

namespace nucleo {

struct TrozoDeLinea {
  std::string texto;
  bool negrita = false;
};
NUCLEO_REGISTRO(TrozoDeLinea, texto, negrita)

struct LineaDeRespuesta {
  std::string tipo;      // "texto", "caja" or "nota"
  std::string etiqueta;  // the heading of a box
  std::string texto;     // the line (a box: its content)
  bool destacada = false;
  std::vector<TrozoDeLinea> trozos;  // `texto` with its amounts and percentages marked
};
NUCLEO_REGISTRO(LineaDeRespuesta, tipo, etiqueta, texto, destacada, trozos)

std::vector<LineaDeRespuesta> lineasDeRespuesta(std::string texto);

}  // namespace nucleo
