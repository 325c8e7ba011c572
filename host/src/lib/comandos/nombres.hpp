#pragma once
// Rules for the file and folder names the host creates on the user's behalf.
#include <string>
#include <string_view>

namespace tandara {

// Letters and digits of any script, space, "-", "." and "_" stay; anything else becomes "_".
// An empty result becomes "archivo.xlsx".
std::string nombreSeguro(std::string_view nombre);

// Stem and extension at the last "."; a "." at the first or last position is no extension.
struct NombrePartido {
  std::string raiz;
  std::string extension;  // with its dot, or empty
};
NombrePartido partirNombre(std::string_view nombre);
// raiz + " (n)" + extension
std::string nombreNumerado(const NombrePartido& partes, int n);

// Backup business key: 1 to 120 bytes of ASCII letters, digits, "-", "." or "_", not led by ".".
bool claveDeNegocioValida(std::string_view clave);
// Backup archive name: the same rule, beginning "respaldo_" and ending ".zip".
bool nombreDeRespaldoValido(std::string_view nombre);
// An entry of a backup folder that counts as an archive when listing and pruning.
bool esRespaldoListado(std::string_view nombre);

}  // namespace tandara
