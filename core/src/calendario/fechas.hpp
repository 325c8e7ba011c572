#pragma once
// Calendar dates as 'YYYY-MM-DD' texts and the collection-period rule. All arithmetic
// is on calendar days (a day number), never on 24-hour steps.
#include "comun/json.hpp"

#include <optional>
#include <string>
#include <vector>

namespace nucleo {

// The business's collection-period rule; the default is Friday starts, no change.
struct Periodo {
  int inicio = 4;
  std::optional<int> anterior;
  std::optional<std::string> cambioDesde;
};
NUCLEO_REGISTRO(Periodo, inicio, anterior, cambioDesde)

inline constexpr int DIA_COBRO_POR_OMISION = 6;

// Days since 1970-01-01 of a date text (its first 10 characters); throws on a bad date.
long numeroDeDia(const std::string& fecha);
std::string fechaDeNumero(long dia);
bool esFechaValida(const std::string& fecha);

std::string sumarDias(std::string fecha, int dias);
int diasEntre(std::string a, std::string b);
int diaSemana(std::string fecha);
std::string siguienteDiaDeCobro(std::string fecha, int diaSemanaCobro);
std::string inicioDelPeriodo(std::string fecha, std::optional<Periodo> regla);
std::string cobroDelPeriodo(std::string fecha, std::optional<int> diaCobro, std::optional<Periodo> regla);
int ultimoDiaDelPeriodo(int inicio);
std::string fechaCorta(std::optional<std::string> fecha);

std::vector<std::string> diasSemana();
std::vector<std::string> mesesCortos();

}  // namespace nucleo
