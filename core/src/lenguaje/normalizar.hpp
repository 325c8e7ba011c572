#pragma once
// The normalised form of a question: lower case, without diacritics, with the usual
// misspellings of a few key words corrected, trimmed. Every pattern is written over it.
#include <string>

namespace nucleo {

// Lower case, diacritics removed, trimmed (no word corrections).
std::string simplificarTexto(const std::string& texto);
std::string normalizarPregunta(std::string pregunta);

}  // namespace nucleo
