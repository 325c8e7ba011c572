/*
 * Reads a renewal proposal out of free text with regular expressions, working on the normalised
 * question. Amounts share one pattern, which is embedded in the total and capital patterns and
 * converted to a number by valorDeImporte. The term and frequency are read separately, and
 * contradictions become an error message beside the values found. A short follow-up is merged by
 * removing from the remembered question what the new one replaces, so that the combined text can
 * be read like a single question.
 */
#include "renovacion/propuesta.hpp"

#include "dinero/moneda.hpp"
#include "lenguaje/normalizar.hpp"
#include "lenguaje/patrones.hpp"

#include <cmath>
#include <regex>
#include <vector>

namespace nucleo {

// Has no capturing groups, so a pattern that wraps it in parentheses gets the amount as its own
// group. The comma-grouped form must come first: otherwise "3,500" would match as just "3".
const char* const PATRON_IMPORTE =
    R"((?:\d{1,3}(?:,\d{3})+(?:\.\d{1,2})?|\d+(?:\.\d{1,2})?|\b(?:uno|un|dos|tres|cuatro|cinco|seis|siete|ocho|nueve|diez|catorce|quince|veinte)\b)(?:\s+mil\b)?)";

// Returns 0 when nothing can be read, which callers treat as no amount. "3,500.50" loses its comma
// and gives 3500.5; "tres mil" gives 3 and then 3 × 1000 = 3000.
double valorDeImporte(const std::string& escrito) {
  static const std::vector<std::pair<const char*, double>> palabras = {
      {"uno", 1},   {"un", 1},     {"dos", 2},  {"tres", 3},     {"cuatro", 4},  {"cinco", 5},  {"seis", 6},
      {"siete", 7}, {"ocho", 8},   {"nueve", 9}, {"diez", 10},   {"catorce", 14}, {"quince", 15}, {"veinte", 20}};
  static const std::regex partes(R"(^([0-9.,]+|[a-z]+)(\s+mil)?)");
  std::smatch m;
  if (!std::regex_search(escrito, m, partes)) return 0;
  double valor = 0;
  std::string base = m[1].str();
  if (std::isdigit(static_cast<unsigned char>(base[0]))) {
    std::string sinComas;
    for (char c : base)
      if (c != ',') sinComas += c;
    valor = std::stod(sinComas);
  } else {
    for (const auto& [p, v] : palabras)
      if (base == p) valor = v;
  }
  if (m[2].matched) valor *= 1000;
  return redondear(valor);
}

bool esPreguntaDeRenovacion(std::string pregunta) {
  const std::string t = normalizarPregunta(pregunta);
  static const Patrones buro{"buro", "lista negra"};
  // "presto" is left out here: "prestó" normalises to it too ("¿prestó atención al buró?").
  static const Patrones deCredito{"renov|renuev", "refinanci", "prestamo", "prestar", "nuevo credito", "otro credito"};
  // Needed because words such as "riesgo" below would otherwise claim a question that is just
  // about the bureau.
  if (buro.hay(t) && !deCredito.hay(t)) return false;
  // The first literals have no comma between them and join into one pattern, hence their trailing
  // bars.
  static const Patrones renovacion{
      // "renuev" and "presto" are how "renovar" and "prestar" are conjugated ("¿le renuevo?",
      // "¿le presto 3000?").
      R"(renov|renuev|refinanci|conviene|prestar|prestarle|\bpresto\b|)"
      "confiable|riesgo|recomiend|recomendacion|viable|buen cliente|"
      "buen pagador",
      "dar|darle|otorgar|solicita|pide … prestamo|credito|pesos",
      R"(pide|solicita … \btotal\b)",
      "otro|nuevo|adicional … prestamo|credito",
      "prestamo|credito … otro|nuevo|adicional",
  };
  return renovacion.hay(t);
}

namespace {

// Index 0 reads an amount written before the word, as in "3600 pesos en total"; any other index
// reads one written after it, as in "total de 3600". Group 1 is the amount in both, as
// primerImporte expects.
const std::regex& patronTotal(int i) {
  static const std::regex conTotalDespues(std::string("(") + PATRON_IMPORTE + R"()(?:\s+pesos)?(?:\s+en)?\s+\btotal\b)");
  static const std::regex conTotalAntes(
      std::string(R"((?:total(?: a pagar)?|seria|serian|con (?:el )?interes(?:es)?)(?:\s+(?:de|es|son|seria|serian))?\s*\$?\s*()") +
      PATRON_IMPORTE + ")");
  return i == 0 ? conTotalDespues : conTotalAntes;
}

// Same contract as patronTotal: index 0 needs a verb or "capital" before the amount ("prestar
// 3000"), the other a new credit ("otro prestamo de 3000").
const std::regex& patronCapital(int i) {
  static const std::regex conVerbo(
      std::string(R"((?:capital|pide|solicita|entregar(?:le)?|prestar(?:le)?|dar(?:le)?|renovar(?:le)?|renuevo|\bpresto)(?:\s+(?:un prestamo de|por|de|otros?|unos?))?\s*\$?\s*()") +
      PATRON_IMPORTE + ")");
  static const std::regex conCredito(
      std::string(R"((?:otro|nuevo|adicional)\s+(?:prestamo|credito)(?:\s+(?:de|por))?\s*\$?\s*()") + PATRON_IMPORTE + ")");
  return i == 0 ? conVerbo : conCredito;
}

// The first pattern, in order, that yields an amount above 0.
std::optional<double> primerImporte(const std::string& t, const std::regex& (*patron)(int)) {
  // Every match of pattern 0 is tried before pattern 1, so the pattern order outranks the position
  // in the text. The bound is the number of patterns each function offers.
  for (int i = 0; i < 2; ++i)
    for (std::sregex_iterator it(t.begin(), t.end(), patron(i)), fin; it != fin; ++it) {
      const std::string escrito = (*it)[1].str();
      // "un"/"uno" alone is the article of "un préstamo", not an amount; "un mil" is one.
      if (escrito == "un" || escrito == "uno") continue;
      double v = valorDeImporte(escrito);
      if (v > 0) return v;
    }
  return std::nullopt;
}

// Compares values, not spelling: "3000" and "3 mil" count as two mentions of 3000. Both sides come
// from valorDeImporte, so exact equality of doubles works.
int vecesEscrito(const std::string& t, double valor) {
  static const std::regex importe(PATRON_IMPORTE);
  int n = 0;
  for (std::sregex_iterator it(t.begin(), t.end(), importe), fin; it != fin; ++it)
    if (valorDeImporte(it->str()) == valor) ++n;
  return n;
}

// Group 1 is the count and group 2 the unit. interpretarPropuesta reads them; combinarSeguimiento
// deletes the whole match, preposition included.
const char* PLAZO = R"((?:\ben|\ba|durante|plazo(?: de)?)\s+(\d+)\s+(semanas|quincenas|meses|pagos|cuotas))";

}  // namespace

PropuestaRenovacion interpretarPropuesta(std::string pregunta) {
  const std::string t = normalizarPregunta(pregunta);
  PropuestaRenovacion p;
  p.total = primerImporte(t, patronTotal);
  p.capital = primerImporte(t, patronCapital);
  // One number can satisfy both patterns: "prestar 3000 en total" yields 3000 as capital and as
  // total. Written once, it counts as the total; written twice, both are kept.
  if (p.capital && p.total && *p.capital == *p.total && vecesEscrito(t, *p.total) < 2) p.capital.reset();

  static const std::regex plazo(PLAZO);
  std::smatch m;
  std::string unidad;
  if (std::regex_search(t, m, plazo)) {
    // More than six digits becomes 1000000, which keeps stoi from overflowing and still fails the
    // 520 limit below.
    p.cuotas = m[1].length() > 6 ? 1000000 : std::stoi(m[1].str());
    unidad = m[2].str();
  }
  // "pagos" and "cuotas" give a count but no period, so they leave 0 here.
  int diasDeUnidad = unidad == "semanas" ? 7 : unidad == "quincenas" ? 14 : unidad == "meses" ? 28 : 0;
  // A named frequency wins over the unit of the term, and searching for the singular also finds
  // the plural. "en 8 semanas, pagos quincenales" gives 14 days against a unit of 7, which is
  // reported below.
  if (t.find("quincenal") != std::string::npos) p.dias = 14;
  else if (t.find("mensual") != std::string::npos) p.dias = 28;
  else if (t.find("semanal") != std::string::npos) p.dias = 7;
  else if (diasDeUnidad) p.dias = diasDeUnidad;
  if (p.dias) p.frecuencia = *p.dias == 7 ? "semanal" : *p.dias == 14 ? "quincenal" : "cada 28 días";

  // The first rule broken sets the message, and the values stay filled in, so callers must look at
  // error before calculating with them. Rejecting 0 instalments here is what lets
  // revisionRenovacion divide by cuotas.
  if (p.capital && p.total && *p.total < *p.capital)
    p.error = "El total propuesto es menor que el capital; confirma ambos importes.";
  else if (diasDeUnidad && p.dias && *p.dias != diasDeUnidad)
    p.error = "El plazo y la frecuencia están en unidades distintas; indica cuántas cuotas y cada cuántos días.";
  else if (p.cuotas && (*p.cuotas < 1 || *p.cuotas > 520))
    p.error = "Indica un plazo entre 1 y 520 cuotas para esta simulación.";
  return p;
}

// Returns the question untouched unless the remembered one was about renewal and the new one is
// purely a change of term or frequency.
SeguimientoCombinado combinarSeguimiento(std::string pregunta, std::optional<std::string> recordada) {
  SeguimientoCombinado r{pregunta, false};
  if (!recordada || !esPreguntaDeRenovacion(*recordada)) return r;
  const std::string nueva = normalizarPregunta(pregunta);
  // Only a short follow-up: a new term, a new frequency or a new total, nothing else. An
  // opening "¿" pairs with the closing "?" that is allowed.
  static const std::regex seguimiento(
      R"(^(?:¿\s*)?(?:(?:y|seria|serian|mejor)\s+)?(?:(?:en|a)\s+\d+\s+(?:semanas|quincenas|meses|pagos|cuotas)|(?:pagos?\s+)?(?:semanales|quincenales|mensuales)|(?:el\s+)?total\s+(?:de\s+)?\$?\s*\d[\d,]*(?:\.\d{1,2})?)(?:\s+(?:con\s+)?pagos?\s+(?:semanales|quincenales|mensuales))?\s*[.!?]*$)");
  // regex_match demands that the whole text fit, so any extra word makes it a question of its own.
  if (!std::regex_match(nueva, seguimiento)) return r;
  if (nueva.find("total") != std::string::npos) return r;  // a new total is a question of its own
  static const std::regex nuevoPlazo(R"(\d+\s+(?:semanas|quincenas|meses|pagos|cuotas))");
  static const std::regex frecuencias(R"(\b(?:semanales|quincenales|mensuales)\b)");
  static const std::regex plazo(PLAZO);
  std::string anterior = normalizarPregunta(*recordada);
  // The old term has to go because interpretarPropuesta takes the first one it finds. "prestar
  // 3000 en 10 semanas" followed by "y en 12 semanas?" becomes "prestar 3000. y en 12 semanas?".
  if (std::regex_search(nueva, nuevoPlazo)) anterior = std::regex_replace(anterior, plazo, "");
  // Same reason: a leftover "quincenales" would be found before a new "semanales".
  if (std::regex_search(nueva, frecuencias)) anterior = std::regex_replace(anterior, frecuencias, "");
  // Closes the gaps left by the removals, first double spaces, then a space before punctuation.
  anterior = std::regex_replace(anterior, std::regex(R"(\s{2,})"), " ");
  anterior = std::regex_replace(anterior, std::regex(R"(\s+([,.?!]))"), "$1");
  while (!anterior.empty() && anterior.back() == ' ') anterior.pop_back();
  r.pregunta = anterior + ". " + nueva;
  r.combinada = true;
  return r;
}

}  // namespace nucleo
