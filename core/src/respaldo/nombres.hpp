#pragma once
// Names of a business's backups: the folder key made from the business code, the archive
// name and the date an archive name carries.
#include <optional>
#include <string>

namespace nucleo {

// Accents and case folded, runs of other characters as one "-", at most 60 characters;
// "negocio" when nothing is left.
std::string claveNegocio(std::string codigo);
// "respaldo_" + key + "_" + date + ".zip".
std::string nombreRespaldo(std::string codigo, std::string hoy);
// The YYYY-MM-DD between the last "_" and ".zip"; none when the name does not end so.
std::optional<std::string> fechaDeRespaldo(std::string nombre);

}  // namespace nucleo
